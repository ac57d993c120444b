#pragma once
// On a cut-scene camera: hides a canvas while the camera films, and on the clip's event hands
// over to the scene's own view (shows the image and the canvas, switches itself off).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class cameraOff : public engine::MonoBehaviour {
    LS_OBJECT(cameraOff, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> Xanves;
    engine::Ref<engine::GameObject> Image;

    void OnEnable() override;
    void SetMainScene();  // animation event
};
