// Rectangles placed by anchors through the parents up to the canvas, the canvas scaler, and
// how canvas groups combine up the hierarchy.
#include <ostream>

#include "uiinput/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// The five vectors are copied as they are into the child's RectTransform; expected is the
// resulting rectangle as x, y, width, height with y pointing up.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
    engine::Rect expected;  // screen pixels
};

// Prints just the case name on failure, in place of GoogleTest's dump of the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// A child of a 400x200 panel whose lower-left corner is at (100, 50) on a 1280x720 screen.
const LayoutCase kLayouts[] = {
    {"centre anchors, centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {0.5f, 0.5f}, {250, 130, 100, 40}},
    {"offset from centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 40}, {0.5f, 0.5f}, {260, 110, 100, 40}},
    {"pivot at the corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {0, 0}, {300, 150, 100, 40}},
    {"top-right anchor, top-right pivot", {1, 1}, {1, 1}, {-5, -5}, {50, 20}, {1, 1}, {445, 225, 50, 20}},
    {"stretch both ways with insets", {0, 0}, {1, 1}, {0, 0}, {-20, -10}, {0.5f, 0.5f}, {110, 55, 380, 190}},
    {"stretch horizontally, bottom strip", {0, 0}, {1, 0}, {0, 0}, {0, 30}, {0.5f, 0}, {100, 50, 400, 30}},
    {"half the parent", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {100, 50, 200, 200}},
};

class LayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ScreenRectFollowsAnchorsPivotAndOffsets) {
    const LayoutCase& c = GetParam();
    GameObject* panel = MakeRect(canvas, "Panel", 100, 50, 400, 200);
    GameObject* child = MakeRect(panel, "Child", 0, 0, 0, 0);
    RectTransform* rt = RT(child);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    rt->pivot = c.pivot;
    // Taking "offset from centre": the anchors meet at the panel's centre (300, 150), the offset
    // moves the pivot to (310, 130), and half of 100x40 back from there is (260, 110). With
    // stretched anchors sizeDelta is added to the anchored span, so 400x200 with (-20, -10) gives
    // 380x190.
    EXPECT_EQ(rt->ScreenRect(), c.expected) << c.name;
    // rect() is the same rectangle in its own units, around its pivot.
    EXPECT_EQ(rt->rect().size(), c.expected.size());
    // The pivot is the origin of the local rectangle, so its lower-left corner is minus pivot
    // times size: a centred 100x40 starts at (-50, -20). The sizes match the screen's because
    // nothing here is scaled.
    EXPECT_EQ(rt->rect().position(), Vector2(-c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height));
}

INSTANTIATE_TEST_SUITE_P(Anchors, LayoutTest, ::testing::ValuesIn(kLayouts));

TEST_F(UiTest, ScalesMultiplyDownTheTreeAndPlainTransformsPassThrough) {
    GameObject* panel = MakeRect(canvas, "Panel", 100, 100, 200, 200);
    RT(panel)->SetLocalScale({2, 2, 1});
    // A plain transform between two rects takes the placement of its parent.
    auto* holder = new GameObject("Holder");
    holder->transform()->SetParent(panel->transform(), false);
    auto* inner = new GameObject("Inner", &RectTransform::StaticType());
    inner->transform()->SetParent(holder->transform(), false);
    RectTransform* rt = RT(inner);
    // With anchors and pivot in the lower-left corner, the offset below is measured straight from
    // the panel's corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {10, 10};
    rt->sizeDelta = {50, 25};
    // The panel's pivot is its lower-left corner, so its scale grows it from there.
    EXPECT_EQ(RT(panel)->ScreenRect(), engine::Rect(100, 100, 400, 400));
    // The panel's scale of 2 applies to the offset as well as the size: 100 + 10 * 2 = 120, and
    // 50x25 becomes 100x50.
    EXPECT_EQ(rt->ScreenRect(), engine::Rect(120, 120, 100, 50));
    EXPECT_EQ(rt->ScreenScale(), Vector2(2, 2));
}

TEST_F(UiTest, CanvasCoversTheScreenWhateverItsFields) {
    RectTransform* rt = RT(canvas);
    // These values would shrink and move an ordinary rectangle; a root canvas takes its place from
    // the screen alone.
    rt->sizeDelta = {5, 5};
    rt->anchoredPosition = {300, 300};
    EXPECT_EQ(rt->ScreenRect(), engine::Rect(0, 0, 1280, 720));
    // No frame runs between the change and the check, so the canvas rectangle has to follow the
    // current screen size whenever it is read.
    Screen::width = 800;
    Screen::height = 600;
    EXPECT_EQ(rt->ScreenRect(), engine::Rect(0, 0, 800, 600));
}

TEST_F(UiTest, NotOnACanvasIsItsOwnRectAtTheOrigin) {
    auto* loose = new GameObject("Loose", &RectTransform::StaticType());
    RT(loose)->sizeDelta = {40, 20};
    // Without a canvas the pivot sits at the origin. It is in the centre by default, so 40x20
    // starts at (-20, -10).
    EXPECT_EQ(RT(loose)->ScreenRect(), engine::Rect(-20, -10, 40, 20));
    EXPECT_EQ(RT(loose)->rootCanvas(), nullptr);
}

TEST_F(UiTest, SetSizeWithCurrentAnchorsAccountsForStretch) {
    GameObject* panel = MakeRect(canvas, "Panel", 0, 0, 400, 200);
    GameObject* bar = MakeRect(panel, "Bar", 0, 0, 0, 0);
    RT(bar)->anchorMax = {0.5f, 1};
    // The anchors span half of 400 across and the full 200 up, so both spans are 200. The method
    // stores the difference from the wanted size: 150 - 200 = -50 and 50 - 200 = -150.
    RT(bar)->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    RT(bar)->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_EQ(RT(bar)->sizeDelta, Vector2(-50, -150));
    EXPECT_EQ(RT(bar)->ScreenRect().size(), Vector2(150, 50));
}

// In the screen-size mode, match picks the ratio that counts: 0 is screen width over reference
// width, 1 is height over height, and values between blend the two.
struct ScalerCase {
    const char* name;
    ScaleMode mode;
    Vector2 reference;
    float match;
    int width, height;
    float expected;
};

void PrintTo(const ScalerCase& c, std::ostream* os) { *os << c.name; }

// In the "halfway" row the width ratio is 2 and the height ratio 0.5. Their base-2 logarithms are
// 1 and -1, the middle is 0, and 2 to the power 0 is 1; a plain average would give 1.25. The first
// row shows that constant pixel size ignores the reference resolution.
const ScalerCase kScalers[] = {
    {"constant pixel size keeps its factor", ScaleMode::ConstantPixelSize, {1280, 720}, 0, 1920, 1080, 1.0f},
    {"same aspect, larger screen", ScaleMode::ScaleWithScreenSize, {1280, 720}, 0, 1920, 1080, 1.5f},
    {"match width", ScaleMode::ScaleWithScreenSize, {1280, 720}, 0, 2560, 720, 2.0f},
    {"match height", ScaleMode::ScaleWithScreenSize, {1280, 720}, 1, 2560, 720, 1.0f},
    {"halfway blends in log space", ScaleMode::ScaleWithScreenSize, {1280, 720}, 0.5f, 2560, 360, 1.0f},
    {"smaller screen", ScaleMode::ScaleWithScreenSize, {1280, 720}, 0.5f, 640, 360, 0.5f},
};

class ScalerTest : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerTest, ScaleFactorAndTheCanvasUnits) {
    const ScalerCase& c = GetParam();
    Screen::width = c.width;
    Screen::height = c.height;
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    scaler->referenceResolution = c.reference;
    scaler->matchWidthOrHeight = c.match;
    Canvas* cv = canvas->GetComponent<Canvas>();
    // Read without running a frame, so the scaler's fields have to take effect as soon as they are
    // set.
    EXPECT_NEAR(cv->scaleFactor(), c.expected, 1e-5f) << c.name;
    // A 100x50 button authored at the reference resolution covers expected-times the pixels.
    GameObject* b = MakeRect(canvas, "B", 10, 10, 100, 50);
    const engine::Rect r = RT(b)->ScreenRect();
    EXPECT_NEAR(r.x, 10 * c.expected, 1e-3f);
    EXPECT_NEAR(r.width, 100 * c.expected, 1e-3f);
    EXPECT_NEAR(r.height, 50 * c.expected, 1e-3f);
    // In its own units the canvas is the screen divided by the factor: 1920 / 1.5 = 1280, which is
    // the reference width again.
    EXPECT_NEAR(RT(canvas)->rect().width, c.width / c.expected, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScalerTest, ::testing::ValuesIn(kScalers));

TEST_F(UiTest, DisabledScalerLeavesPixelsAsTheyAre) {
    Screen::width = 1920;
    Screen::height = 1080;
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // Enabled, this set-up would give 1920 / 1280 = 1.5. Switched off, the scaler leaves the
    // canvas at a factor of 1.
    scaler->SetEnabled(false);
    EXPECT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 1.0f);
}

TEST_F(UiTest, CanvasGroupsCombineUpTheHierarchy) {
    GameObject* outer = MakeRect(canvas, "Outer", 0, 0, 100, 100);
    GameObject* middle = MakeRect(outer, "Middle", 0, 0, 100, 100);
    GameObject* leaf = MakeRect(middle, "Leaf", 0, 0, 10, 10);
    auto* g1 = outer->AddComponent<CanvasGroup>();
    auto* g2 = middle->AddComponent<CanvasGroup>();

    g1->alpha = 0.5f;
    g2->alpha = 0.5f;
    // The leaf has no group of its own, so its alpha is the product of those above it: 0.5 * 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf));
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(leaf));

    g1->interactable = false;
    g1->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(leaf));
    EXPECT_FALSE(CanvasGroup::EffectiveBlocksRaycasts(leaf));
    // The walk passes the middle group, which still allows interaction, and names the outer one
    // that forbids it.
    EXPECT_EQ(CanvasGroup::BlockingInteraction(leaf), g1);

    // A group that ignores its parents cuts the walk: the outer group no longer counts.
    g2->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf));
    EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(leaf));

    // Disabled groups do nothing.
    g2->ignoreParentGroups = false;
    g1->SetEnabled(false);
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
}

TEST_F(UiTest, DrawColorCombinesColourFadeTintAndGroupAlpha) {
    Button* b = MakeControl(canvas, "B", 0, 0, 100, 100);
    Image* img = b->GetComponent<Image>();
    img->color = Color(1, 0.5f, 1, 1);
    b->normalColor = Color(0.5f, 1, 1, 1);
    b->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    img->SetFadeAlpha(0.5f);
    const Color c = img->DrawColor();
    // Each channel is a product. Red is 1 * 0.5 from the tint, green is 0.5 * 1, and alpha is 1 *
    // 1 * 0.5 from the fade * 0.5 from the group = 0.25.
    EXPECT_EQ(c, Color(0.5f, 0.5f, 1, 0.25f));
    b->interactable = false;
    // Only the tint changes, from normalColor to disabledColor; the fade and the group still give
    // 0.25. The expected colour is built from the button's own field, so it holds for any default.
    EXPECT_EQ(img->DrawColor(), Color(1, 0.5f, 1, 1) * b->disabledColor * Color(1, 1, 1, 0.25f));
}

TEST_F(UiTest, CrossFadeAlphaFollowsScaledOrRealTime) {
    Image* scaled = MakeImage(canvas, "Scaled", 0, 0, 10, 10);
    Image* real = MakeImage(canvas, "Real", 0, 0, 10, 10);
    Time::timeScale = 0.5f;
    scaled->CrossFadeAlpha(0.0f, 1.0f, false);
    real->CrossFadeAlpha(0.0f, 1.0f, true);
    // Ten frames of 0.1 are one second of real time but half a second at this time scale. The
    // real-time fade is finished and the scaled one is halfway.
    for (int i = 0; i < 10; ++i) Frame(0.1);
    EXPECT_NEAR(scaled->fadeAlpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(scaled->isFading());
    EXPECT_NEAR(real->fadeAlpha(), 0.0f, 1e-6f);
    EXPECT_FALSE(real->isFading());

    // Disabling stops a fade where it is.
    scaled->SetEnabled(false);
    // A fade that was only paused or still running would have moved on by the time it is read
    // below; this one is gone, and the alpha stays at 0.5.
    for (int i = 0; i < 10; ++i) Frame(0.1);
    scaled->SetEnabled(true);
    EXPECT_NEAR(scaled->fadeAlpha(), 0.5f, 1e-4f);
    EXPECT_FALSE(scaled->isFading());

    // On an inactive object the fade lands at once.
    scaled->gameObject->SetActive(false);
    // Three seconds are asked for, but no frame is run before the check, so the target alpha has
    // to be there when the call returns.
    scaled->CrossFadeAlpha(0.8f, 3.0f, false);
    EXPECT_FLOAT_EQ(scaled->fadeAlpha(), 0.8f);
    // The time scale is global, so it is put back for whatever runs next in the same process.
    Time::timeScale = 1.0f;
}

TEST_F(UiTest, ImageFillAmountStaysWithinZeroAndOne) {
    Image* img = MakeImage(canvas, "Bar", 0, 0, 10, 10);
    img->SetFillAmount(1.7f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->SetFillAmount(-0.2f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
    // A value inside the range is kept as given, so the limits do not disturb ordinary use.
    img->SetFillAmount(0.35f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.35f);
}

}  // namespace
