#pragma once
// What the input commands of a script do to the game. Each acts as a player would: a control
// that is hidden, covered or not interactable cannot be used, and the command fails saying
// why. Each returns an empty string on success, else what it found.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine::driver {

// Presses and releases a button (or any selectable) at its centre, through the UI's pointer flow.
std::string Click(std::string_view target);
// Moves a slider to a value as a drag would: its change event fires with the new value.
std::string MoveSlider(std::string_view target, double value);
// Taps a toggle when it is not already in the wanted state.
std::string SetToggle(std::string_view target, bool on);

// Turns the player's view onto the target, as a drag on the look pad would: while the scene
// has a look pad that cannot be used (hidden, faded out, locked), it fails saying why. Until
// a player of the game's own registers a handler, the view is the camera: the object tagged
// "MainCamera", else the first object with a component named like a camera, turned with
// LookAt.
std::string Aim(std::string_view target);
using AimHandler = std::function<std::string(GameObject* target)>;
// Game code with a view of its own (a rifle scope, a first-person player) takes over `aim`;
// an empty handler gives it back to the camera.
void SetAimHandler(AimHandler handler);

}  // namespace engine::driver
