#pragma once
// A hunt menu helper: starts on the main menu with the companion panel hidden, keeps the coin
// count on screen, keeps the old video button out of sight, and opens and closes the
// rewarded-video dialogs.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class SliderController : public engine::MonoBehaviour {
    LS_OBJECT(SliderController, engine::MonoBehaviour)
public:
    engine::Ref<engine::GameObject> gos_Menu;
    engine::Ref<engine::GameObject> gos_DogSelection;
    engine::Ref<engine::GameObject> gos_watchVideo;
    engine::Ref<engine::GameObject> gos_Cong;
    engine::Ref<engine::GameObject> gos_buyFailPanel;
    engine::Ref<engine::GameObject> gos_VideoNotAvaiable;
    engine::Ref<engine::Button> gos_Video;
    engine::Ref<engine::Text> totalScore;

    void Start() override;
    void Update() override;

    void VideoDialogue();
    void Congratulaion();
    void CloseDialogue();
    void VideoNotShow();
};
