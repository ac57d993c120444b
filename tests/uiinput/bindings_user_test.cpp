// The player's own bindings: written over the shipped ones in the data directory, read back at
// the next start, refused as a whole (kept aside, logged with file and line) when damaged,
// reset to the shipped ones; and the settings' list that rebinds a row with the next key.
#include <filesystem>
#include <fstream>

#include "engine/input/Bindings.h"
#include "engine/ui/BindingsList.h"
#include "engine/input/Gamepad.h"
#include "engine/platform/Files.h"
#include "engine/scene/Assets.h"
#include "platform/TempDir.h"
#include "uiinput/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// Gives the row's position in the live table, the number Rebind takes. A rebind changes a row's
// source in place, so an index taken once stays good across later rebinds in the same test. When
// nothing matches it records a failure without stopping the test and returns the table's size,
// which Rebind refuses as no binding.
std::size_t IndexOf(std::string_view button, Binding::From from) {
    const auto& all = Bindings::table().bindings;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].button == button && all[i].from == from) return i;
    ADD_FAILURE() << "no binding for " << button;
    return all.size();
}

// Only the source half of a binding is filled in. Rebind takes just that half: the row keeps its
// own control, as the tests show when K fires Reload although no button is named here.
Binding KeySource(KeyCode k) {
    Binding b;
    b.from = Binding::From::Key;
    b.key = k;
    return b;
}

// A key pressed for one frame: is the control down in that frame?
bool Presses(KeyCode key, const char* control) {
    // The key state must be set before Frame(), which turns it into this frame's press.
    // GetButtonDown is true for the frame of the press alone, so it is read before the second
    // Frame().
    Input::SetKey(key, true);
    Frame();
    const bool down = TouchControls::GetButtonDown(control);
    // The key is let go and a frame run, so that a following call starts from a released key and
    // sees a fresh press instead of one still held.
    Input::SetKey(key, false);
    Frame();
    return down;
}

// Compares row by row and in order, so a table with the same rows in another order counts as
// different.
void ExpectSameTable(const BindingTable& a, const BindingTable& b) {
    EXPECT_EQ(a.stickDeadZone, b.stickDeadZone);
    // A fatal check: it leaves this function when the sizes differ, which keeps the loop below
    // from reading past the end of the shorter table.
    ASSERT_EQ(a.bindings.size(), b.bindings.size());
    for (std::size_t i = 0; i < a.bindings.size(); ++i) {
        const Binding &x = a.bindings[i], &y = b.bindings[i];
        // Rows are numbered from 1 here, as in the parser's own messages ("binding 1"), so index 0
        // is reported as binding 1.
        SCOPED_TRACE("binding " + std::to_string(i + 1) + " (" + Bindings::SourceName(x) + ")");
        EXPECT_EQ(int(x.from), int(y.from));
        EXPECT_EQ(x.key, y.key);
        EXPECT_EQ(x.padButton, y.padButton);
        EXPECT_EQ(x.padAxis, y.padAxis);
        EXPECT_EQ(x.button, y.button);
        EXPECT_EQ(x.axis, y.axis);
        // Numbers are compared exactly, with no tolerance: a written table must carry enough
        // digits to read back as the very same values.
        EXPECT_EQ(x.value, y.value);
        EXPECT_EQ(x.scale, y.scale);
        EXPECT_EQ(x.threshold, y.threshold);
    }
}

// Runs the live bindings against a player's file inside a temporary directory. Each test starts
// from the shipped table with no such file yet, so its presence afterwards tells whether something
// was written.
class BindingsUserTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Assets::SetRoot("");
        // The player's file must be named before Load, because Load reads it over the shipped one.
        // A failed load is fatal here, and gtest then skips the test body.
        Bindings::SetUserFile(user);
        ASSERT_TRUE(Bindings::Load());
    }
    void TearDown() override {
        // The file path and the table are static and outlive the fixture. Both are cleared so that
        // the next test does not read or write this test's file.
        Bindings::SetUserFile("");
        Bindings::Use({});
        UiTest::TearDown();
    }
    // The game starting again: the devices let go, the files read anew.
    void Restart() {
        // The table in memory is emptied first, so whatever is bound afterwards can only have come
        // from the files. The path of the player's file stays set. Load's result is not checked;
        // the tests judge by the table, the log and the directory.
        Bindings::Use({});
        Input::Reset();
        TouchControls::Reset();
        Bindings::Load();
    }

    TempDir dir;
    // Must stay below dir: members are initialised in the order they are declared, and the path is
    // made from dir.
    const std::string user = dir.File("bindings.json");
};

// Needs no fixture, since Parse and Write work on the text and table handed to them and not on the
// live one. The errors list is shared by all the parses and therefore checked after each.
TEST(BindingsText, WrittenTablesReadBackTheSame) {
    std::vector<std::string> errors;
    const BindingTable shipped = Bindings::Parse(*Files::ReadAll(Assets::Path(Bindings::kFile)), "shipped", errors);
    ASSERT_TRUE(errors.empty());
    // Guards against an empty result, for which the round trip below would pass without comparing
    // a single row.
    ASSERT_GT(shipped.bindings.size(), 50u);
    // Every kind of source and every optional field, away from its default.
    const BindingTable odd = Bindings::Parse(R"({"stickDeadZone": 0.3, "bindings": [
        {"key": "Mouse2", "axis": "Joystick Move X", "value": -0.25},
        {"mouse": "Wheel", "axis": "Zoom Axis", "scale": -2.5},
        {"mouse": "WheelDown", "button": "Zoom Out"},
        {"pad": "LeftTrigger", "button": "Zoom", "threshold": 0.8},
        {"pad": "RightStickY", "axis": "Look \"Up\"", "scale": 0.5},
        {"pad": "DpadLeft", "axis": "Xbox Dpad X", "value": -1}]})", "odd", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (const BindingTable* t : {&shipped, &odd}) {
        // Goes from table to text and back to a table. The axis name Look "Up" contains quotes, so
        // it survives only if Write escapes them.
        const BindingTable back = Bindings::Parse(Bindings::Write(*t), "written", errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        ExpectSameTable(back, *t);
    }
}

// Follows one rebind through memory, disk and a restart, then takes it back the same way.
TEST_F(BindingsUserTest, ARebindIsUsedAtOnceWrittenAndReadAgainAtTheNextStart) {
    ASSERT_TRUE(Presses(KeyCode::R, "Reload"));
    std::string error;
    ASSERT_TRUE(Bindings::Rebind(IndexOf("Reload", Binding::From::Key), KeySource(KeyCode::K), error)) << error;
    EXPECT_TRUE(Presses(KeyCode::K, "Reload"));
    EXPECT_FALSE(Presses(KeyCode::R, "Reload"));
    ASSERT_TRUE(std::filesystem::exists(user));

    // Until here K could have worked from memory alone; after the restart it has to come from the
    // written file.
    Restart();
    EXPECT_TRUE(Presses(KeyCode::K, "Reload")) << "read over the shipped file";
    EXPECT_FALSE(Presses(KeyCode::R, "Reload"));
    EXPECT_TRUE(Presses(KeyCode::Space, "Jump")) << "the rest as shipped";
    // The player's file replaces the shipped rows and does not add to them, so both tables have
    // the same length.
    EXPECT_EQ(Bindings::shipped().bindings.size(), Bindings::table().bindings.size());

    // Reset works at once on the live table and also deletes the player's file. The restart
    // further down shows that nothing on disk brings K back.
    EXPECT_TRUE(Bindings::ResetToShipped());
    EXPECT_FALSE(std::filesystem::exists(user));
    EXPECT_TRUE(Presses(KeyCode::R, "Reload"));
    EXPECT_FALSE(Presses(KeyCode::K, "Reload"));
    Restart();
    EXPECT_TRUE(Presses(KeyCode::R, "Reload"));
}

TEST_F(BindingsUserTest, AKeyAlreadyInUseIsSwappedSoNoKeyDoesTwoThings) {
    const std::size_t reload = IndexOf("Reload", Binding::From::Key);
    const std::size_t jump = IndexOf("Jump", Binding::From::Key);
    std::string error;
    std::size_t swapped = 0;
    // Reload starts on R and Jump on Space. Giving Space to Reload hands R to Jump, and the last
    // argument receives the index of the row that was swapped.
    ASSERT_TRUE(Bindings::Rebind(reload, KeySource(KeyCode::Space), error, &swapped)) << error;
    EXPECT_EQ(swapped, jump);
    EXPECT_TRUE(Presses(KeyCode::Space, "Reload"));
    EXPECT_FALSE(Presses(KeyCode::Space, "Jump"));
    EXPECT_TRUE(Presses(KeyCode::R, "Jump")) << "Jump took the key Reload gave up";

    // A key nobody else has: no swap.
    ASSERT_TRUE(Bindings::Rebind(reload, KeySource(KeyCode::K), error, &swapped)) << error;
    // The table's size stands for "no row swapped". The variable still held Jump's index from the
    // first call, so Rebind has to write it in this case too.
    EXPECT_EQ(swapped, Bindings::table().bindings.size());
    EXPECT_TRUE(Presses(KeyCode::R, "Jump"));
    // Reload moved on to K and Jump kept R, so Space now feeds neither of them.
    EXPECT_FALSE(Presses(KeyCode::Space, "Reload"));
}

TEST_F(BindingsUserTest, KeysPressedUnderACaptureGoToItAloneUntilLetGo) {
    // R goes down a frame before the capture starts. Ownership is settled at the press, which is
    // why R stays with the game throughout.
    Input::SetKey(KeyCode::R, true);
    Frame();
    Input::BeginKeyCapture();
    Input::SetKey(KeyCode::Escape, true);
    Input::SetKey(KeyCode::Space, true);
    Frame();
    // Two keys go down in the same frame and the capture reports one of them, yet both are
    // withheld from the game.
    EXPECT_EQ(Input::CapturedKeyDown(), KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "no back key for the menus";
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(TouchControls::GetButton("Jump")) << "no binding fed";
    EXPECT_TRUE(Input::GetKey(KeyCode::R)) << "held before the capture: still the game's";
    EXPECT_TRUE(TouchControls::GetButton("Reload"));

    // Ending the capture affects new presses only. Escape and Space were pressed under it and stay
    // hidden until each is released.
    Input::EndKeyCapture();
    Input::SetKey(KeyCode::Escape, false);
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape)) << "its release belongs to the capture too";
    // The key still counts as captured during the frame of its release, so code that sees the
    // release can tell it is not the game's. One frame later the mark is gone.
    EXPECT_TRUE(Input::KeyCaptured(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "still held since the capture";
    Frame();
    EXPECT_FALSE(Input::KeyCaptured(KeyCode::Escape));
    Input::SetKey(KeyCode::Space, false);
    Frame();
    EXPECT_FALSE(TouchControls::GetButtonUp("Jump"));
    // Space was released a frame ago; this further frame lets its capture run out, so the press
    // below counts as new.
    Frame();
    EXPECT_TRUE(Presses(KeyCode::Space, "Jump")) << "a new press is the game's again";
    Input::SetKey(KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Input::SetKey(KeyCode::Escape, false);
    Frame();
    Input::SetKey(KeyCode::R, false);
}

// Every case goes through a full restart and must end the same way: one log entry with the place,
// the file renamed, the shipped table in use.
TEST_F(BindingsUserTest, ADamagedUserFileIsLoggedKeptAsideAndTheShippedBindingsAreUsed) {
    const struct {
        const char* what;
        const char* text;
        const char* error;  // what the log says, after the file's path
    } cases[] = {
        {"unknown key name", "{\n  \"bindings\": [\n    {\"key\": \"Kay\", \"button\": \"Reload\"}\n  ]\n}\n",
         ":3: field \"key\" of binding 1: \"Kay\" is not a key name"},
        {"unknown field", "{\n  \"bindings\": [\n    {\"key\": \"K\", \"buton\": \"Reload\"}\n  ]\n}\n",
         ":3: field \"buton\" of binding 1: unknown field"},
        {"cut short", "{\n  \"bindings\": [\n    {\"key\": \"K\", \"button\": \"Reload\"}\n", ":4:"},
        {"no object", "[1, 2]\n", ":1: expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file kept aside by the previous case, so that exactly one name is expected
        // below.
        dir.Clear();
        // The stream is a temporary and closes at the end of this statement, so the text is in the
        // file before Restart reads it.
        std::ofstream(user) << c.text;
        // Without this a message left by an earlier case could satisfy the checks below.
        Log::ClearRing();
        Restart();
        // The expected text is the path directly followed by the line number. In the case that is
        // cut short three whole lines are there and the text ends at the start of the fourth,
        // hence ":4:".
        EXPECT_TRUE(Log::Contains(user + c.error)) << "the log names file, line and field";
        EXPECT_TRUE(Log::Contains("the shipped bindings are used"));
        EXPECT_FALSE(std::filesystem::exists(user));
        const std::vector<std::string> names = dir.Names();
        ASSERT_EQ(names.size(), 1u);
        // rfind with position 0 tests for a prefix; what follows the prefix in the name is left
        // open.
        EXPECT_EQ(names[0].rfind("bindings.json.damaged-", 0), 0u) << names[0];
        std::ifstream kept(dir.File(names[0]));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text) << "kept as it was";
        EXPECT_TRUE(Presses(KeyCode::R, "Reload"));
        // The file that is cut short holds a valid row for K, and even that row must not be taken
        // over.
        EXPECT_FALSE(Presses(KeyCode::K, "Reload")) << "not even the good part of the file";
    }
}

TEST_F(BindingsUserTest, RebindsThatCannotBeAreRefusedAndChangeNothing) {
    const std::size_t reload = IndexOf("Reload", Binding::From::Key);
    const std::size_t padJump = IndexOf("Jump", Binding::From::PadButton);
    // IndexOf needs a button name, so this row is looked for by its source alone.
    std::size_t mouseX = 0;
    while (Bindings::table().bindings[mouseX].from != Binding::From::MouseX) ++mouseX;
    Binding pad;
    pad.from = Binding::From::PadButton;
    pad.padButton = GamepadButton::Y;
    const struct {
        const char* what;
        std::size_t index;
        Binding source;
        const char* error;
    } cases[] = {
        {"past the end", Bindings::table().bindings.size(), KeySource(KeyCode::K), "no binding"},
        {"a pad button for a key", reload, pad, "takes a key or mouse button"},
        {"a key for a pad button", padJump, KeySource(KeyCode::K), "takes a controller button"},
        {"mouse movement", mouseX, KeySource(KeyCode::K), "takes no other source"},
        {"no key", reload, KeySource(KeyCode::None), "no key given"},
    };
    // Write covers every field of every row, so comparing the text before and after shows any
    // change to the table.
    const std::string before = Bindings::Write(Bindings::table());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Bindings::Rebind(c.index, c.source, error));
        // Only a part of the message is matched, so the wording around it may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(Bindings::Write(Bindings::table()), before);
        EXPECT_FALSE(std::filesystem::exists(user));
    }
    // A full disk: the player's file cannot be written, so the rebind does not happen either.
    Files::SetFaultHook([](Files::Op op, const std::string&) { return op == Files::Op::Write ? 28 : 0; });
    {
        std::string error;
        EXPECT_FALSE(Bindings::Rebind(reload, KeySource(KeyCode::K), error));
        EXPECT_FALSE(error.empty());
    }
    // Cleared before anything else is checked, because the accepted rebind at the end has to write
    // the file.
    Files::SetFaultHook({});
    EXPECT_EQ(Bindings::Write(Bindings::table()), before);
    EXPECT_TRUE(Presses(KeyCode::R, "Reload"));
    EXPECT_FALSE(std::filesystem::exists(user));

    // A pad row takes a pad button.
    std::string error;
    // The same pad source was refused above for a key row. What decides is the kind of the row,
    // not the source by itself.
    ASSERT_TRUE(Bindings::Rebind(padJump, pad, error)) << error;
    EXPECT_EQ(Bindings::SourceName(Bindings::table().bindings[padJump]), "Pad Y");
}

// The settings' list: a page of rows, a press waits for the next key.
class BindingsListTest : public BindingsUserTest {
protected:
    // The base fixture has to run first: it loads the bindings the list shows.
    void SetUp() override {
        BindingsUserTest::SetUp();
        GameObject* panel = MakeRect(canvas, "Bindings", 0, 0, 600, 400);
        prompt = MakeRect(panel, "Prompt", 0, 0, 600, 30)->AddComponent<Text>();
        page = MakeRect(panel, "Page", 0, 40, 100, 30)->AddComponent<Text>();
        list = panel->AddComponent<BindingsList>();
        // Three rows make one page, placed from the top down at y 300, 260 and 220. Their names
        // count from 1, as Cell and RowOf expect.
        for (int i = 0; i < 3; ++i) {
            GameObject* row = MakeRect(panel, "Row " + std::to_string(i + 1), 0, 300 - 40 * i, 600, 36);
            MakeRect(row, "Action", 0, 0, 300, 36)->AddComponent<Text>();
            MakeRect(row, "Source", 300, 0, 300, 36)->AddComponent<Text>();
            list->rows.push_back(Ref<GameObject>(row));
        }
        list->pageText = Ref<Text>(page);
        list->prompt = Ref<Text>(prompt);
        // Rows and texts are attached by now, so this frame lets the list fill them before a test
        // reads a cell.
        Frame();
    }
    std::string Cell(int row, const char* column) {
        return GameObject::Find("Bindings/Row " + std::to_string(row) + "/" + column)->GetComponent<Text>()->text;
    }
    // Pages forward until the row showing `action`; its number on that page.
    int RowOf(const std::string& action) {
        // Starts with the page now showing and leaves the list on the page where the row was
        // found, so the returned number is good until the page turns. Inactive rows are skipped,
        // and the limit on turns ends the search for an action that is not listed.
        for (int turn = 0; turn < 40; ++turn) {
            for (int r = 1; r <= 3; ++r)
                if (GameObject::Find("Bindings/Row " + std::to_string(r))->activeSelf() && Cell(r, "Action") == action)
                    return r;
            list->NextPage();
        }
        ADD_FAILURE() << action << " is on no page";
        return 1;
    }

    BindingsList* list = nullptr;
    Text* prompt = nullptr;
    Text* page = nullptr;
};

TEST_F(BindingsListTest, APressedRowTakesTheNextKeyAndEscapeCancels) {
    const std::vector<std::size_t> listed = BindingsList::Listed();
    EXPECT_EQ(Cell(1, "Action"), BindingsList::ActionName(listed[0]));
    // Adding 2 before dividing by 3 rounds up: 6 bindings give 2 pages, 7 give 3.
    EXPECT_EQ(page->text, "1 / " + std::to_string((listed.size() + 2) / 3));
    for (std::size_t i : listed) {
        const Binding::From f = Bindings::table().bindings[i].from;
        EXPECT_TRUE(f == Binding::From::Key || f == Binding::From::PadButton) << "moving sources are not listed";
    }

    const int row = RowOf("Reload");
    EXPECT_EQ(Cell(row, "Source"), "R");
    // Pressing a row only starts the wait; the binding changes when a key arrives in a later
    // frame.
    list->Press(row);
    EXPECT_EQ(prompt->text, "PRESS A KEY FOR Reload - ESCAPE CANCELS");
    EXPECT_EQ(Cell(row, "Source"), "...");
    Input::SetKey(KeyCode::Escape, true);
    Frame();
    Input::SetKey(KeyCode::Escape, false);
    Frame();
    EXPECT_FALSE(list->waiting());
    EXPECT_EQ(Cell(row, "Source"), "R") << "cancelled";
    // A cancelled wait must not write the player's file, not even with unchanged bindings.
    EXPECT_FALSE(std::filesystem::exists(user));

    list->Press(row);
    Input::SetKey(KeyCode::K, true);
    Frame();
    Input::SetKey(KeyCode::K, false);
    Frame();
    EXPECT_EQ(Cell(row, "Source"), "K");
    EXPECT_TRUE(Presses(KeyCode::K, "Reload"));
    EXPECT_EQ(prompt->text, "Reload IS NOW K");
    EXPECT_FALSE(Presses(KeyCode::R, "Reload"));
    EXPECT_TRUE(std::filesystem::exists(user));

    list->ResetBindings();
    // Read without a frame in between: the reset refreshes the rows itself.
    EXPECT_EQ(Cell(row, "Source"), "R");
    EXPECT_TRUE(Presses(KeyCode::R, "Reload"));
    EXPECT_FALSE(std::filesystem::exists(user));
}

TEST_F(BindingsListTest, AKeyRowTakesAMouseButtonAndAPadRowANewControllerButton) {
    int row = RowOf("Reload");
    list->Press(row);
    Input::SetMouseButton(1, true);
    Frame();
    Input::SetMouseButton(1, false);
    Frame();
    EXPECT_EQ(Cell(row, "Source"), "Mouse1");
    // The swap is the one Rebind makes: Reload gives up R and takes Mouse1, and Zoom, which had
    // Mouse1, gets R.
    EXPECT_EQ(prompt->text, "Reload IS NOW Mouse1, Zoom R") << "Zoom had the right button: it takes R";

    Gamepads::Connect(3);
    row = RowOf("Crouch");
    // Crouch may be listed more than once, and RowOf stops at the first row it meets, so the pages
    // are turned until the one fed by Pad B shows.
    for (int turn = 0; turn < 40 && Cell(row, "Source") != "Pad B"; ++turn) {
        list->NextPage();
        row = RowOf("Crouch");
    }
    ASSERT_EQ(Cell(row, "Source"), "Pad B");
    // A button already down when the row is pressed is no answer: it must be pressed anew.
    Gamepads::SetButton(3, GamepadButton::X, true);
    Frame();
    list->Press(row);
    EXPECT_EQ(prompt->text, "PRESS A CONTROLLER BUTTON FOR Crouch - ESCAPE CANCELS");
    Input::SetKey(KeyCode::K, true);
    Frame();
    Input::SetKey(KeyCode::K, false);
    Frame();
    EXPECT_TRUE(list->waiting()) << "a key does not answer a pad row";
    EXPECT_EQ(Cell(row, "Source"), "...");
    // X is still held while this button goes down, so the answer has to be the new press and not
    // just any button that is down.
    Gamepads::SetButton(3, GamepadButton::LeftShoulder, true);
    Frame();
    EXPECT_FALSE(list->waiting());
    EXPECT_EQ(Cell(row, "Source"), "Pad LeftShoulder");
    EXPECT_EQ(Bindings::SourceName(Bindings::table().bindings[IndexOf("Throw Grenade", Binding::From::PadButton)]), "Pad B")
        << "the grenade's shoulder button was swapped for Crouch's B";
    // Pad state is shared by the whole process, so the buttons are let go before the test ends.
    Gamepads::SetButton(3, GamepadButton::X, false);
    Gamepads::SetButton(3, GamepadButton::LeftShoulder, false);
}

}  // namespace
