// The renderer's work that runs with or without a window: visibility messages from culling,
// particles, trails and lines. These tests run headless (no window is opened).
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/EngineState.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Runs whole world frames with no window and checks what the renderer leaves behind: visibility
// messages, counts, particles, trails, line geometry and world boxes. The HeadlessRender fixture
// resets the engine, installs the renderer and places one main camera, and its helpers add meshes
// and advance time. Three small scripts differ in which visibility messages they override, since
// that decides how a renderer's visibility gets worked out. A test changes the scene, calls Frame
// so that the change is culled or simulated, and then reads the result, so the number and length
// of frames are part of each check.
class VisibilityProbe : public MonoBehaviour {
    LS_OBJECT(VisibilityProbe, MonoBehaviour)
public:
    // Messages in order of arrival, so a test can tell a repeated message from a missing one.
    std::vector<std::string> heard;
    void OnBecameVisible() override { heard.push_back("visible"); }
    void OnBecameInvisible() override { heard.push_back("invisible"); }
};

// Hears one of the two messages only.
class GoneProbe : public MonoBehaviour {
    LS_OBJECT(GoneProbe, MonoBehaviour)
public:
    // The body is empty on purpose: overriding the method is what counts as hearing, not what it
    // does.
    void OnBecameInvisible() override {}
};

// A script with no ear for visibility.
class Deaf : public MonoBehaviour {
    LS_OBJECT(Deaf, MonoBehaviour)
public:
    void Update() override {}
};

}  // namespace

LS_REGISTER(VisibilityProbe)
void VisibilityProbe::Reflect(TypeBuilder<VisibilityProbe>&) {}
LS_REGISTER(GoneProbe)
void GoneProbe::Reflect(TypeBuilder<GoneProbe>&) {}
LS_REGISTER(Deaf)
void Deaf::Reflect(TypeBuilder<Deaf>&) {}

namespace {

class HeadlessRender : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting from reset state keeps objects, time settings and cameras of an earlier test
        // out of this one. The renderer is installed before the camera is made.
        ResetEngineState();
        Renderer::Install();
        auto* camGo = new GameObject("Main Camera");
        camGo->tag = "MainCamera";
        cam = camGo->AddComponent<Camera>();
    }
    void TearDown() override {
        // The state is reset while the renderer is still installed, the reverse of the order in
        // SetUp.
        ResetEngineState();
        Renderer::Uninstall();
    }
    // Makes an object with the filter and renderer a mesh needs. The mesh is given by name and is
    // not checked here, so a test may pass an unknown one. Callers do not delete the returned
    // object.
    GameObject* Primitive(const char* name, const char* mesh, Vector3 pos) {
        auto* go = new GameObject(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->mesh = mesh;
        go->AddComponent<MeshRenderer>();
        return go;
    }
    // Advances the world by one frame of the given length in seconds, before Time::timeScale is
    // applied.
    void Frame(double seconds = 1.0 / 60.0) { World::Get().Frame(seconds); }
    // The main camera, made anew in SetUp. The tests count on its starting pose: at the origin,
    // looking along +z.
    Camera* cam = nullptr;
};

TEST_F(HeadlessRender, CullingSendsVisibleAndInvisibleOnChangeOnly) {
    GameObject* box = Primitive("Box", "Cube", {0, 0, 10});
    auto* probe = box->AddComponent<VisibilityProbe>();
    auto* mr = box->GetComponent<MeshRenderer>();
    Frame();
    EXPECT_TRUE(mr->isVisible());
    // The second frame changes nothing, so the list must still hold a single message.
    Frame();
    EXPECT_EQ(probe->heard, std::vector<std::string>{"visible"});
    box->transform()->SetPosition({0, 0, -10});  // behind the camera
    Frame();
    EXPECT_FALSE(mr->isVisible());
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"visible", "invisible"}));
    EXPECT_EQ(Renderer::visibleCount(), 0);
}

TEST_F(HeadlessRender, AnyCameraCountsAndLayersAreRespected) {
    GameObject* box = Primitive("Box", "Cube", {0, 0, -10});
    box->layer = 8;
    auto* probe = box->AddComponent<VisibilityProbe>();
    // This camera stands at the origin too, but turned half round, so it faces the box that lies
    // behind the main camera.
    auto* back = (new GameObject("Back"))->AddComponent<Camera>();
    back->transform->SetRotation(Quaternion::Euler(0, 180, 0));
    // The mask has one bit per layer: 1 << 8 is layer 8, and its complement shows all layers but
    // that one.
    back->cullingMask = ~(1 << 8);
    Frame();
    EXPECT_TRUE(probe->heard.empty()) << "the camera facing it does not show layer 8";
    back->cullingMask = 1 << 8;
    Frame();
    EXPECT_EQ(probe->heard, std::vector<std::string>{"visible"});
    // With this camera off, the main one is left and it looks the other way, so no camera sees the
    // box.
    back->SetEnabled(false);
    Frame();
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"visible", "invisible"}));
}

TEST_F(HeadlessRender, SwitchingARendererOffWhileSeenMakesItInvisibleOnce) {
    GameObject* box = Primitive("Box", "Sphere", {0, 0, 5});
    auto* probe = box->AddComponent<VisibilityProbe>();
    Frame();
    box->GetComponent<MeshRenderer>()->SetEnabled(false);
    // The first frame reports the loss; the second must stay silent, since a renderer that is off
    // has nothing new to tell.
    Frame();
    Frame();
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"visible", "invisible"}));
    box->GetComponent<MeshRenderer>()->SetEnabled(true);
    Frame();
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"visible", "invisible", "visible"}));
}

// Renderers no component hears are culled only when asked: the answer is the same as a
// frame's culling would give, through every kind of change.
TEST_F(HeadlessRender, UnheardRenderersAnswerIsVisibleAsCullingWould) {
    GameObject* box = Primitive("Box", "Cube", {0, 0, 10});
    auto* mr = box->GetComponent<MeshRenderer>();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool visible;
    };
    // The cases run in order on one scene, and each starts from what the last one left. Showing
    // the layer again, for example, restores just the mask and needs the box to be back in front
    // already, so new cases must fit the state at their place.
    const Case cases[] = {
        {"in front", [] {}, true},
        {"behind the camera", [&] { box->transform()->SetPosition({0, 0, -10}); }, false},
        {"back in front", [&] { box->transform()->SetPosition({0, 0, 10}); }, true},
        {"beyond the far plane", [&] { box->transform()->SetPosition({0, 0, cam->farClipPlane + 50}); }, false},
        {"far to the side", [&] { box->transform()->SetPosition({400, 0, 10}); }, false},
        {"a layer the camera hides", [&] {
             // The box is brought back into view first, so that the layer alone can be what hides
             // it.
             box->transform()->SetPosition({0, 0, 10});
             box->layer = 8;
             cam->cullingMask = ~(1 << 8);
         }, false},
        {"the layer shown again", [&] { cam->cullingMask = -1; }, true},
        {"camera turned away", [&] { cam->transform->SetRotation(Quaternion::Euler(0, 180, 0)); }, false},
        {"camera turned back", [&] { cam->transform->SetRotation(Quaternion::identity); }, true},
        {"no camera", [&] { cam->SetEnabled(false); }, false},
        {"camera back", [&] { cam->SetEnabled(true); }, true},
        {"renderer off", [&] { mr->SetEnabled(false); }, false},
        {"renderer on", [&] { mr->SetEnabled(true); }, true},
    };
    for (const Case& c : cases) {
        c.change();
        Frame();
        Frame();  // the second frame is the one left open
        EXPECT_EQ(mr->isVisible(), c.visible) << c.what;
        // The box is the one renderer in the scene, so the count must agree with its own answer.
        EXPECT_EQ(Renderer::visibleCount(), c.visible ? 1 : 0) << c.what;
    }
}

// A component that starts hearing takes over from what the last frame saw: no message for a
// renderer that was seen already, and the change after it is heard.
TEST_F(HeadlessRender, AHearerAddedLaterHearsOnlyRealChanges) {
    GameObject* box = Primitive("Box", "Cube", {0, 0, 10});
    Frame();
    Frame();
    // Up to here no component listened. The probe must start from the visible state that was
    // already reached, not from invisible, or the next frame would send a false message.
    auto* probe = box->AddComponent<VisibilityProbe>();
    Frame();
    EXPECT_TRUE(probe->heard.empty()) << "it was seen before it was heard";
    box->transform()->SetPosition({0, 0, -10});
    Frame();
    EXPECT_EQ(probe->heard, std::vector<std::string>{"invisible"});
    // Without a hearer again, the renderer is still answered right.
    Object::Destroy(probe);
    // A frame passes before the box moves, so the move back into view happens with the probe gone.
    Frame();
    box->transform()->SetPosition({0, 0, 10});
    Frame();
    Frame();
    EXPECT_TRUE(box->GetComponent<MeshRenderer>()->isVisible());
}

// A hearer added between frames to a seen renderer that is then switched off hears it go.
TEST_F(HeadlessRender, SwitchingOffAfterAHearerCameHearsInvisible) {
    GameObject* box = Primitive("Box", "Cube", {0, 0, 10});
    Frame();
    Frame();
    auto* probe = box->AddComponent<VisibilityProbe>();
    // No frame runs between adding the probe and this line. The message therefore depends on the
    // answer from the frames before it, as the probe itself has not been through a culling yet.
    box->GetComponent<MeshRenderer>()->SetEnabled(false);
    Frame();
    EXPECT_EQ(probe->heard, std::vector<std::string>{"invisible"});
}

// Which objects are culled every frame: those with a component of a type that overrides
// either message, through adding, copying and removing components.
TEST_F(HeadlessRender, AnObjectHearsVisibilityWhileAComponentOverridesAMessage) {
    const struct {
        const TypeInfo& type;
        bool hears;
    } types[] = {
        {VisibilityProbe::StaticType(), true}, {GoneProbe::StaticType(), true}, {Deaf::StaticType(), false},
        {MeshRenderer::StaticType(), false},   {Camera::StaticType(), false},
    };
    for (const auto& t : types) {
        // Checked at three levels: the flag on the type, an object that was given the component,
        // and a copy of that object. The copy matters because its components do not arrive through
        // the AddComponent call here.
        EXPECT_EQ(t.type.hearsVisibility, t.hears) << t.type.name;
        auto* go = new GameObject("Object");
        go->AddComponent(t.type);
        EXPECT_EQ(go->hearsVisibility(), t.hears) << t.type.name;
        GameObject* copy = Object::Instantiate(go);
        EXPECT_EQ(copy->hearsVisibility(), t.hears) << t.type.name << " copied";
    }
    auto* go = new GameObject("Two");
    auto* first = go->AddComponent<GoneProbe>();
    go->AddComponent<VisibilityProbe>();
    // Immediate removal lets the answer be read without running a frame. Two hearers are used so
    // that a flag simply cleared on the first removal would be caught.
    Object::DestroyImmediate(first);
    EXPECT_TRUE(go->hearsVisibility()) << "one hearer is left";
    Object::DestroyImmediate(go->GetComponent<VisibilityProbe>());
    EXPECT_FALSE(go->hearsVisibility());
}

TEST_F(HeadlessRender, AMeshlessRendererIsNeverVisibleAndTheNameIsLoggedOnce) {
    Log::ClearRing();
    GameObject* thing = Primitive("Thing", "Teapot", {0, 0, 5});
    Frame();
    Frame();
    EXPECT_FALSE(thing->GetComponent<MeshRenderer>()->isVisible());
    int lines = 0;
    // The comparison adds 1 for a matching line and 0 otherwise. The log was cleared at the start,
    // so lines from before do not count, and two frames give a repeated warning its chance.
    for (const LogLine& l : Log::Recent()) lines += l.text.find("no mesh named \"Teapot\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(HeadlessRender, ParticlesBurstLiveTheirLifetimeAndStop) {
    auto* go = new GameObject("Sparks");
    go->transform()->SetPosition({0, 0, 10});
    // Kept inactive while the values are set, so that play does not begin with the defaults.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->burstCount = 30;
    // With no steady emission, all particles come from the burst, which makes the count exactly
    // 30.
    ps->emissionRate = 0;
    ps->startLifetime = 0.5f;
    go->SetActive(true);  // plays on becoming active
    EXPECT_TRUE(ps->isPlaying());
    Frame(0.05);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->isVisible());
    // The clock is now at 0.30 s, past the duration of 0.2 s, and loop is off, so emission ends
    // although particles may still be alive.
    Frame(0.25);  // the cycle ends: no more emission
    EXPECT_FALSE(ps->isEmitting());
    // Ten frames add a full second, well beyond the longest life. Once the last particle is gone,
    // the system must also stop counting as playing.
    for (int i = 0; i < 10; ++i) Frame(0.1);  // every particle (life at most 0.6 s) is gone
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(HeadlessRender, ParticleEmissionFollowsRateCapAndTimeScale) {
    auto* ps = (new GameObject("Fire"))->AddComponent<ParticleSystem>();
    ps->emissionRate = 100;
    // A life this long keeps particles from dying during the test, so each count is purely what
    // was emitted.
    ps->startLifetime = 100;
    ps->maxParticles = 1000;
    Frame(0.1);
    // 100 a second for 0.1 s gives 10. At half speed the same frame adds 5, making 15.
    EXPECT_EQ(ps->particleCount(), 10);
    Time::timeScale = 0.5f;  // slow motion slows the fire too
    Frame(0.1);
    EXPECT_EQ(ps->particleCount(), 15);
    Time::timeScale = 1.0f;
    ps->maxParticles = 20;
    // The rate would add 20 and reach 35, so the cap of 20 decides.
    Frame(0.2);
    EXPECT_EQ(ps->particleCount(), 20);
    // Stop ends emission but leaves living particles alone; Clear is what removes them.
    ps->Stop();
    Frame(0.1);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(HeadlessRender, ParticlesLeaveInsideTheConeAndDoNotTouchTheGameRandom) {
    Random::InitState(42);
    // The first number that seed 42 gives when nothing else draws from the generator.
    const float expected = [] {
        Random::InitState(42);
        return Random::value();
    }();
    // Seeded again because working out the expected value has already used up one number.
    Random::InitState(42);
    auto* go = new GameObject("Glow");
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // emits along +x
    auto* ps = go->AddComponent<ParticleSystem>();
    // Stopped so that the 200 particles come from the Emit call alone, with the cone set
    // beforehand.
    ps->Stop();
    ps->coneAngle = 10;
    ps->startLifetime = 10;
    ps->Emit(200);
    for (const auto& p : ps->particles()) {
        EXPECT_LT(Vector3::Angle(Vector3::right, p.velocity), 10.01f);
        // A zero velocity has no direction, so the angle check alone would not show that the
        // particle leaves.
        EXPECT_GT(p.velocity.magnitude(), 0.0f);
    }
    EXPECT_EQ(Random::value(), expected);
}

TEST_F(HeadlessRender, TrailsDropPointsByDistanceAndForgetThemAfterTheirTime) {
    auto* go = new GameObject("Bullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.3f;
    trail->minVertexDistance = 0.5f;
    Frame(0.1);
    // The first point is laid at once, without any distance travelled.
    EXPECT_EQ(trail->positionCount(), 1);
    go->transform()->SetPosition({0, 0, 0.2f});  // too close for a new point
    Frame(0.1);
    EXPECT_EQ(trail->positionCount(), 1);
    go->transform()->SetPosition({0, 0, 1});
    Frame(0.1);
    go->transform()->SetPosition({0, 0, 2});
    Frame(0.1);
    // Points were laid at 0.1, 0.3 and 0.4 s of test time; the small move at 0.2 s added none.
    EXPECT_EQ(trail->positionCount(), 3);
    trail->emitting = false;
    Frame(0.15);  // the first point is now 0.45 s old
    // At 0.55 s the other two points are about 0.25 and 0.15 s old, still within the 0.3 s limit.
    // Ageing goes on with emitting off, and no new point can hide a loss.
    EXPECT_EQ(trail->positionCount(), 2);
    Frame(0.5);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(HeadlessRender, LineRibbonsFaceTheCameraWithWidthsAndColoursAlongTheLine) {
    auto* line = (new GameObject("Arrow"))->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 10}, {0, 0, 10}, {1, 0, 10}});
    line->SetWidth(0.2f, 0.6f);
    line->SetColors(Color::red, Color::blue);
    Mesh out;
    ASSERT_TRUE(line->BuildGeometry(*cam, out));
    // Each of the three points gives two vertices, one on either side of the line, so pairs 0-1,
    // 2-3 and 4-5 measure the width at each point.
    ASSERT_EQ(out.vertices.size(), 6u);
    EXPECT_NEAR((out.vertices[1] - out.vertices[0]).magnitude(), 0.2f, 1e-5f);
    // The middle point lies halfway along, so its width is halfway between 0.2 and 0.6.
    EXPECT_NEAR((out.vertices[3] - out.vertices[2]).magnitude(), 0.4f, 1e-5f);
    EXPECT_NEAR((out.vertices[5] - out.vertices[4]).magnitude(), 0.6f, 1e-5f);
    // Across the line and across the view: the width lies in the screen plane.
    EXPECT_NEAR(std::fabs((out.vertices[1] - out.vertices[0]).normalized().y), 1.0f, 1e-5f);
    EXPECT_TRUE(out.colors.front() == Color::red);
    EXPECT_TRUE(out.colors.back() == Color::blue);
    // A single point has no direction to build a ribbon along, so there is neither geometry nor a
    // box.
    line->SetPositionCount(1);
    EXPECT_FALSE(line->BuildGeometry(*cam, out));
    Bounds b;
    EXPECT_FALSE(line->GetWorldBounds(b));
}

// The world box is kept between frames for a renderer that stands still; every move, turn,
// scale or mesh change must still show at once.
TEST_F(HeadlessRender, TheWorldBoxFollowsEveryChange) {
    GameObject* box = Primitive("Box", "Cube", {0, 0, 10});
    auto* mr = box->GetComponent<MeshRenderer>();
    struct Step {
        const char* what;
        std::function<void()> change;
        Vector3 center, extents;
    };
    // Each step adds to the ones before, and extents are half sizes. The turn swaps x and z, so
    // (1, 0.5, 0.5) becomes (0.5, 0.5, 1). The Plane of 10 by 10, still doubled in x and turned,
    // has half sizes of 5 in x and 10 in z.
    const Step steps[] = {
        {"as placed", [] {}, {0, 0, 10}, {0.5f, 0.5f, 0.5f}},
        {"moved", [&] { box->transform()->SetPosition({3, 0, 10}); }, {3, 0, 10}, {0.5f, 0.5f, 0.5f}},
        {"scaled", [&] { box->transform()->SetLocalScale({2, 1, 1}); }, {3, 0, 10}, {1.0f, 0.5f, 0.5f}},
        {"turned", [&] { box->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); }, {3, 0, 10}, {0.5f, 0.5f, 1.0f}},
        {"other mesh", [&] { box->GetComponent<MeshFilter>()->mesh = "Plane"; }, {3, 0, 10}, {5.0f, 0.0f, 10.0f}},
    };
    for (const Step& s : steps) {
        s.change();
        Bounds b;
        // Asked straight after the change with no frame between, so a box kept from the previous
        // step must be noticed as out of date here.
        ASSERT_TRUE(mr->GetWorldBounds(b)) << s.what;
        EXPECT_TRUE(b.center == s.center) << s.what;
        EXPECT_NEAR(b.extents.x, s.extents.x, 1e-4f) << s.what;
        EXPECT_NEAR(b.extents.y, s.extents.y, 1e-4f) << s.what;
        EXPECT_NEAR(b.extents.z, s.extents.z, 1e-4f) << s.what;
        Bounds again;
        // Nothing has changed since the first call, so a kept box and a freshly computed one must
        // agree.
        mr->GetWorldBounds(again);
        EXPECT_TRUE(again.center == b.center && again.extents == b.extents) << s.what;
    }
}

TEST_F(HeadlessRender, ScreenshotWithoutAWindowFailsClearly) {
    Frame();
    std::string error;
    EXPECT_FALSE(Renderer::SaveScreenshot("/tmp/never-written.png", &error));
    EXPECT_NE(error.find("no window"), std::string::npos) << error;
    // A frame has run, yet without a window it must not have issued draw calls.
    EXPECT_EQ(Renderer::drawCalls(), 0);
}

}  // namespace
