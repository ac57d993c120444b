#pragma once
// The engine's process-wide state back to a fresh start, in one call: every scene and object
// (their OnDestroy runs while the rest is still in place), pending scene switches and loaded
// templates, time, input and the touch controls, pointers, GUI state, lighting and fog, look
// settings, audio pause and group volumes, gravity, physics and planner switches, the screen,
// focus listeners, the services and the loaded clip, animation and texture caches.
//
// Left as they are: the type registry and handle table (program structure, not state), the
// systems installed into the world, the audio backend, the asset root, the data directory
// and the store in it (a test or the app chooses those), and the input bindings in use.
namespace engine {

void ResetEngineState();

}  // namespace engine
