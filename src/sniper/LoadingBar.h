#pragma once
// The progress bar of the cut-scene's loading screen: follows the background load of the
// mission scene (its fill and a percentage), full once the load only waits to be switched in.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CutSceneManager;
namespace engine {
class Image;
class Text;
}  // namespace engine

class LoadingBar : public engine::MonoBehaviour {
    LS_OBJECT(LoadingBar, engine::MonoBehaviour)
public:
    engine::Ref<CutSceneManager> manager;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> percent;

    void OnEnable() override;
    void Update() override;

private:
    void Show(float amount);
};
