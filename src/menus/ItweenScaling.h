#pragma once
// The same pop-in scale as EntryAnim, with nobody told when it ends.
#include "engine/core/Component.h"

class ItweenScaling : public engine::MonoBehaviour {
    LS_OBJECT(ItweenScaling, engine::MonoBehaviour)
public:
    void Start() override;
};
