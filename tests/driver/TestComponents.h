#pragma once
// Small component types for the driver's tests: every kind of field a dump and the `field`
// condition must handle, and an Update that changes things after a set number of frames.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

enum class FireMode { Single, Burst };

struct Sight {
    LS_RECORD(Sight)
    float zoom = 2.0f;
    std::vector<int> marks{1, 2, 3};
};

class Gadget : public engine::MonoBehaviour {
    LS_OBJECT(Gadget, engine::MonoBehaviour)
public:
    int ammo = 12;
    float speed = 1.5f;
    std::string label = "ready";
    bool armed = false;
    engine::Vector3 offset{0.0f, 1.5f, 0.0f};
    engine::Color tint{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Quaternion turn = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    FireMode mode = FireMode::Burst;
    Sight sight;
    engine::Ref<engine::GameObject> buddy;

    // On its armAt-th Update it arms: sets `armed`, logs, reports to analytics, writes the
    // store, slows time. On its quitAt-th Update it asks the game to quit.
    int armAt = -1;
    int quitAt = -1;
    int updates = 0;
    void Update() override;
};

// A plain component without Update, to have two component types on one object.
class Tag : public engine::Component {
    LS_OBJECT(Tag, engine::Component)
public:
    int value = 0;
};
