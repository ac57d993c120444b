/*
 * Start draws one index and sets that texture name on the Renderer of the same object; an empty
 * list or a missing renderer is logged and changes nothing.
 */
#include "actors/NPCTexture.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/reflect/Register.h"
#include "engine/render/Renderer.h"

using namespace engine;

LS_REGISTER(NPCTexture)
void NPCTexture::Reflect(TypeBuilder<NPCTexture>& t) {
    t.LS_FIELD(enemyTexture);
}

void NPCTexture::Start() {
    if (enemyTexture.empty()) {
        Log::Error("NPCTexture on '" + gameObject->name + "' has no enemyTexture in the inspector !");
        return;
    }
    // The upper end is left out, so three textures give 0, 1 or 2; the empty list is turned away
    // first because it has no valid index.
    const int index = Random::Range(0, int(enemyTexture.size()));
    Log::Info("Texture " + std::to_string(index));
    // Every renderer holds its own material, so the skin is this character's alone.
    if (Renderer* skin = GetComponent<Renderer>()) skin->material.SetTexture("_MainTex", enemyTexture[size_t(index)]);
    else Log::Error("NPCTexture on '" + gameObject->name + "' has no renderer in the inspector !");
}
