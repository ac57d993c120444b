#pragma once
// A small state machine asset for the Animator: parameters, states that play clips, and
// transitions on parameter conditions.
//
// File form, assets/anim/NAME.controller.json:
//   {
//     "parameters": [{"name": "Run", "type": "bool"}, {"name": "AnimState", "type": "int", "default": 0},
//                    {"name": "Hit", "type": "trigger"}, {"name": "Blend", "type": "float"}],
//     "states": [{"name": "Idle", "clip": "soldier_idle"}, {"name": "Run", "clip": "soldier_run", "speed": 1.5}],
//     "default": "Idle",                      // optional: else the first state
//     "transitions": [
//       {"from": "Idle", "to": "Run", "when": [{"param": "Run", "is": true}], "duration": 0.25},
//       {"from": "any", "to": "Hit", "when": [{"param": "Hit"}]},
//       {"from": "Hit", "to": "Idle", "exitTime": 1.0}
//     ]
//   }
// Conditions: bools {"is": true|false}; triggers no operator (set); ints "equals", "notEquals",
// "greater", "less"; floats "greater", "less". Every condition of a transition must hold, and
// with "exitTime" the state must also have played that many of its lengths. The transitions
// from "any" are tried first, then those of the current state, in file order; the first that
// holds is taken and the triggers it tested are used up. "duration" is a cross-fade in seconds.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Json.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;  // in lengths of the state it leaves
    float duration = 0.0f;  // seconds
};

struct AnimatorStateDef {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be null: a state that only waits
    float speed = 1.0f;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    // From assets/anim/NAME.controller.json, loaded once and shared; a missing or broken
    // file logs its errors and gives a controller without states.
    static std::shared_ptr<AnimatorController> Load(std::string_view name);
    static void ClearCache();
    // Forgets the loaded controllers nothing holds (low memory); returns how many.
    static std::size_t DropUnused();

    // Clips named in the file are loaded with AnimationClip::Load. Errors come back as
    // "DISPLAY:LINE: FIELD: problem".
    static std::shared_ptr<AnimatorController> FromJson(const json::Value& doc, std::string name,
                                                        const std::string& display, std::vector<std::string>& errors);
    static std::shared_ptr<AnimatorController> FromText(std::string_view text, std::string name,
                                                        const std::string& display, std::vector<std::string>& errors);
};

}  // namespace engine
