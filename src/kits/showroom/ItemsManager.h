#pragma once
// An item of the showroom: the renderer whose bounds place it on the turntable, and its
// removal when another item takes its place.
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

class ItemsManager : public engine::MonoBehaviour {
    LS_OBJECT(ItemsManager, engine::MonoBehaviour)
public:
    // Set in the scene, or the first mesh renderer on the item or below it.
    engine::Ref<engine::MeshRenderer> ItemMesh;

    void Awake() override;
    // Removes the item (at the end of the frame).
    void DestroyItem();
};
