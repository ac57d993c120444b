#include "actors/TagActive.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(TagActive)
void TagActive::Reflect(TypeBuilder<TagActive>& t) { t.base<MonoBehaviour>().field<&TagActive::Check>("Check"); }

void TagActive::OnEnable() {
    if (Check) Check->SetActive(true);
}
