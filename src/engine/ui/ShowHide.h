#pragma once
// Shows and hides an object from UI bindings, the way a scene wires a button to open or close
// a panel: "onClick": [{"target": "pause", "component": "ShowHide", "method": "Show"}].
// Put it on the panel itself (it works while the panel is hidden) or point `target` elsewhere.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class ShowHide : public MonoBehaviour {
    LS_OBJECT(ShowHide, MonoBehaviour)
public:
    Ref<GameObject> target;  // its own object when unset

    void Show();
    void Hide();
    void Toggle();

private:
    GameObject* Target();
};

}  // namespace engine
