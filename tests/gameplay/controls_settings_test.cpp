// The layout editor of the controls settings pictures each layout as the missions show it: a
// stand-in for every control the mission's layout moves, at the same place and size, so what
// the player arranges in a menu is what the thumbs find in the mission.
#include "GamePlayFixture.h"

#include <map>
#include <string>

#include "engine/scene/Prefabs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ControlLayout.h"
#include "engine/ui/RectTransform.h"

namespace gameplaytest {
namespace {

using namespace engine;

// Every control a live layout of this name moves, with its rect on screen.
std::map<std::string, Rect> Controls(const std::string& layout, bool standIns) {
    std::map<std::string, Rect> out;
    for (Component* c : World::Get().FindObjectsOfType(ControlLayout::StaticType())) {
        auto* l = static_cast<ControlLayout*>(c);
        if (l->layout != layout || l->standIns != standIns) continue;
        l->Apply();
        for (const std::string& name : l->ControlNames()) out[name] = l->Control(name)->ScreenRect();
    }
    return out;
}

void ExpectSamePlaces(const std::map<std::string, Rect>& mission, const std::map<std::string, Rect>& editor) {
    ASSERT_FALSE(mission.empty());
    ASSERT_EQ(mission.size(), editor.size());
    for (const auto& [name, r] : mission) {
        SCOPED_TRACE(name);
        auto it = editor.find(name);
        ASSERT_NE(it, editor.end()) << "no stand-in";
        EXPECT_NEAR(it->second.x, r.x, 0.5f);
        EXPECT_NEAR(it->second.y, r.y, 0.5f);
        EXPECT_NEAR(it->second.width, r.width, 0.5f);
        EXPECT_NEAR(it->second.height, r.height, 0.5f);
    }
}

// The settings' controls part, shown with both editors open, under the scene's first canvas.
void OpenEditors(const char* canvasPath) {
    GameObject* canvas = GameObject::Find(canvasPath);
    ASSERT_NE(canvas, nullptr) << canvasPath;
    GameObject* settings = Object::Instantiate(Prefabs::Get("ControlsSettings"), canvas->transform());
    ASSERT_NE(settings, nullptr);
    settings->SetActive(true);
    for (const char* editor : {"Rifle Editor", "Commando Editor"}) settings->transform()->Find(editor)->gameObject->SetActive(true);
}

TEST_F(GamePlayTest, TheRifleEditorShowsTheSeaRigsControlsWhereTheMissionHasThem) {
    Load(1);
    Frames(2);
    OpenEditors("SniperRig/Hud");
    Frames(1);
    const std::map<std::string, Rect> mission = Controls("rifle", false);
    EXPECT_EQ(mission.count("Trackpad"), 0u) << "the look pad covers half the screen: it is no place to move";
    EXPECT_EQ(mission.count("Fire Left"), 1u);
    ExpectSamePlaces(mission, Controls("rifle", true));
}

TEST_F(GamePlayTest, TheCommandoEditorShowsTheElevenHuntControlsWhereTheMissionHasThem) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Endless")) << Complaints();
    Frames(2);
    // The playing panel, as the objective panel's START shows it.
    GameObject* hud = GameObject::Find("HuntUI");
    ASSERT_NE(hud, nullptr);
    Transform* panel = hud->transform()->Find("GamePlayPanel");
    ASSERT_NE(panel, nullptr);
    panel->gameObject->SetActive(true);
    OpenEditors("HuntUI");
    Frames(1);
    const std::map<std::string, Rect> mission = Controls("commando", false);
    EXPECT_EQ(mission.size(), 11u);
    ExpectSamePlaces(mission, Controls("commando", true));
}

}  // namespace
}  // namespace gameplaytest
