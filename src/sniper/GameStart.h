#pragma once
// Sets a cut-scene's stage: a copy of the environment at the second placement, and the
// civilian of the film swapped for the one who stays.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GameStart : public engine::MonoBehaviour {
    LS_OBJECT(GameStart, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> environment;  // template
    engine::Ref<engine::GameObject> civilian;
    engine::Ref<engine::GameObject> civilian1;
    std::vector<engine::Ref<engine::Transform>> envPositionAry;

    void Start() override;
};
