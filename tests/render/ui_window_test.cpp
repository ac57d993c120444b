// UI canvases and OnGUI drawn in a real window (skipped without a display): a panel with a
// title, a half-filled bar, a button with a label, a text line, a faded group and a GUI
// texture turned about a pivot, checked in the screenshot.
#include "render/WindowTest.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/loop/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Notice.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"
#include "engine/render/Camera.h"
#include "engine/render/Gui.h"
#include "engine/render/NoticeToast.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDraw.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {

// A radar-style drawing: a needle turned a quarter turn about the top of its rect.
class NeedleGui : public MonoBehaviour {
    LS_OBJECT(NeedleGui, MonoBehaviour)
public:
    void OnGUI() override {
        GUI::color = Color(1, 0.2f, 0.2f, 1);
        GUIUtility::RotateAroundPivot(-90, {1150, 100});
        GUI::DrawTexture({1150, 100, 10, 80}, "UiTestWhite");
    }
};

}  // namespace

LS_REGISTER(NeedleGui)
void NeedleGui::Reflect(TypeBuilder<NeedleGui>&) {}

namespace {

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

class UiWindow : public window_test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        World::Reset();
        Time::Reset();
        EventSystem::Reset();
        EventSystem::readDeviceInput = false;
        Renderer::Install();
        UiDrawer::Install();
        AddCamera();
    }

    static void AddCamera() {
        auto* cam = (new GameObject("Cam"))->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.05f, 0.06f, 0.08f);
    }

    static RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
    // A rect with its lower-left corner at (x, y) from the parent's lower-left corner.
    static GameObject* Rect(GameObject* parent, const char* name, float x, float y, float w, float h) {
        auto* go = new GameObject(name, &RectTransform::StaticType());
        go->transform()->SetParent(parent->transform(), false);
        RectTransform* rt = RT(go);
        rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0, 0);
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return go;
    }
    static Image* Img(GameObject* parent, const char* name, float x, float y, float w, float h, Color c) {
        Image* img = Rect(parent, name, x, y, w, h)->AddComponent<Image>();
        img->color = c;
        return img;
    }
    static Text* Label(GameObject* parent, const char* name, float x, float y, float w, float h, const char* s, int size,
                       Color c, TextAnchor align) {
        Text* t = Rect(parent, name, x, y, w, h)->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->color = c;
        t->alignment = align;
        return t;
    }

    // A pixel given in screen coordinates with the origin bottom-left, as the UI places things.
    static Rgb At(const Png::Image& img, int x, int y) {
        const uint8_t* p = img.rgba.data() + (std::size_t(img.height - 1 - y) * img.width + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // Counts of dark and light pixels inside a screen rect.
    static std::pair<int, int> DarkAndLight(const Png::Image& img, const engine::Rect& r, int dark, int light) {
        int d = 0, l = 0;
        for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
            for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
                const int s = At(img, x, y).sum();
                if (s < dark) ++d;
                if (s > light) ++l;
            }
        return {d, l};
    }
};

TEST_F(UiWindow, DrawsPanelBarButtonAndTexts) {
    auto* canvasGo = new GameObject("Canvas", &RectTransform::StaticType());
    canvasGo->AddComponent<Canvas>();
    Image* panel = Img(canvasGo, "Panel", 340, 160, 600, 400, Color(0.16f, 0.2f, 0.28f, 0.95f));
    Label(panel->gameObject, "Title", 0, 330, 600, 60, "MISSION BRIEFING", 34, Color::white, TextAnchor::MiddleCenter)
        ->fontStyle = FontStyle::Bold;
    Img(panel->gameObject, "BarBack", 50, 250, 500, 36, Color(0.08f, 0.08f, 0.1f, 1));
    Image* fill = Img(panel->gameObject, "BarFill", 50, 250, 500, 36, Color(0.2f, 0.85f, 0.3f, 1));
    fill->imageType = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.5f);
    Text* score = Label(panel->gameObject, "Score", 50, 180, 500, 40, "Targets down: 3 of 5", 26,
                        Color(0.95f, 0.9f, 0.6f, 1), TextAnchor::MiddleLeft);
    Image* buttonImage = Img(panel->gameObject, "Button", 200, 50, 200, 64, Color(0.95f, 0.95f, 0.95f, 1));
    auto* button = buttonImage->gameObject->AddComponent<Button>();
    Text* label = Label(buttonImage->gameObject, "Label", 0, 0, 200, 64, "PLAY", 30, Color(0.1f, 0.1f, 0.12f, 1),
                        TextAnchor::MiddleCenter);
    // A faded group: pure red at half alpha over the dark background.
    GameObject* group = Rect(canvasGo, "Faded", 20, 20, 100, 100);
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Img(group, "Red", 0, 0, 100, 100, Color::red);
    Texture::Register("UiTestWhite", 1, 1, {255, 255, 255, 255});
    (new GameObject("Radar"))->AddComponent<NeedleGui>();

    Frames(2);
    const Png::Image img = Shot("ui_panel.png");
    ASSERT_EQ(img.width, Screen::width);

    // The bar: filled green on its left half, the dark back on its right.
    const engine::Rect bar = RT(fill->gameObject)->ScreenRect();
    const int midY = int(bar.center().y);
    for (float f : {0.05f, 0.25f, 0.45f}) {
        const Rgb c = At(img, int(bar.x + bar.width * f), midY);
        EXPECT_GT(c.g, 180) << f;
        EXPECT_LT(c.r, 90) << f;
    }
    for (float f : {0.55f, 0.75f, 0.95f}) EXPECT_LT(At(img, int(bar.x + bar.width * f), midY).sum(), 90) << f;
    int green = 0;
    for (int x = int(bar.xMin()); x < int(bar.xMax()); ++x) green += At(img, x, midY).g > 150;
    EXPECT_NEAR(green, int(bar.width / 2), 2);

    // The button's label: dark glyphs on the light button, and the middle of a dark letter.
    const auto [labelDark, labelLight] = DarkAndLight(img, RT(label->gameObject)->ScreenRect(), 150, 600);
    EXPECT_GT(labelDark, 150) << "no label text drawn";
    EXPECT_GT(labelLight, 5000);
    // The score line: light glyphs on the dark panel, on the left side only.
    const engine::Rect line = RT(score->gameObject)->ScreenRect();
    const auto [lineDark, lineLight] = DarkAndLight(img, line, 250, 450);
    EXPECT_GT(lineLight, 200) << "no score text drawn";
    EXPECT_GT(lineDark, 5000);
    EXPECT_EQ(DarkAndLight(img, {line.x + 400, line.y, 100, line.height}, 250, 450).second, 0) << "text is left aligned";
    // The title in white, centred above the bar.
    const auto title = DarkAndLight(img, {500, 490, 280, 60}, 0, 600);
    EXPECT_GT(title.second, 300);

    // The faded group: half of the red over the dark background.
    const Rgb faded = At(img, 70, 70);
    EXPECT_NEAR(faded.r, 134, 10);
    EXPECT_LT(faded.g, 30);

    // The GUI needle, turned from pointing down to pointing right of its pivot (y down in GUI).
    const int guiY = Screen::height - 100;
    EXPECT_GT(At(img, 1190, guiY + 5).r, 200);
    EXPECT_LT(At(img, 1155, guiY - 50).r, 60) << "the needle was not turned";

    // Pressing tints the button darker.
    const engine::Rect buttonRect = RT(button->gameObject)->ScreenRect();
    const Rgb before = At(img, int(buttonRect.x) + 10, int(buttonRect.y) + 10);
    EventSystem::PointerDown(RT(button->gameObject)->ScreenRect().center());
    Frames(1);
    const Rgb pressed = At(Shot("ui_pressed.png"), int(buttonRect.x) + 10, int(buttonRect.y) + 10);
    EXPECT_LT(pressed.sum(), before.sum() - 60);
    EventSystem::PointerUp(RT(button->gameObject)->ScreenRect().center());
}

// The UI on OpenGL 3.3 core and on OpenGL ES 3.0, as a phone draws it: panels, a fill bar, a
// radial dial, a sprite, a mask, a faded group, texts in two sizes and a turned GUI drawing come
// out alike on both.
TEST_F(UiWindow, CoreAndEsDrawTheSameUi) {
    auto build = [] {
        EventSystem::Reset();
        AddCamera();
        auto* canvasGo = new GameObject("Canvas", &RectTransform::StaticType());
        canvasGo->AddComponent<Canvas>();
        Image* panel = Img(canvasGo, "Panel", 340, 160, 600, 400, Color(0.16f, 0.2f, 0.28f, 0.95f));
        Label(panel->gameObject, "Title", 0, 330, 600, 60, "MISSION BRIEFING", 34, Color::white, TextAnchor::MiddleCenter)
            ->fontStyle = FontStyle::Bold;
        Image* fill = Img(panel->gameObject, "BarFill", 50, 250, 500, 36, Color(0.2f, 0.85f, 0.3f, 1));
        fill->imageType = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->SetFillAmount(0.5f);
        Label(panel->gameObject, "Score", 50, 180, 500, 40, "Targets down: 3 of 5", 26, Color(0.95f, 0.9f, 0.6f, 1),
              TextAnchor::MiddleLeft);
        Texture::Register("UiEsChecker", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255})
            ->filterMode = FilterMode::Point;
        Img(canvasGo, "Sprite", 60, 560, 120, 120, Color::white)->sprite = "UiEsChecker";
        Image* dial = Img(canvasGo, "Dial", 1000, 500, 160, 160, Color(1, 0.6f, 0.1f, 1));
        dial->imageType = Image::Type::Filled;
        dial->fillMethod = Image::FillMethod::Radial360;
        dial->fillOrigin = 2;
        dial->SetFillAmount(0.75f);
        GameObject* mask = Rect(canvasGo, "Mask", 1000, 300, 100, 100);
        mask->AddComponent<RectMask2D>();
        Img(mask, "Wide", -50, 0, 300, 100, Color::green);
        GameObject* group = Rect(canvasGo, "Faded", 20, 20, 100, 100);
        group->AddComponent<CanvasGroup>()->alpha = 0.5f;
        Img(group, "Red", 0, 0, 100, 100, Color::red);
        Label(canvasGo, "Small", 140, 40, 400, 60, "WWWW small print", 14, Color::white, TextAnchor::LowerLeft);
        Texture::Register("UiTestWhite", 1, 1, {255, 255, 255, 255});
        (new GameObject("Radar"))->AddComponent<NeedleGui>();
    };
    const Png::Image core = DrawOn(Window::Api::Core, build, 2, "ui_core.png");
    const Png::Image es = DrawOn(Window::Api::Es, build, 2, "ui_es.png");
    ASSERT_FALSE(core.rgba.empty());
    ASSERT_FALSE(es.rgba.empty());
    // The panel is there at all: its colour over the dark background.
    EXPECT_GT(At(core, 640, 200).b, 50);
    const window_test::PictureDifference d = window_test::Compare(core, es, 12);
    std::printf("UI core against ES: %s\n", ::testing::PrintToString(d).c_str());
    EXPECT_LT(d.mean, 0.5) << d;
    EXPECT_LT(d.offShare, 0.002) << d;
}

TEST_F(UiWindow, SpritesRadialFillsMasksAndCanvasScale) {
    auto* canvasGo = new GameObject("Canvas", &RectTransform::StaticType());
    canvasGo->AddComponent<Canvas>();
    // 2x2 sprite: red and green on top, blue and white below.
    Texture::Register("UiChecker", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255})->filterMode =
        FilterMode::Point;
    Img(canvasGo, "Sprite", 100, 400, 200, 200, Color::white)->sprite = "UiChecker";
    Rect(canvasGo, "Raw", 400, 400, 100, 100)->AddComponent<RawImage>()->texture = "UiChecker";
    // A dial three quarters full from the top, clockwise: only the upper-left quarter stays empty.
    Image* dial = Img(canvasGo, "Dial", 600, 400, 200, 200, Color(1, 0.6f, 0.1f, 1));
    dial->imageType = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillOrigin = 2;
    dial->SetFillAmount(0.75f);
    // A mask cuts its child to its own rect.
    GameObject* mask = Rect(canvasGo, "Mask", 900, 400, 100, 100);
    mask->AddComponent<RectMask2D>();
    Img(mask, "Wide", -50, 0, 300, 100, Color::green);
    Text* small = Label(canvasGo, "Small", 100, 100, 400, 100, "WWWW", 20, Color::white, TextAnchor::LowerLeft);
    Frames(1);
    const Png::Image img = Shot("ui_sprites.png");
    auto near = [](Rgb c, int r, int g, int b) { return std::abs(c.r - r) < 10 && std::abs(c.g - g) < 10 && std::abs(c.b - b) < 10; };
    EXPECT_TRUE(near(At(img, 150, 550), 255, 0, 0));
    EXPECT_TRUE(near(At(img, 250, 550), 0, 255, 0));
    EXPECT_TRUE(near(At(img, 150, 450), 0, 0, 255));
    EXPECT_TRUE(near(At(img, 250, 450), 255, 255, 255));
    EXPECT_TRUE(near(At(img, 425, 475), 255, 0, 0));
    EXPECT_TRUE(near(At(img, 475, 425), 255, 255, 255));
    EXPECT_GT(At(img, 760, 560).r, 200);  // upper right: filled
    EXPECT_GT(At(img, 640, 440).r, 200);  // lower left: filled
    EXPECT_LT(At(img, 640, 560).r, 60);   // upper left: still empty
    EXPECT_GT(At(img, 950, 450).g, 200);
    EXPECT_LT(At(img, 880, 450).g, 60) << "the mask lets the child draw outside it";
    EXPECT_LT(At(img, 1020, 450).g, 60) << "the mask lets the child draw outside it";

    // Lit columns of the text, before and after the canvas is scaled up twice.
    auto litWidth = [&](const Png::Image& shot) {
        int lo = 100000, hi = -1;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 700; ++x)
                if (At(shot, x, y).sum() > 450) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return hi - lo;
    };
    const int before = litWidth(img);
    EXPECT_GT(before, 40);
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2;
    RT(small->gameObject)->anchoredPosition = {50, 20};
    Frames(1);
    const int after = litWidth(Shot("ui_scaled.png"));
    EXPECT_NEAR(after, 2 * before, 6);
}

TEST_F(UiWindow, ANoticeShowsOverEveryCanvasForAFewSeconds) {
    Notice::Clear();
    auto* canvasGo = new GameObject("Canvas", &RectTransform::StaticType());
    canvasGo->AddComponent<Canvas>();
    // A bright panel over the whole screen: the toast must cover it. Its yellow is below the
    // "light" mark, so light pixels are the toast's white text.
    Img(canvasGo, "Cover", 0, 0, float(Screen::width), float(Screen::height), Color(0.9f, 0.9f, 0.2f, 1));
    const engine::Rect band{0, 0, float(Screen::width), float(Screen::height) * 0.3f};
    Frames(1);
    EXPECT_EQ(DarkAndLight(Shot("notice_none.png"), band, 150, 700), std::make_pair(0, 0));

    Notice::Show(Notice::kProgressNotSaved);
    Frames(1);
    const Png::Image shown = Shot("notice_shown.png");
    const auto [dark, light] = DarkAndLight(shown, band, 150, 700);
    EXPECT_GT(dark, 30000) << "no box drawn";
    EXPECT_GT(light, 500) << "no text drawn";
    EXPECT_EQ(DarkAndLight(shown, {0, band.yMax(), float(Screen::width), float(Screen::height) - band.yMax()}, 150, 700),
              std::make_pair(0, 0))
        << "the toast keeps to the bottom of the screen";
    EXPECT_FLOAT_EQ(NoticeToast::LastAlpha(), 1.0f);

    // Its time is real time: it goes after a few seconds, the notice itself stays current.
    Frames(int(NoticeToast::kSeconds * 60.0f) + 1);
    EXPECT_EQ(DarkAndLight(Shot("notice_gone.png"), band, 150, 700), std::make_pair(0, 0));
    EXPECT_EQ(NoticeToast::LastAlpha(), 0.0f);
    EXPECT_TRUE(Notice::Current().has_value());
    Notice::Clear();
}

}  // namespace
