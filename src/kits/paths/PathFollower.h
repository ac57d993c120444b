#pragma once
// Moves its object along a path at a speed. Switch it off (enabled = false) and the object
// stays where it is; switch it on and it goes on from there. Giving it another path starts
// that path from its beginning.
#include "engine/core/Component.h"
#include "kits/paths/PathCreator.h"

class PathFollower : public engine::MonoBehaviour {
    LS_OBJECT(PathFollower, engine::MonoBehaviour)
public:
    engine::Ref<PathCreator> pathCreator;
    float speed = 5.0f;  // units per second of game time
    EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Loop;
    bool followRotation = true;  // face along the path
    float distanceTravelled = 0.0f;

    void Update() override;

private:
    engine::Ref<PathCreator> followed_;  // the path distanceTravelled belongs to
};
