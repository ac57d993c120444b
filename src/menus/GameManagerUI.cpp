/*
 * Keeps a copy of the chosen item under this object. Choosing an item asks the first child to go,
 * instantiates the new copy and stores it in ItemSelected, which Update then turns about its mesh
 * centre while TurnTable is on. The coin methods work on the two public counters alone and save
 * nothing.
 */
#include "menus/GameManagerUI.h"

#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneManager.h"
#include "kits/showroom/ItemsManager.h"

using namespace engine;

LS_REGISTER(GameManagerUI)
void GameManagerUI::Reflect(TypeBuilder<GameManagerUI>& t) {
    t.LS_FIELD(Level)
        .LS_FIELD(PosInMainScreen)
        .LS_FIELD(Coins)
        .LS_FIELD(CoinsSpent)
        .LS_FIELD(ItemSelected)
        .LS_FIELD(TurnTable)
        .LS_FIELD(Speed)
        .LS_METHOD(SelectedCharacter)
        .LS_METHOD(Purchase)
        .LS_METHOD(ResetPurshase)
        .LS_METHOD(Children)
        .LS_METHOD(ChangeToScene);
}

namespace {

// The world bounds of the item's mesh, when it has one.
bool MeshBounds(GameObject* item, Bounds& out) {
    auto* manager = item ? item->GetComponent<ItemsManager>() : nullptr;
    return manager && manager->ItemMesh && manager->ItemMesh->GetWorldBounds(out);
}

}  // namespace

void GameManagerUI::Start() {
    // The child placed in the scene takes the same path as a later choice, so it is copied,
    // centred and replaced by its copy.
    if (transform->childCount() > 0) SelectedCharacter(transform->GetChild(0)->gameObject);
}

void GameManagerUI::SelectedCharacter(GameObject* item) {
    if (!item) return;
    if (!PosInMainScreen) {
        Log::Error("GameManagerUI needs PosInMainScreen in the inspector !");
        return;
    }
    // The item on show goes (at the end of the frame, so it can still be the one copied); the
    // chosen one takes its place.
    if (transform->childCount() > 0)
        if (auto* old = transform->GetChild(0)->gameObject->GetComponent<ItemsManager>()) old->DestroyItem();

    const Vector3 spot = PosInMainScreen->position();
    GameObject* copy = Object::Instantiate(item, transform, false);
    copy->transform()->SetPositionAndRotation(spot, PosInMainScreen->rotation());
    ItemSelected = copy;

    Bounds bounds;
    // The pivot need not be the middle of the mesh. With the spot at (0, 0, 0) and the mesh centre
    // at (0, 1, 0), the copy moves to (0, -1, 0), which brings the centre onto the spot.
    if (MeshBounds(copy, bounds) && bounds.center != copy->transform()->position())
        copy->transform()->SetPosition(spot + (copy->transform()->position() - bounds.center));
}

void GameManagerUI::Update() {
    if (!ItemSelected || !TurnTable) return;
    Bounds bounds;
    if (!MeshBounds(ItemSelected.get(), bounds)) return;
    // At the default Speed of 10, a frame of 0.02 seconds turns the item 2 degrees.
    ItemSelected->transform()->RotateAround(bounds.center, Vector3::up, TurnStep(Time::deltaTime));
}

void GameManagerUI::Purchase(int amount) {
    // With 100 coins, an amount of 100 passes and leaves 0, while 101 is refused and changes
    // neither counter.
    if (Coins - amount < 0) return;
    Coins -= amount;
    CoinsSpent += amount;
}

void GameManagerUI::ResetPurshase() {
    Coins += CoinsSpent;
    CoinsSpent = 0;
}

void GameManagerUI::Children(int state) {
    if (transform->childCount() == 0) return;
    transform->GetChild(0)->gameObject->SetActive(state != 0);
}

void GameManagerUI::ChangeToScene(std::string SceneName) { SceneManager::LoadScene(SceneName); }
