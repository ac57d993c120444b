#pragma once
// The showroom turntable: a copy of the chosen item stands at the show spot with its mesh
// centred there and turns about the world up axis; a small coin ledger takes trial purchases.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GameManagerUI : public engine::MonoBehaviour {
    LS_OBJECT(GameManagerUI, engine::MonoBehaviour)
public:
    int Level = 0;
    engine::Ref<engine::Transform> PosInMainScreen;
    int Coins = 0;
    int CoinsSpent = 0;
    engine::Ref<engine::GameObject> ItemSelected;
    bool TurnTable = false;
    float Speed = 10.0f;

    void Start() override;
    void Update() override;

    void SelectedCharacter(engine::GameObject* item);
    void Purchase(int amount);
    void ResetPurshase();
    void Children(int state);
    void ChangeToScene(std::string SceneName);

    // Degrees a frame of `deltaTime` seconds turns the item.
    float TurnStep(float deltaTime) const { return Speed * deltaTime * 10.0f; }
};
