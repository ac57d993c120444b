/*
 * Puts process-wide engine state back to its starting values in one ordered pass. Scenes and the
 * world go first, while the rest is still in place for objects being destroyed; then come input,
 * drawing, audio, physics and screen settings, the services, and last the asset caches.
 */
#include "engine/loop/EngineState.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/LookSettings.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/physics/NavMeshAgent.h"
#include "engine/physics/NavigationSettings.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/Notice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Gui.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void ResetEngineState() {
    // Background loads stop before the world they would load into goes.
    SceneManager::Reset();
    // Runs before the settings below are written, so a value changed by an object on its way out
    // does not outlive the reset.
    World::Reset();

    Input::Reset();
    TouchControls::Reset();
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
    Gamepads::Reset();
    EventSystem::Reset();
    EventSystem::pixelDragThreshold = 10.0f;
    EventSystem::readDeviceInput = true;
    // These repeat the initial values in the LookSettings struct; a default changed there has to
    // be changed here too.
    LookSettings::sensitivity = 1.0f;
    LookSettings::invertY = false;
    for (float& s : LookSettings::zoomSensitivity) s = 1.0f;
    LookSettings::fieldOfView = 60.0f;

    GUI::ResetState();
    RenderSettings::Reset();
    Renderer::SetResolutionScale(1.0f);

    AudioListener::pause = false;
    AudioListener::volume = 1.0f;
    AudioSource::SetGroupVolume(AudioGroup::Effects, 1.0f);
    AudioSource::SetGroupVolume(AudioGroup::Music, 1.0f);

    Physics::queriesHitTriggers = true;
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    NavMeshAgent::planner = NavMeshAgent::Planner::NavMesh;
    NavigationSettings::fixed = false;

    Screen::SetDisplay({});
    Screen::width = 1280;
    Screen::height = 720;
    Screen::dpi = 96.0f;
    Screen::fullScreen = false;
    Screen::sleepTimeout = SleepTimeout::SystemSetting;
    // Repeats the width and height set above, so the three lines change together.
    Screen::configured = Resolution{1280, 720, 60};
    AppFocus::Reset();
    Platform::ClearOpenedLinks();
    Platform::ClearQuitRequest();
    Notice::Clear();

    services::ResetAll();

    // Emptied after the world is gone, so an OnDestroy still finds what was loaded.
    AudioClip::ClearCache();
    AnimationClip::ClearCache();
    AnimatorController::ClearCache();
    Texture::ClearCache();
}

}  // namespace engine
