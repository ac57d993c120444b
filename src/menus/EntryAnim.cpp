/*
 * Starts a scale of x and y to 1.05, leaving z alone. Done sets a flag shared by all instances.
 */
#include "menus/EntryAnim.h"

#include "engine/reflect/Register.h"
#include "kits/tween/Tween.h"

using namespace engine;

LS_REGISTER(EntryAnim)
void EntryAnim::Reflect(TypeBuilder<EntryAnim>& t) { t.LS_METHOD(Done); }

void EntryAnim::Start() {
    Tween::ScaleTo(gameObject, Tween::Hash("x", 1.05, "y", 1.05, "default", 1.0f, "oncomplete", "ScaleDone"));
}

void EntryAnim::Done() { ScaleDone = true; }
