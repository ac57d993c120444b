/*
 * Maps a scene's planner name to the static value that agents plan by, and remembers which
 * component applied last, so that destroying a component undoes only a choice still in force.
 */
#include "engine/physics/NavigationSettings.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

namespace engine {

LS_REGISTER(NavigationSettings)
void NavigationSettings::Reflect(TypeBuilder<NavigationSettings>& t) {
    t.LS_FIELD(planner).LS_METHOD(Apply);
}

void NavigationSettings::Apply() {
    // Recorded before the check of fixed, so OnDestroy clears this pointer even when the planner
    // was left alone.
    applied_ = this;
    if (fixed) return;
    if (planner == "grid") {
        NavMeshAgent::planner = NavMeshAgent::Planner::Grid;
        return;
    }
    if (planner != "navmesh")
        Log::Warning("NavigationSettings on \"" + gameObject->path() + "\": no planner named \"" + planner +
                     "\"; using the navigation mesh");
    NavMeshAgent::planner = NavMeshAgent::Planner::NavMesh;
}

void NavigationSettings::OnDestroy() {
    // Only the one in force resets: a newer scene's choice stays.
    if (applied_ != this) return;
    applied_ = nullptr;
    if (!fixed) NavMeshAgent::planner = NavMeshAgent::Planner::NavMesh;
}

}  // namespace engine
