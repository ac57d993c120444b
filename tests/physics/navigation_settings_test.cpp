// A scene's choice of planner: in force while the scene lives, the navigation mesh again once
// it goes, a newer scene's choice kept when an older one goes, mistakes reported.
#include "PhysicsFixture.h"

#include "engine/physics/NavigationSettings.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneLoader.h"

namespace phystest {

using namespace engine;
using Planner = NavMeshAgent::Planner;

class PlannerChoice : public PhysicsTest {
protected:
    // An object holding the settings, switched on once the field is set (as a scene goes live).
    static NavigationSettings* Settings(const std::string& planner) {
        GameObject* go = Object("Navigation");
        // Inactive while the component is added, so the settings cannot go live before their
        // planner name is in place.
        go->SetActive(false);
        auto* s = go->AddComponent<NavigationSettings>();
        s->planner = planner;
        go->SetActive(true);
        return s;
    }
};

TEST_F(PlannerChoice, TheFieldIsReadFromTheSceneFile) {
    // The count runs on across loads, so the check compares it with its value before this one.
    const std::size_t errors = Log::ErrorCount();
    Scene* scene = SceneFiles::LoadText(R"({"objects": [
  {"name": "Navigation", "components": [{"type": "NavigationSettings", "planner": "grid"}]}
]})", "navigation", "Navigation");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Log::ErrorCount(), errors);
    auto* s = scene->roots.at(0)->GetComponent<NavigationSettings>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->planner, "grid");
}

TEST_F(PlannerChoice, HoldsWhileTheSceneLivesAndGoesWithIt) {
    const struct {
        const char* name;
        Planner live;
    } cases[] = {{"grid", Planner::Grid}, {"navmesh", Planner::NavMesh}};
    for (const auto& c : cases) {
        // Start from the opposite planner, so the check passes only if the settings really wrote
        // the value: "navmesh" starts from Grid.
        NavMeshAgent::planner = c.live == Planner::Grid ? Planner::NavMesh : Planner::Grid;
        NavigationSettings* s = Settings(c.name);
        EXPECT_EQ(NavMeshAgent::planner, c.live) << c.name;
        Object::DestroyImmediate(s->gameObject);
        // The "navmesh" case started from Grid yet ends on NavMesh: leaving resets to the mesh and
        // does not restore the earlier value.
        EXPECT_EQ(NavMeshAgent::planner, Planner::NavMesh) << c.name;
    }
}

TEST_F(PlannerChoice, AnOlderSceneGoingLeavesTheNewerChoice) {
    NavigationSettings* older = Settings("navmesh");
    Settings("grid");
    // The older settings asked for the mesh, so a reset made without regard to the newer settings
    // would show here as NavMesh.
    Object::DestroyImmediate(older->gameObject);
    EXPECT_EQ(NavMeshAgent::planner, Planner::Grid);
}

TEST_F(PlannerChoice, AnUnknownNameIsReportedAndMeansTheMesh) {
    NavMeshAgent::planner = Planner::Grid;
    // The trailing space matters: names must match exactly, and starting from Grid makes the fall
    // back to the mesh visible.
    Settings("Grid ");
    EXPECT_EQ(NavMeshAgent::planner, Planner::NavMesh);
    bool reported = false;
    for (const LogLine& l : Log::Recent())
        reported |= l.level == LogLevel::Warning && l.text.find("no planner named \"Grid \"") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(PlannerChoice, BenchmarksComparingPlannersKeepTheirOwn) {
    NavigationSettings::fixed = true;
    // Each half starts from the value the settings would otherwise replace: NavMesh before "grid"
    // goes live, Grid before the reset on leaving.
    NavMeshAgent::planner = Planner::NavMesh;
    NavigationSettings* s = Settings("grid");
    EXPECT_EQ(NavMeshAgent::planner, Planner::NavMesh);
    NavMeshAgent::planner = Planner::Grid;
    Object::DestroyImmediate(s->gameObject);
    EXPECT_EQ(NavMeshAgent::planner, Planner::Grid);
}

}  // namespace phystest
