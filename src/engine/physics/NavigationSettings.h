#pragma once
// A scene's choice of path planner for its agents, written in its file as one component: it
// sets NavMeshAgent::planner when the scene goes live and puts the navigation mesh back when
// the scene goes away, so the next scene does not inherit this one's choice. The City and
// Forest missions pick the grid: their people take short walks over wide streets, where the
// grid's probes cost less than building the mesh's tiles.
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/NavMeshAgent.h"

namespace engine {

class NavigationSettings : public Behaviour {
    LS_OBJECT(NavigationSettings, Behaviour)
public:
    std::string planner = "navmesh";  // "navmesh" or "grid"

    // Set by benchmarks that compare the planners on one scene: scenes then leave
    // NavMeshAgent::planner as it is.
    static inline bool fixed = false;

    void OnEnable() override { Apply(); }
    void OnDestroy() override;
    // Sets NavMeshAgent::planner from the field (an unknown name is reported and means the mesh).
    void Apply();

private:
    static inline NavigationSettings* applied_ = nullptr;
};

}  // namespace engine
