#pragma once
// A helper component for the scenes that driver scripts play in tests: UI events bound to its
// named methods are counted and logged, it shows and hides an object, switches scenes, and
// watches a key, a touch control and an axis, all visible to `field` and `log` conditions.
// The game itself never uses it; it lets a scene file alone wire up a flow to test.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class ScriptProbe : public MonoBehaviour {
    LS_OBJECT(ScriptProbe, MonoBehaviour)
public:
    // Calls of the named methods below, and the last one's argument.
    int calls = 0;
    std::string lastNote;
    float lastValue = 0.0f;
    bool lastFlag = false;

    // Show() and Hide() switch this object.
    Ref<GameObject> target;

    // What Update watches; empty names watch nothing.
    std::string key;          // a key name ("Escape"): presses counted
    std::string control;      // a touch control ("Fire"): presses counted, held state copied
    std::string axis;         // a touch-control axis: its value copied every frame
    int keyPresses = 0;
    int controlPresses = 0;
    bool controlHeld = false;
    float axisValue = 0.0f;

    void Note(const std::string& text);
    void Value(float v);
    void Flag(bool on);
    void Show();
    void Hide();
    void LoadScene(const std::string& scene);
    void Report(const std::string& event);
    void Quit();

    void Update() override;

private:
    void Saw(const std::string& what);
};

}  // namespace engine
