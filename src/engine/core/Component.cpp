/*
 * Gives components shortcuts to their game object and passes behaviours' timing work to the World.
 * Name, tag and message calls go straight to the owning object. Coroutines and delayed calls go to
 * the World's scheduler, with methods looked up by name through the reflected type. The per-object
 * counts routines_ and invokes_ let queries and cancels skip the scheduler when nothing is
 * pending.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(Component)
void Component::Reflect(TypeBuilder<Component>&) {}

LS_REGISTER(Behaviour)
void Behaviour::Reflect(TypeBuilder<Behaviour>&) {}

LS_REGISTER(MonoBehaviour)
void MonoBehaviour::Reflect(TypeBuilder<MonoBehaviour>&) {}

const std::string& Component::name() const { return gameObject->name; }
const std::string& Component::tag() const { return gameObject->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject->tag == t; }

void Component::SendMessage(std::string_view method, const Variant& arg, SendMessageOptions options) const {
    gameObject->SendMessage(method, arg, options);
}

void Component::SendMessageUpwards(std::string_view method, const Variant& arg, SendMessageOptions options) const {
    gameObject->SendMessageUpwards(method, arg, options);
}

void Behaviour::SetEnabled(bool on) {
    // Setting the same value again does not notify the World. On a real change the flag is stored
    // first, so the World sees the new state when called.
    if (enabledFlag_ == on) return;
    enabledFlag_ = on;
    World::Get().BehaviourEnabledChanged(this);
}

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
    if (!gameObject || !gameObject->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return World::Get().scheduler().Start(this, std::move(routine));
}

Coroutine MonoBehaviour::StartCoroutine(std::string_view methodName, const Variant& arg) {
    // Looked up on the object's reflected type, so a method that is not registered there cannot be
    // started by name.
    const MethodInfo* m = type().FindMethod(methodName);
    if (!m) {
        Log::Error("Coroutine '" + std::string(methodName) + "' couldn't be started: " + type().name +
                   " has no such method");
        return {};
    }
    // The method's thunk starts the routine it returns, under this name for StopCoroutine.
    Scheduler& s = World::Get().scheduler();
    const Coroutine before = s.LastStarted();
    s.NameNextRoutine(methodName);
    m->invoke(this, arg);
    // Clears the name again, so a method that started no routine does not pass it on to the next,
    // unrelated one.
    s.NameNextRoutine({});
    // A method that is no routine starts nothing: no handle, rather than an older routine's.
    const Coroutine started = s.LastStarted();
    // If the last id was 7 before the call and is 8 after, routine 8 is returned; if it is still
    // 7, the handle is empty.
    return started.id != before.id ? started : Coroutine{};
}

void MonoBehaviour::StopCoroutine(Coroutine handle) {
    // An empty handle, as returned by a failed start, is ignored.
    if (handle) World::Get().scheduler().Stop(handle.id);
}

void MonoBehaviour::StopCoroutine(std::string_view methodName) { World::Get().scheduler().StopNamed(this, methodName); }

void MonoBehaviour::StopAllCoroutines() {
    // Relies on routines_ being above zero whenever the scheduler holds a routine of this object;
    // otherwise the stop is skipped.
    if (routines_ > 0) World::Get().scheduler().StopAll(this);
}

void MonoBehaviour::Invoke(std::string_view methodName, float delay) {
    const MethodInfo* m = type().FindMethod(methodName);
    if (!m) {
        Log::Error("Trying to Invoke method: " + type().name + "." + std::string(methodName) + " couldn't be called.");
        return;
    }
    // The negative repeat rate marks a single call; InvokeRepeating passes a positive one.
    World::Get().scheduler().Invoke(this, m, delay, -1.0f);
}

void MonoBehaviour::InvokeRepeating(std::string_view methodName, float delay, float repeatRate) {
    const MethodInfo* m = type().FindMethod(methodName);
    if (!m) {
        Log::Error("Trying to Invoke method: " + type().name + "." + std::string(methodName) + " couldn't be called.");
        return;
    }
    // Zero and negative rates are refused here, so a repeating call cannot be mistaken for the
    // single call that Invoke requests with -1.
    if (repeatRate <= 0.00001f) {
        Log::Error("InvokeRepeating " + std::string(methodName) + ": repeat rate must be above 0.00001");
        return;
    }
    World::Get().scheduler().Invoke(this, m, delay, repeatRate);
}

void MonoBehaviour::CancelInvoke() {
    // As with routines_, a zero count means nothing is pending and the scheduler is not asked.
    if (invokes_ > 0) World::Get().scheduler().CancelInvoke(this);
}

void MonoBehaviour::CancelInvoke(std::string_view methodName) {
    if (invokes_ > 0) World::Get().scheduler().CancelInvoke(this, methodName);
}

bool MonoBehaviour::IsInvoking() const { return invokes_ > 0 && World::Get().scheduler().IsInvoking(this); }

bool MonoBehaviour::IsInvoking(std::string_view methodName) const {
    return invokes_ > 0 && World::Get().scheduler().IsInvoking(this, methodName);
}

void MonoBehaviour::print(std::string_view message) { Log::Info(message); }

}  // namespace engine
