/*
 * Sets the offset from total game time instead of adding to it, so no error builds up: at 0.5, 3 s
 * gives 1.5 widths.
 */
#include "actors/TextureMoving.h"

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Register.h"
#include "engine/render/Renderer.h"

using namespace engine;

LS_REGISTER(TextureMoving)
void TextureMoving::Reflect(TypeBuilder<TextureMoving>& t) {
    t.LS_FIELD(scrollSpeed);
}

void TextureMoving::Update() {
    if (auto* renderer = GetComponent<Renderer>())
        renderer->material.SetTextureOffset("_MainTex", {Time::time * scrollSpeed, 0.0f});
}
