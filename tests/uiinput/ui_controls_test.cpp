// Sliders, scrollbars, toggles and scroll views: their values, events and pointer handling.
#include <deque>
#include <ostream>

#include "engine/reflect/Register.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "uiinput/UiFixture.h"

using namespace engine;
using namespace uitest;

// What a scene file binds to value changes, taking the control's value as the argument.
class OptionsMenu : public MonoBehaviour {
    LS_OBJECT(OptionsMenu, MonoBehaviour)
public:
    // Starts outside a slider's 0..1 range, so reading 0.25 later shows that the bound call
    // arrived.
    float volume = -1.0f;
    bool music = false;
    int musicCalls = 0;
    void SetVolume(float v) { volume = v; }
    void SetMusic(bool on) {
        music = on;
        ++musicCalls;
    }
};
LS_REGISTER(OptionsMenu)
void OptionsMenu::Reflect(TypeBuilder<OptionsMenu>& t) {
    // DynamicCall looks these two up by name through FindMethod, so its strings have to match the
    // names registered here.
    t.LS_METHOD(SetVolume).LS_METHOD(SetMusic);
}

namespace {

// What an event list delivered, as text: "" for no value, else the value.
struct Recorder {
    std::vector<std::string> seen;
    void Attach(EventList& list) {
        // The listener captures this, so a Recorder has to stay at the same address for as long as
        // the event can fire. Copying or moving one after Attach would leave the list writing to
        // the old object.
        list.AddListener([this](const Variant& v) { seen.push_back(VariantText(v)); });
    }
};

struct ClampCase {
    float minValue, maxValue;
    bool wholeNumbers;
    float input, expected;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter when a case
// fails, as in "2.5 in 0..10 whole".
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.input << " in " << c.minValue << ".." << c.maxValue << (c.wholeNumbers ? " whole" : "");
}

const ClampCase kClamps[] = {
    {0, 1, false, 0.25f, 0.25f},  {0, 1, false, -3, 0},      {0, 1, false, 7, 1},
    {0, 10, true, 3.4f, 3},       {0, 10, true, 3.6f, 4},    {0, 10, true, 2.5f, 2},  // halves go to even
    {0, 10, true, 11.2f, 10},     {-5, 5, false, -7, -5},    {10, 20, true, 14.5f, 14},
};

class SliderClampTest : public UiTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClampTest, ValueIsClampedAndRounded) {
    const ClampCase& c = GetParam();
    auto* s = MakeControl<Slider>(canvas, "S", 0, 0, 100, 20);
    // The limits and the rounding flag go in before the value. A new slider runs 0..1, so setting
    // 14.5 first would clamp it to 1, and the 10..20 case could then no longer read 14.
    s->minValue = c.minValue;
    s->maxValue = c.maxValue;
    s->wholeNumbers = c.wholeNumbers;
    s->SetValue(c.input);
    EXPECT_FLOAT_EQ(s->value(), c.expected) << c.input;
}

INSTANTIATE_TEST_SUITE_P(Table, SliderClampTest, ::testing::ValuesIn(kClamps));

TEST_F(UiTest, SliderEventsFireOnceForEachRealChange) {
    auto* s = MakeControl<Slider>(canvas, "S", 0, 0, 100, 20);
    Recorder r;
    r.Attach(s->onValueChanged);
    s->SetValue(0.5f);
    s->SetValue(0.5f);                // no change
    s->SetValue(2.0f);                // clamped to 1
    s->SetValue(3.0f);                // still 1
    // Moves the value to 0.2 without an event. The next call asks for 0.75 of the way along 0..1,
    // which is 0.75, a real change, so it adds the third and last entry.
    s->SetValueWithoutNotify(0.2f);
    s->SetNormalizedValue(0.75f);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"0.5", "1", "0.75"}));
    EXPECT_FLOAT_EQ(s->value(), 0.75f);
    // Narrowing the range keeps reading within it.
    s->maxValue = 0.6f;
    // No SetValue follows the new limit, so the read itself has to respect it: the value last set
    // was 0.75, and it now reads as 0.6.
    EXPECT_FLOAT_EQ(s->value(), 0.6f);
}

// Builds by hand the binding a scene file would hold: the object, the component type on it, and
// the method found by name. The menu must outlive the control's event, because the call points at
// its object.
EventCall DynamicCall(OptionsMenu* menu, const char* method) {
    EventCall call;
    call.target = menu->gameObject;
    call.component = &OptionsMenu::StaticType();
    call.method = OptionsMenu::StaticType().FindMethod(method);
    call.dynamic = true;
    call.arg = 123;  // ignored: the call takes the event's own value
    return call;
}

TEST_F(UiTest, BoundCallsReceiveTheNewValue) {
    auto* menu = (new GameObject("Options"))->AddComponent<OptionsMenu>();
    auto* slider = MakeControl<Slider>(canvas, "Volume", 0, 0, 100, 20);
    auto* toggle = MakeControl<Toggle>(canvas, "Music", 200, 0, 40, 40);
    slider->onValueChanged.calls.push_back(DynamicCall(menu, "SetVolume"));
    toggle->onValueChanged.calls.push_back(DynamicCall(menu, "SetMusic"));
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(menu->volume, 0.25f);
    // The toggle starts on, so the first click delivers false and the second true. Since music is
    // false before any call as well, it is the count of 2 that proves the first delivery.
    EXPECT_TRUE(EventSystem::Click(toggle));
    EXPECT_FALSE(menu->music);
    EXPECT_TRUE(EventSystem::Click(toggle));
    EXPECT_TRUE(menu->music);
    EXPECT_EQ(menu->musicCalls, 2);
}

// The fill and handle have no size of their own here, so the slider places them through their
// anchors, as fractions of their parent areas. Value 1 in 0..4 is 0.25: the fill ends there and
// the handle has both horizontal anchors there.
TEST_F(UiTest, SliderMovesItsFillAndHandle) {
    auto* s = MakeControl<Slider>(canvas, "S", 0, 0, 200, 20);
    GameObject* fillArea = MakeRect(s->gameObject, "Fill Area", 0, 0, 200, 20);
    GameObject* fill = MakeRect(fillArea, "Fill", 0, 0, 0, 0);
    GameObject* handleArea = MakeRect(s->gameObject, "Handle Area", 0, 0, 200, 20);
    GameObject* handle = MakeRect(handleArea, "Handle", 0, 0, 0, 0);
    s->fillRect = RT(fill);
    s->handleRect = RT(handle);
    s->minValue = 0;
    s->maxValue = 4;
    s->SetValue(1);
    EXPECT_EQ(RT(fill)->anchorMax, Vector2(0.25f, 1));
    EXPECT_EQ(RT(handle)->anchorMin, Vector2(0.25f, 0));
    EXPECT_EQ(RT(handle)->anchorMax, Vector2(0.25f, 1));
    s->direction = Slider::Direction::RightToLeft;
    // Setting the value after the direction makes the slider place its parts the new way round. 3
    // of 4 is 0.75 measured from the right edge, so the fill runs from 1 - 0.75 = 0.25 to 1.
    s->SetValue(3);
    EXPECT_EQ(RT(fill)->anchorMin, Vector2(0.25f, 0));
    EXPECT_EQ(RT(fill)->anchorMax, Vector2(1, 1));
    // A filled image shows the value as its fill instead.
    Image* img = fill->AddComponent<Image>();
    // Has to be set before the next SetValue, which then writes 2 / 4 = 0.5 into the fill amount.
    img->imageType = Image::Type::Filled;
    s->SetValue(2);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);
}

TEST_F(UiTest, SliderFollowsPressAndDrag) {
    auto* s = MakeControl<Slider>(canvas, "Volume", 100, 100, 200, 20);
    Recorder r;
    r.Attach(s->onValueChanged);
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    // There is no handle area, so the position is measured along the slider's own rectangle, x 100
    // to 300: (150 - 100) / 200 = 0.25, times 10 is 2.5. The move to 250 gives 7.5, which rounds
    // to the even 8.
    EventSystem::PointerDown({150, 110});  // a quarter along
    EXPECT_FLOAT_EQ(s->value(), 2);        // 2.5 rounds to even
    EventSystem::PointerMove({250, 110});  // no threshold for sliders
    EXPECT_FLOAT_EQ(s->value(), 8);
    EventSystem::PointerMove({500, 300});  // beyond the end and off the slider: still dragging
    EXPECT_FLOAT_EQ(s->value(), 10);
    EventSystem::PointerUp({500, 300});
    // This is the slider's left end, so a drag still in progress would set 0 and add a fourth
    // event.
    EventSystem::PointerMove({100, 110});  // released: moving does nothing
    EXPECT_FLOAT_EQ(s->value(), 10);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"2", "8", "10"}));

    s->direction = Slider::Direction::TopToBottom;
    // The slider is turned upright to suit the new direction and now covers y 100 to 300. A press
    // at 250 is 0.75 from the bottom, so 0.25 from the top, and 2.5 again rounds to 2.
    RT(s)->sizeDelta = {20, 200};
    EventSystem::PointerDown({110, 250});  // three quarters up = one quarter down
    EXPECT_FLOAT_EQ(s->value(), 2);
    EventSystem::PointerUp({110, 250});

    s->interactable = false;
    // If the press were accepted it would read 0.9 from the top and set 9, so a value still at 2
    // shows that it was refused.
    EventSystem::PointerDown({110, 120});
    EXPECT_FLOAT_EQ(s->value(), 2);
}

TEST_F(UiTest, GrabbingTheSliderHandleKeepsTheValue) {
    auto* s = MakeControl<Slider>(canvas, "S", 0, 0, 200, 20);
    GameObject* area = MakeRect(s->gameObject, "Handle Area", 0, 0, 200, 20);
    GameObject* handle = MakeRect(area, "Handle", 0, 0, 0, 0);
    // With both horizontal anchors on one point, the 20 is the handle's full width. At value 0.5
    // its centre is at x 100, so it covers 90 to 110 and the press at 105 lands on it.
    RT(handle)->sizeDelta = {20, 0};
    RT(handle)->pivot = {0.5f, 0.5f};
    handle->AddComponent<Image>();
    s->handleRect = RT(handle);
    s->SetValue(0.5f);
    EventSystem::PointerDown({105, 10});  // on the handle, right of its centre
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
    // The drag keeps the 5 px between the grab point and the handle's centre: 125 - 5 = 120, and
    // 120 / 200 = 0.6. Without that offset the handle would jump when grabbed and this move would
    // give 0.625.
    EventSystem::PointerMove({125, 10});
    EXPECT_FLOAT_EQ(s->value(), 0.6f);
}

TEST_F(UiTest, ScrollbarStepsAndDrag) {
    auto* bar = MakeControl<Scrollbar>(canvas, "Bar", 0, 0, 20, 300);
    GameObject* area = MakeRect(bar->gameObject, "Sliding Area", 0, 0, 20, 300);
    GameObject* handle = MakeRect(area, "Handle", 0, 0, 0, 0);
    bar->handleRect = RT(handle);
    bar->direction = Scrollbar::Direction::BottomToTop;
    // A handle of size 0.25 leaves 0.75 of the track free. Value 0.5 puts its lower edge at 0.5 *
    // 0.75 = 0.375 and its upper edge at 0.375 + 0.25 = 0.625.
    bar->SetSize(0.25f);
    bar->SetValue(0.5f);
    EXPECT_EQ(RT(handle)->anchorMin, Vector2(0, 0.375f));
    EXPECT_EQ(RT(handle)->anchorMax, Vector2(1, 0.625f));
    bar->SetSize(4.0f);
    EXPECT_EQ(bar->size(), 1.0f);
    // Undoes the clamped size above, since the pixel positions below count on a handle of a
    // quarter of 300, which is 75 px.
    bar->SetSize(0.25f);

    Recorder r;
    r.Attach(bar->onValueChanged);
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.3 snaps to 0.25.
    bar->numberOfSteps = 5;
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    // Pressing beside the handle centres it there: the track's free run is 225 px.
    EventSystem::PointerDown({10, 37.5f + 225.0f});
    // Half the handle is 37.5 px, so the press at 262.5 gives (262.5 - 37.5) / 225 = 1. The move
    // to 150 gives 112.5 / 225 = 0.5.
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    EventSystem::PointerMove({10, 37.5f + 225.0f * 0.5f});
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    // Releases at the bottom of the track, away from the last drag position. The three recorded
    // events show that a release does not move the bar.
    EventSystem::PointerUp({10, 0});
    EXPECT_EQ(r.seen, (std::vector<std::string>{"0.25", "1", "0.5"}));
}

// --- toggles ---

class ToggleTest : public UiTest {
protected:
    // Builds a toggle in its own 100 px column, so the 80 px boxes never overlap and a click
    // reaches just one. The index in toggles is also the index of its Recorder.
    Toggle* Add(const std::string& name, bool on, ToggleGroup* group) {
        GameObject* go = MakeRect(canvas, name, 100 * float(toggles.size()), 0, 80, 80);
        go->SetActive(false);  // set the fields first, as a scene file does
        go->AddComponent<Image>();
        auto* t = go->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(on);
        t->group = group;
        Image* check = MakeImage(go, "Checkmark", 10, 10, 60, 60);
        // The checkmark lies on top of the toggle's own image. Without this it would be the
        // graphic that takes the pointer in that area.
        check->raycastTarget = false;
        t->graphic = check;
        // Activation is the point where the toggle takes its place in the group and can turn
        // others off. Its own Recorder is attached afterwards, so it misses this toggle's
        // activation, while the recorders of earlier toggles see theirs being switched off.
        go->SetActive(true);
        toggles.push_back(t);
        Recorder* r = &recorders.emplace_back();
        r->Attach(t->onValueChanged);
        return t;
    }
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (Toggle* t : toggles) out.push_back(t->isOn());
        return out;
    }
    ToggleGroup* MakeGroup(bool allowSwitchOff) {
        auto* g = MakeRect(canvas, "Group", 0, 0, 1, 1)->AddComponent<ToggleGroup>();
        g->allowSwitchOff = allowSwitchOff;
        return g;
    }
    std::vector<Toggle*> toggles;
    // A deque, because emplace_back leaves the existing elements where they are. The listeners
    // hold pointers to these recorders, and a growing vector would move them.
    std::deque<Recorder> recorders;
};

TEST_F(ToggleTest, ClickFlipsAndShowsTheCheckmark) {
    Toggle* t = Add("Sound", true, nullptr);
    Image* check = t->graphic.get()->gameObject->GetComponent<Image>();
    EXPECT_EQ(check->fadeAlpha(), 1.0f);
    EXPECT_TRUE(EventSystem::Click(t));
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(check->fadeAlpha(), 0.0f);
    EXPECT_TRUE(EventSystem::Click(t));
    EXPECT_EQ(recorders[0].seen, (std::vector<std::string>{"false", "true"}));
    t->interactable = false;
    // The refused click is reported by the return value, and the toggle stays on from the second
    // click.
    EXPECT_FALSE(EventSystem::Click(t));
    EXPECT_TRUE(t->isOn());
}

TEST_F(ToggleTest, GroupKeepsOneOn) {
    ToggleGroup* g = MakeGroup(false);
    // All three start on in the file: each one enabled turns the earlier ones off.
    Add("Easy", true, g);
    Add("Normal", true, g);
    Add("Hard", true, g);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));

    EXPECT_TRUE(EventSystem::Click(toggles[0]));
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    // Easy went off when Normal was enabled and came on with the click. Normal went off when Hard
    // was enabled, and Hard went off when Easy was clicked, so each of those two saw a single
    // false.
    EXPECT_EQ(recorders[0].seen, (std::vector<std::string>{"false", "true"}));
    EXPECT_EQ(recorders[1].seen, std::vector<std::string>{"false"});
    EXPECT_EQ(recorders[2].seen, std::vector<std::string>{"false"});

    // Clicking the one that is on leaves it on, and says nothing.
    const std::size_t before = recorders[0].seen.size();
    // The click still counts as delivered, so it returns true even though the group keeps the
    // toggle on.
    EXPECT_TRUE(EventSystem::Click(toggles[0]));
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(recorders[0].seen.size(), before);
    EXPECT_TRUE(g->AnyTogglesOn());
    EXPECT_EQ(g->ActiveToggles(), std::vector<Toggle*>{toggles[0]});

    toggles[1]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // This clears the group even though it does not allow switching off by click. The last check
    // makes sure the setting itself is left as it was.
    g->SetAllTogglesOff();
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(g->allowSwitchOff);
}

TEST_F(ToggleTest, GroupMayAllowAllOff) {
    ToggleGroup* g = MakeGroup(true);
    Add("A", true, g);
    Add("B", false, g);
    EXPECT_TRUE(EventSystem::Click(toggles[0]));
    EXPECT_EQ(States(), (std::vector<bool>{false, false}));
}

TEST_F(ToggleTest, StartMakesTheGroupValid) {
    ToggleGroup* g = MakeGroup(false);
    Add("A", false, g);
    Add("B", false, g);
    // Enabling toggles that are off does not pick one; the group waits for its Start, which turns
    // on the first and notifies its listeners.
    EXPECT_EQ(States(), (std::vector<bool>{false, false}));
    Frame();  // the group's Start
    EXPECT_EQ(States(), (std::vector<bool>{true, false}));
    EXPECT_EQ(recorders[0].seen, std::vector<std::string>{"true"});
}

TEST_F(ToggleTest, LeavingTheGroupFreesTheToggle) {
    ToggleGroup* g = MakeGroup(false);
    Add("A", true, g);
    Add("B", false, g);
    toggles[0]->SetGroup(nullptr);
    EXPECT_EQ(g->toggles().size(), 1u);
    // While in the group, A as the only one on could not be clicked off. Outside it, nothing holds
    // A on.
    toggles[0]->SetIsOn(false);
    EXPECT_FALSE(toggles[0]->isOn());
    // Deactivating a toggle takes it out of the group's list, just as SetGroup(nullptr) does.
    toggles[1]->gameObject->SetActive(false);
    EXPECT_TRUE(g->toggles().empty());
}

// --- scroll views ---

TEST_F(UiTest, ScrollViewDragsContentWithinBoundsAndCancelsTheButtonPress) {
    // A 200x200 view at (100,100) over a 200x600 list whose top starts at the view's top.
    GameObject* view = MakeRect(canvas, "Scroll View", 100, 100, 200, 200);
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    view->AddComponent<RectMask2D>();
    // The content's lower edge is 400 below the view's, so its top is at -400 + 600 = 200, level
    // with the view's top. The y position can run from -400 (normalized 1, the top) to 0
    // (normalized 0, the bottom).
    GameObject* content = MakeRect(view, "Content", 0, -400, 200, 600);
    scroll->content = RT(content);
    scroll->horizontal = false;
    Button* item = MakeControl(content, "Item", 0, 500, 200, 100);  // visible at the top
    int clicks = 0;
    item->onClick.AddListener([&] { ++clicks; });
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);

    // A tap on the item is a click.
    EXPECT_TRUE(EventSystem::Click(item));
    EXPECT_EQ(clicks, 1);

    // Dragging up past the threshold moves the content and cancels the press.
    EventSystem::PointerDown({200, 250}, 0);
    EventSystem::PointerMove({205, 255}, 0);  // under the threshold: nothing yet
    EXPECT_EQ(RT(content)->anchoredPosition, Vector2(0, -400));
    // The travel counts from the press at y 250, including the part under the threshold: 350 - 250
    // = 100, so -400 becomes -300. The 30 px sideways are dropped because horizontal is off.
    EventSystem::PointerMove({230, 350}, 0);
    EXPECT_EQ(RT(content)->anchoredPosition, Vector2(0, -300)) << "only vertical, by the pointer's travel";
    EXPECT_FALSE(item->isPointerDown());
    EventSystem::PointerMove({230, 5000}, 0);  // far beyond the end: clamped
    EXPECT_EQ(RT(content)->anchoredPosition, Vector2(0, 0));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
    // The press was cancelled when the drag began, so this release leaves the click count at 1.
    EventSystem::PointerUp({230, 5000}, 0);
    EXPECT_EQ(clicks, 1);

    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(RT(content)->anchoredPosition, Vector2(0, -200));
}

TEST_F(UiTest, ScrollbarAndScrollViewDriveEachOther) {
    GameObject* view = MakeRect(canvas, "View", 0, 0, 200, 200);
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = MakeRect(view, "Content", 0, -600, 200, 800);
    scroll->content = RT(content);
    auto* bar = MakeControl<Scrollbar>(canvas, "Bar", 200, 0, 20, 200);
    bar->direction = Scrollbar::Direction::BottomToTop;
    scroll->verticalScrollbar = bar;
    // The frame brings the bar in line with the content: its size is the visible share, 200 / 800
    // = 0.25, and its value is 1 because the list starts at the top.
    Frame();
    EXPECT_FLOAT_EQ(bar->size(), 0.25f);
    EXPECT_NEAR(bar->value(), 1.0f, 1e-5f);

    bar->SetValue(0.0f);  // the player moves the bar
    Frame();
    EXPECT_EQ(RT(content)->anchoredPosition, Vector2(0, 0));

    // Until the next frame the bar still says 0 while the content is halfway. The content's change
    // has to win here: if the bar's old value were applied instead, the content would return to 0
    // and not stay at -600 * 0.5 = -300.
    scroll->SetVerticalNormalizedPosition(0.5f);  // code moves the content
    Frame();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-5f);
    EXPECT_EQ(RT(content)->anchoredPosition, Vector2(0, -300));
}

}  // namespace
