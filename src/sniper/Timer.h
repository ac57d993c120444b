#pragma once
// The City and Forest mission clock: counts the level's seconds down while the mission runs,
// shown as m:s, red below 10 s; at 0 the mission fails. The scene stands still from the
// clock's creation until the task line starts it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class Timer : public engine::MonoBehaviour {
    LS_OBJECT(Timer, engine::MonoBehaviour)
public:
    static inline engine::Ref<Timer> timemanager;

    engine::Ref<engine::Text> timerText;
    std::vector<float> timelevel_wise;  // seconds per level index
    float time = 0.0f;                  // seconds left
    engine::Ref<engine::GameObject> Timeup;
    std::string minutes;
    std::string seconds;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The clock's text for `secondsLeft`: whole seconds from one rounding, minutes without a
    // leading zero ("1:5" for 65 s).
    static std::string Format(float secondsLeft);
};
