#pragma once
// Keeps dropping copies of a template under a spawn point: one every 1.5 s (a second's wait,
// the copy, half a second more) for as long as the object lives. Only the newest
// `maxCopies` copies are kept; older ones are destroyed so a long mission does not fill up.
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class bombs : public engine::MonoBehaviour {
    LS_OBJECT(bombs, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> ObjectToCreate;
    engine::Ref<engine::Transform> SpawnPosition;
    int maxCopies = 10;  // 0 or less: no limit

    void Start() override;

private:
    engine::Routine Drop();
    std::deque<engine::Ref<engine::GameObject>> copies_;
};
