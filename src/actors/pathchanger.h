#pragma once
// The guidance arrow of the helicopter missions: from just off the helicopter to the first
// enemy of the list still alive. Once all are down it keeps pointing where the last one fell.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class ArrowRenderer;

class pathchanger : public engine::MonoBehaviour {
    LS_OBJECT(pathchanger, engine::MonoBehaviour)
public:
    static constexpr int kTargets = 6;  // the entries of `Enemy` the arrow looks at

    engine::Ref<engine::Transform> heli;
    std::vector<engine::Ref<engine::Transform>> Enemy;
    float MinX = 0.0f;
    int MinY = 0;
    int minZ = 0;
    engine::Ref<ArrowRenderer> arrow;  // the own arrow

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void PlaceStart();
};
