// The short notice: it shows its words, goes away by itself after its seconds of real time
// (the menus and result screens may stand still in game time), at once on its button, and a
// second word while it is up starts its time over.
#include "MenuFixture.h"
#include "engine/loop/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/NoticePanel.h"

namespace menutest {
namespace {

using namespace engine;

TEST_F(MenuTest, ANoticeGoesAwayAfterItsRealSecondsOrAtATap) {
    NewScene("Menu");
    NoticePanel* notice = MakeNotice();
    Go();
    Frames(1);
    GameObject* go = notice->gameObject;
    EXPECT_FALSE(go->activeSelf());

    // The game stands nearly still; the notice keeps to real time.
    Time::timeScale = 0.0001f;
    notice->Show("First words.");
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(notice->message->text, "First words.");
    Run(2.9);
    EXPECT_TRUE(go->activeSelf());
    Run(0.2);
    EXPECT_FALSE(go->activeSelf());

    // Shown again while up: the time starts over and the new words replace the old.
    notice->Show("Second words.");
    Run(2.0);
    notice->Show("Third words.");
    Run(2.0);
    EXPECT_TRUE(go->activeSelf()) << "4 s after the first word, 2 s after the last";
    EXPECT_EQ(notice->message->text, "Third words.");
    Run(1.1);
    EXPECT_FALSE(go->activeSelf());

    // No words: the last ones stay. A tap on its button closes it at once, and a closed notice
    // left alone does not come back.
    notice->Show();
    EXPECT_EQ(notice->message->text, "Third words.");
    Frames(1);
    notice->Close();
    EXPECT_FALSE(go->activeSelf());
    Run(4.0);
    EXPECT_FALSE(go->activeSelf());

    // Hidden early and shown again later: a fresh full time, not what was left of the old one.
    notice->Show("Again.");
    Run(2.0);
    notice->Close();
    notice->Show("Again.");
    Run(2.0);
    EXPECT_TRUE(go->activeSelf());
    Time::timeScale = 1.0f;
}

}  // namespace
}  // namespace menutest
