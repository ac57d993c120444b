/*
 * Shows `Check` on enabling, but does not hide it again on disabling.
 */
#include "actors/TagActive.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(TagActive)
void TagActive::Reflect(TypeBuilder<TagActive>& t) { t.LS_FIELD(Check); }

void TagActive::OnEnable() {
    if (Check) Check->SetActive(true);
}
