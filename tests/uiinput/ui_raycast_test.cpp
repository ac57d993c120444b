// Which graphics a pointer hits, in which order, and what keeps a graphic from being hit.
#include <functional>
#include <ostream>

#include "engine/reflect/Register.h"
#include "uiinput/UiFixture.h"

using namespace engine;
using namespace uitest;

// Lets every touch through, like the menus' pass-through images.
class PassThrough : public MonoBehaviour, public IRaycastFilter {
    LS_OBJECT(PassThrough, MonoBehaviour)
public:
    // Refusing a hit also refuses the graphics below this object in the hierarchy: on Cover it
    // drops only Cover, on Panel it drops Button, Label and Cover together.
    bool IsRaycastLocationValid(Vector2) override { return false; }
};
LS_REGISTER(PassThrough)
void PassThrough::Reflect(TypeBuilder<PassThrough>&) {}

// Refuses only the left half of its object's rect.
class RightHalfOnly : public MonoBehaviour, public IRaycastFilter {
    LS_OBJECT(RightHalfOnly, MonoBehaviour)
public:
    bool IsRaycastLocationValid(Vector2 p) override {
        // The cast is unchecked, so this component may only be added to an object whose transform
        // is a RectTransform.
        const engine::Rect r = static_cast<RectTransform*>(transform)->ScreenRect();
        // The centre itself counts as accepted. Cover spans x = 200 to 300, so its centre is 250:
        // a point at x = 220 is refused and one at 280 is let through.
        return p.x >= r.center().x;
    }
};
LS_REGISTER(RightHalfOnly)
void RightHalfOnly::Reflect(TypeBuilder<RightHalfOnly>&) {}

namespace {

// The scene every case starts from (screen 1280x720):
//   Canvas (order 0)
//     Back     full screen
//     Panel    (100,100) 400x400
//       Button (150,150) 200x100 with its Label child
//       Cover  (200,120) 100x200, over the button's middle
//   Popup canvas (order 0 unless a case changes it), created before Canvas, so below it
//     Dialog   (0,0) 600x600
struct Scene {
    GameObject* popupCanvas;
    GameObject* canvas;
    Image* back;
    GameObject* panel;
    Image* button;
    Image* label;
    Image* cover;
    Image* dialog;
};

struct RaycastCase {
    const char* name;
    // Runs once on the freshly built scene, before the raycast; an empty lambda leaves the base
    // scene as it is.
    std::function<void(Scene&)> setup;
    Vector2 point;
    // Names of all graphics hit, topmost first. The list is compared whole, so a row also proves
    // what is not hit.
    std::vector<std::string> expected;
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the same namespace as RaycastCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const RaycastCase& c, std::ostream* os) { *os << c.name; }

// x = 250 is also the exact middle of Cover, the border that RightHalfOnly tests, so the two
// half-rect cases bring points of their own.
const Vector2 kOverCover{250, 200};  // on Cover, the button and its label, Back and Dialog

// Each row changes one aspect of the base scene; the first row changes nothing and gives the order
// the others are to be read against.
const RaycastCase kCases[] = {
    {"later siblings are on top", [](Scene&) {}, kOverCover, {"Cover", "Label", "Button", "Back", "Dialog"}},
    {"a higher canvas order comes first", [](Scene& s) { s.popupCanvas->GetComponent<Canvas>()->sortingOrder = 5; },
     kOverCover, {"Dialog", "Cover", "Label", "Button", "Back"}},
    {"a lower canvas order goes below", [](Scene& s) { s.canvas->GetComponent<Canvas>()->sortingOrder = -1; },
     kOverCover, {"Dialog", "Cover", "Label", "Button", "Back"}},
    {"a pass-through filter drops the cover", [](Scene& s) { s.cover->gameObject->AddComponent<PassThrough>(); },
     kOverCover, {"Label", "Button", "Back", "Dialog"}},
    {"a disabled filter is not asked",
     [](Scene& s) { s.cover->gameObject->AddComponent<PassThrough>()->SetEnabled(false); }, kOverCover,
     {"Cover", "Label", "Button", "Back", "Dialog"}},
    {"a filter on a parent drops everything below it", [](Scene& s) { s.panel->AddComponent<PassThrough>(); },
     kOverCover, {"Back", "Dialog"}},
    {"a filter may depend on the point (refused here)",
     [](Scene& s) { s.cover->gameObject->AddComponent<RightHalfOnly>(); }, {220, 200},
     {"Label", "Button", "Back", "Dialog"}},
    {"a filter may depend on the point (accepted here)",
     [](Scene& s) { s.cover->gameObject->AddComponent<RightHalfOnly>(); }, {280, 200},
     {"Cover", "Label", "Button", "Back", "Dialog"}},
    {"blocksRaycasts off on a group hides its subtree",
     [](Scene& s) { s.panel->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, kOverCover, {"Back", "Dialog"}},
    {"a child group ignoring its parents takes hits again",
     [](Scene& s) {
         s.panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         // This frees Cover alone. Button and Label have no group that ignores the parents, so
         // they stay blocked by the panel's group and are missing from the expected list.
         s.cover->gameObject->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
     },
     kOverCover, {"Cover", "Back", "Dialog"}},
    {"zero alpha still takes hits",
     [](Scene& s) {
         // Both kinds of transparency are set, the graphic's own colour and the group's alpha, and
         // the expected list equals that of the untouched scene: alpha plays no part in hit
         // testing.
         s.cover->color.a = 0.0f;
         s.panel->AddComponent<CanvasGroup>()->alpha = 0.0f;
     },
     kOverCover, {"Cover", "Label", "Button", "Back", "Dialog"}},
    {"raycastTarget off", [](Scene& s) { s.cover->raycastTarget = false; }, kOverCover,
     {"Label", "Button", "Back", "Dialog"}},
    {"inactive object", [](Scene& s) { s.cover->gameObject->SetActive(false); }, kOverCover,
     {"Label", "Button", "Back", "Dialog"}},
    {"inactive parent", [](Scene& s) { s.panel->SetActive(false); }, kOverCover, {"Back", "Dialog"}},
    {"disabled graphic", [](Scene& s) { s.button->SetEnabled(false); }, kOverCover,
     {"Cover", "Label", "Back", "Dialog"}},
    {"disabled canvas", [](Scene& s) { s.popupCanvas->GetComponent<Canvas>()->SetEnabled(false); }, kOverCover,
     {"Cover", "Label", "Button", "Back"}},
    {"outside every rect but the background", [](Scene&) {}, {1000, 700}, {"Back"}},
    {"the maximum edge is outside", [](Scene&) {}, {350, 200}, {"Back", "Dialog"}},
    {"a mask clips its children",
     [](Scene& s) {
         RT(s.label)->sizeDelta = {400, 50};  // sticks out of the panel to x = 550
         // The panel ends at x = 100 + 400 = 500, so the point at x = 520 lies on the overflowing
         // label but outside the mask. The mask reaches Label although it is a grandchild, below
         // Button.
         s.panel->AddComponent<RectMask2D>();
     },
     {520, 160}, {"Back", "Dialog"}},
    {"without the mask the overflow is hit",
     [](Scene& s) { RT(s.label)->sizeDelta = {400, 50}; }, {520, 160}, {"Label", "Back", "Dialog"}},
};

class RaycastTest : public UiTest, public ::testing::WithParamInterface<RaycastCase> {
protected:
    // Creation order is sibling order here, and so decides what lies on top; reordering these
    // calls changes the expected lists.
    Scene Build() {
        // The pointers start out uninitialised, so a member added to Scene must also be assigned
        // here before a case uses it.
        Scene s;
        // The popup canvas comes first in the hierarchy, so with equal orders it draws below.
        World::Get().DestroyImmediate(canvas);
        s.popupCanvas = MakeCanvas("Popup", 0);
        s.dialog = MakeImage(s.popupCanvas, "Dialog", 0, 0, 600, 600);
        // The fixture's own canvas has just been destroyed; cases must go through the Scene's
        // canvas, not the inherited member.
        s.canvas = MakeCanvas("Canvas", 0);
        s.back = MakeImage(s.canvas, "Back", 0, 0, 1280, 720);
        s.panel = MakeRect(s.canvas, "Panel", 100, 100, 400, 400);
        // Positions are relative to the parent: 100 + 50 puts the button at x = 150, and its right
        // edge at 350, the point the maximum edge case uses.
        s.button = MakeImage(s.panel, "Button", 50, 50, 200, 100);
        s.label = MakeImage(s.button->gameObject, "Label", 10, 10, 180, 80);
        // Made after Button, so it covers the button together with its label, which in turn lies
        // above the button as its child.
        s.cover = MakeImage(s.panel, "Cover", 100, 20, 100, 200);
        return s;
    }
};

TEST_P(RaycastTest, HitsTopmostFirst) {
    const RaycastCase& c = GetParam();
    Scene s = Build();
    c.setup(s);
    EXPECT_EQ(HitNames(c.point), c.expected) << c.name;
}

// No name generator is given, so gtest numbers the cases by their row. Inserting a row shifts the
// numbers of those after it; the printed name is the stable way to tell them apart.
INSTANTIATE_TEST_SUITE_P(Cases, RaycastTest, ::testing::ValuesIn(kCases));

// The draw list runs from bottom to top and keeps graphics that take no hits, while the hit list
// runs from top to bottom and leaves them out: A, B, C against C, A.
TEST_F(UiTest, DrawOrderIsTheRaycastOrderReversedWithoutTheFilters) {
    GameObject* top = MakeCanvas("Top", 3);
    Image* a = MakeImage(canvas, "A", 0, 0, 100, 100);
    Image* b = MakeImage(canvas, "B", 0, 0, 100, 100);
    Image* c = MakeImage(top, "C", 0, 0, 100, 100);
    b->raycastTarget = false;  // still drawn
    const std::vector<Graphic*> order = UIRaycaster::DrawOrder();
    // An assertion rather than an expectation, because the indexing below would run past the end
    // of a shorter list.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], a);
    EXPECT_EQ(order[1], b);
    EXPECT_EQ(order[2], c);
    EXPECT_EQ(HitNames({50, 50}), (std::vector<std::string>{"C", "A"}));
}

TEST_F(UiTest, NestedCanvasWithOverrideSortingUsesItsOwnOrder) {
    GameObject* other = MakeCanvas("Other", 2);
    MakeImage(other, "OtherImage", 0, 0, 100, 100);
    GameObject* nested = MakeRect(canvas, "Nested", 0, 0, 200, 200);
    Canvas* nc = nested->AddComponent<Canvas>();
    MakeImage(nested, "NestedImage", 0, 0, 100, 100);
    // Without overrideSorting the nested canvas ranks with its parent, so the canvas of order 2 is
    // hit first although the nested one has a Canvas component too.
    EXPECT_EQ(HitNames({50, 50}), (std::vector<std::string>{"OtherImage", "NestedImage"}));
    // From here the nested canvas competes with its own order, 4 against 2, and the same two
    // images swap places.
    nc->overrideSorting = true;
    nc->sortingOrder = 4;
    EXPECT_EQ(HitNames({50, 50}), (std::vector<std::string>{"NestedImage", "OtherImage"}));
    // The nested canvas is laid out like any rect of its parent, not as a second screen.
    EXPECT_EQ(RT(nested)->ScreenRect(), engine::Rect(0, 0, 200, 200));
}

}  // namespace
