#pragma once
// Scroll hints beside a list: the arrow toward the end the list can still scroll to. Between
// the bands the arrows stay as they were, so they do not flicker at a boundary.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Scrollbar;
}

class ArrowUpDown : public engine::MonoBehaviour {
    LS_OBJECT(ArrowUpDown, engine::MonoBehaviour)
public:
    engine::Ref<engine::Scrollbar> scrollBar;
    engine::Ref<engine::GameObject> upArrow;
    engine::Ref<engine::GameObject> downArrow;

    void Start() override;
    void Update() override;

private:
    void Show(bool up, bool down);
};
