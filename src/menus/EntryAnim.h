#pragma once
// A menu element that pops in: a slight scale-up when it starts; the tween reports back with
// "ScaleDone" when it ends.
#include "engine/core/Component.h"

class EntryAnim : public engine::MonoBehaviour {
    LS_OBJECT(EntryAnim, engine::MonoBehaviour)
public:
    static inline bool ScaleDone = false;

    void Start() override;
    void Done();
};
