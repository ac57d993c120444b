#include "weapon/SmoothMouseLook.h"

#include "engine/reflect/Register.h"

LS_REGISTER(SmoothMouseLook)
void SmoothMouseLook::Reflect(engine::TypeBuilder<SmoothMouseLook>& t) { t.base<engine::MonoBehaviour>(); }
