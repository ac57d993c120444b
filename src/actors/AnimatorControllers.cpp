/*
 * Reads the selected level once, at start, and sets the animator's flags for it; a later change of
 * the stored level has no effect on this object.
 */
#include "actors/AnimatorControllers.h"

#include "core/PrefsKeys.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(AnimatorControllers)
void AnimatorControllers::Reflect(TypeBuilder<AnimatorControllers>&) {}

void AnimatorControllers::Start() {
    auto* animator = GetComponent<Animator>();
    if (!animator) return;
    switch (PlayerPrefs::GetInt(PrefsKeys::SelectLevel)) {
    case 0:
        animator->SetBool("IDleWalk", false);
        animator->SetBool("IDleRun", true);
        break;
    case 1:
    case 3:
    case 7:
    case 8:
    case 9:
    case 11:
        animator->SetBool("IDleWalk", false);
        animator->SetBool("BombFixing", true);
        break;
    case 10:
        animator->SetBool("IDleWalk", true);
        break;
    // Other levels, such as 2, set no flag and keep the state the animator already has.
    default:
        break;
    }
}
