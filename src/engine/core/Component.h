#pragma once
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/loop/Coroutine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object {
    LS_OBJECT(Component, Object)
protected:
    // Lifecycle flags, kept by the world. Declared first so they fill the padding after
    // Object's last field instead of taking room of their own.
    bool awoken_ = false;
    bool started_ = false;
    bool enabledLive_ = false;   // OnEnable has run and OnDisable not since
    bool startQueued_ = false;
    bool dying_ = false;         // being torn down right now
    bool enabledFlag_ = true;    // Behaviour::enabled; always true for other components

public:
    // Set when the component is attached and valid for its whole life. Right after the
    // object header, near the vtable pointer: a script's Update reads both.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    void SendMessage(std::string_view method, const Variant& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void SendMessageUpwards(std::string_view method, const Variant& arg = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // Lifecycle, called by the world in the frame order. Override what the component needs;
    // the world only calls the update phases a type overrides. Keep overrides public so the
    // registry can see them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Enabled and on an object active in the hierarchy (always enabled unless a Behaviour).
    bool isActiveAndEnabled() const { return enabledLive_; }

protected:
    friend class World;
    friend class GameObject;
    friend class Instantiator;
    // Lifecycle state, kept by the world.
    int phaseSlot_[4] = {-1, -1, -1, -1};
    int routines_ = 0;           // running coroutines owned by this component
    int invokes_ = 0;            // pending delayed calls
    friend class Scheduler;
};

// A component that can be switched on and off.
class Behaviour : public Component {
    LS_OBJECT(Behaviour, Component)
public:
    bool enabled() const { return enabledFlag_; }
    void SetEnabled(bool on);
};

// The base of the game's scripts: lifecycle messages, coroutines and delayed calls.
class MonoBehaviour : public Behaviour {
    LS_OBJECT(MonoBehaviour, Behaviour)
public:
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    // Physics and rendering notifications.
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // Coroutines.
    Coroutine StartCoroutine(Routine routine);
    // Starts the named method (one that returns a Routine) through the registry.
    Coroutine StartCoroutine(std::string_view methodName, const Variant& arg = {});
    void StopCoroutine(Coroutine handle);
    void StopCoroutine(std::string_view methodName);
    void StopAllCoroutines();

    // Delayed calls of named methods, in scaled time.
    void Invoke(std::string_view methodName, float delay);
    void InvokeRepeating(std::string_view methodName, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;

    static void print(std::string_view message);
};

}  // namespace engine
