/*
 * Finds the item's renderer on waking if none is assigned, and removes the whole game object, not
 * just this component, on request.
 */
#include "kits/showroom/ItemsManager.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(ItemsManager)
void ItemsManager::Reflect(TypeBuilder<ItemsManager>& t) {
    t.LS_FIELD(ItemMesh).LS_METHOD(DestroyItem);
}

void ItemsManager::Awake() {
    if (!ItemMesh) ItemMesh = GetComponentInChildren<MeshRenderer>(true);
}

void ItemsManager::DestroyItem() { Destroy(gameObject); }
