// Lookups over the live objects: by name, path, tag and component type.
#include <gtest/gtest.h>

#include "core_fixture.h"

using namespace engine;
using namespace coretest;

namespace {

// SetUp rebuilds this small tree before each test, so tests may freely destroy, hide or retag its
// objects. The order in which the objects are made matters: several expectations name the first
// match or a whole list in tree order.
class FindTest : public CoreTest {
protected:
    // Canvas/Panel/Resume and Canvas/Hidden/Button (Hidden inactive), Enemy x2 tagged.
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* resume = nullptr;
    GameObject* hidden = nullptr;
    GameObject* hiddenButton = nullptr;
    GameObject* enemy1 = nullptr;
    GameObject* enemy2 = nullptr;

    void SetUp() override {
        CoreTest::SetUp();
        canvas = Make("Canvas");
        panel = Make("Panel", canvas);
        resume = Make("Resume", panel);
        hidden = Make("Hidden", canvas);
        hiddenButton = Make("Button", hidden);
        // Button is never switched off itself. Lookups must skip it only because its parent is
        // inactive.
        hidden->SetActive(false);
        enemy1 = Make("Enemy");
        enemy2 = Make("Enemy");
        enemy1->tag = enemy2->tag = "Enemy";
        // A third Enemy that is inactive at first. It shows whether tag lookups filter by
        // activity, and it precedes enemy1 and enemy2 in tree order once Hidden is shown.
        hiddenButton->tag = "Enemy";
    }
};

TEST_F(FindTest, FindByNameOrPath) {
    struct Case {
        const char* query;
        GameObject* expected;
    };
    const Case cases[] = {
        {"Resume", resume},
        {"Canvas/Panel/Resume", resume},
        {"/Canvas/Panel", panel},
        {"Panel/Resume", resume},         // a path need not start at a root ...
        {"/Panel/Resume", nullptr},       // ... unless it starts with a slash
        {"Enemy", enemy1},                // the first in tree order
        {"Hidden", nullptr},              // inactive
        {"Button", nullptr},              // under an inactive parent
        {"Canvas/Hidden/Button", nullptr},
        {"Canvas/Nope", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // All rows share one check, so the query is added to the failure output to tell them
        // apart.
        SCOPED_TRACE(c.query);
        EXPECT_EQ(GameObject::Find(c.query), c.expected);
    }
    // The last two queries found nothing in the table. Finding the button now shows that
    // inactivity was the cause, not the path.
    hidden->SetActive(true);
    EXPECT_EQ(GameObject::Find("Canvas/Hidden/Button"), hiddenButton);
    EXPECT_EQ(GameObject::Find("Button"), hiddenButton);
}

TEST_F(FindTest, DestroyedObjectsAreNotFound) {
    Object::Destroy(enemy1);
    EXPECT_EQ(GameObject::Find("Enemy"), enemy2);  // already skipped while the destroy is pending
    Object::Destroy(enemy2);
    // Runs the frame that flushes both destroys, so the lookups below see a world without the
    // objects and not just pending ones.
    Step();
    EXPECT_EQ(GameObject::Find("Enemy"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
}

TEST_F(FindTest, ObjectsOutsideTheLiveScenesAreNotFound) {
    World& w = World::Get();
    Scene* loading = w.CreateScene("Loading");
    // Make puts new objects into the target scene, so each switch decides where the next object
    // lives.
    w.SetTargetScene(loading);
    GameObject* waiting = Make("Waiting");
    w.SetTargetScene(w.templateScene());
    // Tagged like the live enemies, so a tag lookup that also searched the template scene would
    // count one too many.
    Make("Template")->tag = "Enemy";
    w.SetTargetScene(nullptr);
    GameObject* kept = Make("Kept");
    Object::DontDestroyOnLoad(kept);

    EXPECT_EQ(GameObject::Find("Waiting"), nullptr);
    EXPECT_EQ(GameObject::Find("Template"), nullptr);
    // Just enemy1 and enemy2: the template is outside the live scenes and the tagged button is
    // inactive.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
    EXPECT_EQ(GameObject::Find("Kept"), kept);
    w.ActivateScene(loading, false);
    EXPECT_EQ(GameObject::Find("Waiting"), waiting);
}

TEST_F(FindTest, FindByTag) {
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), enemy1);
    EXPECT_EQ(GameObject::FindGameObjectWithTag("Enemy"), enemy1);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{enemy1, enemy2}));
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Player").empty());
    // Hidden has the default tag too, but it is inactive and so not counted.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 3u);  // Canvas, Panel, Resume
    enemy1->SetActive(false);
    hidden->SetActive(true);
    // The button comes first because Canvas was made before the enemies; enemy1 has dropped out.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{hiddenButton, enemy2}));
}

TEST_F(FindTest, FindObjectOfTypeSkipsInactiveObjects) {
    World& w = World::Get();
    Probe* onHidden = hiddenButton->AddComponent<Probe>();
    EXPECT_EQ(w.FindObjectOfType(Probe::StaticType()), nullptr);
    Probe* onEnemy = enemy2->AddComponent<Probe>();
    // Added after the probe on enemy2 yet expected before it: results follow the tree, not the
    // order in which components were added.
    Probe* disabled = resume->AddComponent<Probe>();
    disabled->SetEnabled(false);  // a disabled script on an active object still counts
    EXPECT_EQ(w.FindObjectOfType(Probe::StaticType()), disabled);
    EXPECT_EQ(w.FindObjectOfType(MonoBehaviour::StaticType()), disabled);  // base types match
    EXPECT_EQ(w.FindObjectsOfType(Probe::StaticType()), (std::vector<Component*>{disabled, onEnemy}));
    hidden->SetActive(true);
    EXPECT_EQ(w.FindObjectsOfType(Probe::StaticType()), (std::vector<Component*>{disabled, onHidden, onEnemy}));
    Object::Destroy(disabled);
    // No frame has run since the destroy, so a pending component is skipped at once, just as a
    // pending object is.
    EXPECT_EQ(w.FindObjectOfType(Probe::StaticType()), onHidden);
}

}  // namespace
