/*
 * Draws ad banners and a full-screen ad card over the game, on two canvases of their own that
 * survive scene switches. Everything hangs off one static State, and its references are tested
 * before use because the objects can be destroyed from outside. Root builds both canvases on first
 * need, or again once its own is gone, and ShowCard and ShowStrip go through it. Queries and
 * HideStrip only look at what exists and build nothing. A strip stays up while at least one owner
 * still wants it; the card has a single user at a time and reports its closing through a callback.
 */
#include "engine/services/AdOverlay.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/services/ServiceLoop.h"
#include "engine/services/ServiceSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::services {
namespace {

struct Strip {
    Ref<GameObject> go;
    Ref<Text> label;
    // Identities of those who want the strip shown, without duplicates; the pointers are only
    // compared, not followed.
    std::vector<const void*> owners;
};

struct State {
    Ref<GameObject> root;
    Ref<GameObject> card;
    Ref<Text> cardLabel;
    Ref<Button> close;
    std::function<void()> onClosed;
    bool cardUp = false;
    // Goes up with each card shown and keeps counting when Root rebuilds, so a timer left from a
    // dropped card does not match the next one.
    std::uint64_t cardSerial = 0;
    std::map<std::pair<StripKind, StripPosition>, Strip> strips;
};

State& state() {
    static State s;
    return s;
}

// The cast is unchecked: pass only objects made with a RectTransform, as UiObject does.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A null parent makes a root object. With equal anchors `size` is the box itself; with anchors
// from 0 to 1 and size 0 the box fills its parent.
GameObject* UiObject(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 pos, Vector2 size) {
    auto* go = new GameObject(name, &RectTransform::StaticType());
    if (parent) go->transform()->SetParent(parent->transform(), false);
    RectTransform* r = Rect(go);
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return go;
}

Text* Label(GameObject* parent, const char* name, int size, Color color) {
    GameObject* go = UiObject(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text* t = go->AddComponent<Text>();
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    // The text lies over its whole parent, so it must not catch the touches meant for a button
    // below it.
    t->raycastTarget = false;
    return t;
}

void OnCloseClicked() {
    State& s = state();
    if (!s.cardUp) return;
    s.cardUp = false;
    if (s.card) s.card->SetActive(false);
    Log::Info("Ad card closed");
    // The callback is moved out and the state cleared before the call, so it may show the next
    // card at once without its new onClosed being wiped. The cardUp test above keeps a second
    // click from calling it twice.
    auto f = std::move(s.onClosed);
    s.onClosed = nullptr;
    if (f) f();
}

// A screen-space canvas of its own, above every game canvas.
GameObject* RootCanvas(const char* name, int order) {
    GameObject* root = UiObject(name, nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    root->layer = 5;  // UI
    root->AddComponent<Canvas>()->sortingOrder = order;
    CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    World::Get().DontDestroyOnLoad(root);
    return root;
}

void BuildCard(State& s) {
    // Its own root canvas, ordered above the banner strips: scripts name it "Ad Card/Close".
    GameObject* card = RootCanvas("Ad Card", 30001);
    card->AddComponent<Image>()->color = Color(0.07f, 0.09f, 0.13f, 1.0f);  // covers the game, takes every touch
    GameObject* title = UiObject("Ad Title", card, {0, 0.62f}, {1, 0.78f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text* titleText = Label(title, "Ad Title Text", 40, Color(0.95f, 0.78f, 0.3f, 1));
    titleText->text = "ADVERTISEMENT";
    titleText->fontStyle = FontStyle::Bold;
    GameObject* labelBox = UiObject("Ad Label", card, {0.1f, 0.4f}, {0.9f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text* label = labelBox->AddComponent<Text>();
    label->fontSize = 28;
    label->color = Color::white;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    // Both anchors are the same point, so the button keeps its 240x72 size, centred at (640, 144)
    // on a 1280x720 canvas.
    GameObject* closeGo = UiObject("Ad Close", card, {0.5f, 0.2f}, {0.5f, 0.2f}, {0.5f, 0.5f}, {0, 0}, {240, 72});
    closeGo->AddComponent<Image>()->color = Color(0.85f, 0.85f, 0.88f, 1);
    Button* close = closeGo->AddComponent<Button>();
    close->onClick.AddListener(std::function<void()>(OnCloseClicked));
    Text* closeText = Label(closeGo, "Ad Close Text", 28, Color(0.1f, 0.1f, 0.12f, 1));
    closeText->text = "Close";
    closeText->fontStyle = FontStyle::Bold;
    card->SetActive(false);
    s.card = card;
    s.cardLabel = label;
    s.close = close;
}

struct StripLayout {
    Vector2 anchor;  // also the pivot: the strip sits in that corner or edge
    Vector2 size;    // canvas units of the 1280x720 reference
    bool fullWidth = false;
};

StripLayout Layout(StripKind kind, StripPosition p) {
    Vector2 anchor;
    switch (p) {
    case StripPosition::Top: anchor = {0.5f, 1}; break;
    case StripPosition::Bottom: anchor = {0.5f, 0}; break;
    case StripPosition::TopLeft: anchor = {0, 1}; break;
    case StripPosition::TopRight: anchor = {1, 1}; break;
    case StripPosition::BottomLeft: anchor = {0, 0}; break;
    case StripPosition::BottomRight: anchor = {1, 0}; break;
    }
    switch (kind) {
    case StripKind::Standard: return {anchor, {320, 50}};
    case StripKind::MediumRectangle: return {anchor, {300, 250}};
    // Smart keeps only the vertical part of the anchor: TopLeft, Top and TopRight all give {0.5,
    // 1}, the same full-width band 60 high, yet remain separate strips with their own owners.
    case StripKind::Smart: return {{0.5f, anchor.y}, {0, 60}, true};
    }
    // Reached only by a kind outside the enumerators; it gets the standard size.
    return {anchor, {320, 50}};
}

Strip& StripFor(StripKind kind, StripPosition position) {
    State& s = state();
    GameObject* root = AdOverlay::Root();  // first: a rebuilt overlay starts a fresh strip list
    Strip& strip = s.strips[{kind, position}];
    // True for a new map entry and for one whose object was destroyed; either way the strip starts
    // hidden and without owners.
    if (!strip.go) {
        StripLayout l = Layout(kind, position);
        std::string name = AdOverlay::StripName(kind, position);
        GameObject* go = l.fullWidth ? UiObject(name.c_str(), root, {0, l.anchor.y}, {1, l.anchor.y}, l.anchor,
                                                {0, 0}, l.size)
                                     : UiObject(name.c_str(), root, l.anchor, l.anchor, l.anchor, {0, 0}, l.size);
        go->AddComponent<Image>()->color = Color(0.98f, 0.93f, 0.62f, 1);
        strip.label = Label(go, "Strip Label", kind == StripKind::MediumRectangle ? 22 : 16, Color(0.15f, 0.12f, 0.05f, 1));
        go->SetActive(false);
        strip.go = go;
        strip.owners.clear();
    }
    return strip;
}

}  // namespace

// Returns the living root, or drops all leftover state and builds anew. An onClosed still waiting
// at that point is discarded without being called.
GameObject* AdOverlay::Root() {
    State& s = state();
    if (s.root) return s.root.get();
    // The world was reset under us: whatever was shown went with it.
    if (s.card) World::Get().DestroyImmediate(s.card.get());
    s.card = {};
    s.strips.clear();
    s.cardUp = false;
    s.onClosed = nullptr;
    GameObject* root = RootCanvas("Ad Overlay", 30000);
    // Must be set before the loop: StripFor calls Root again, which would otherwise start another
    // build without end.
    s.root = root;
    // Every strip exists from the start (hidden), so a script can tell "not shown" apart from
    // "no overlay". The card comes last: it covers the banners too.
    for (StripKind kind : {StripKind::Standard, StripKind::MediumRectangle, StripKind::Smart})
        for (int p = 0; p < 6; ++p) StripFor(kind, StripPosition(p));
    BuildCard(s);
    return root;
}

// Returns false while a card is up, and the new onClosed is then never called. Root runs first
// because a rebuild clears cardUp.
bool AdOverlay::ShowCard(std::string_view label, std::function<void()> onClosed) {
    Root();
    State& s = state();
    if (s.cardUp) return false;
    s.cardUp = true;
    s.onClosed = std::move(onClosed);
    s.cardLabel->text = std::string(label);
    s.close->interactable = false;
    s.card->SetActive(true);
    const std::uint64_t serial = ++s.cardSerial;
    // The player may close the card after a few seconds of real time, paused game or not.
    ServiceLoop::Post(ServiceSettings::Current().cardCloseAfter, [serial] {
        State& st = state();
        // The state is looked up afresh, since by now the card may be closed, replaced or
        // destroyed.
        if (st.cardUp && st.cardSerial == serial && st.close) st.close->interactable = true;
    });
    return true;
}

bool AdOverlay::CardShowing() { return state().cardUp && state().card; }

// Takes the same way as a player's press, so it also fails while the button is still locked.
bool AdOverlay::CloseCard() {
    State& s = state();
    if (!CardShowing() || !s.close || !s.close->interactable) return false;
    s.close->Press();
    return true;
}

// The latest label wins. If A and B both show a strip, hiding it for A leaves it up with B's
// label; hiding it for B then takes it down.
void AdOverlay::ShowStrip(StripKind kind, StripPosition position, const void* owner, std::string_view label) {
    Strip& strip = StripFor(kind, position);
    if (std::find(strip.owners.begin(), strip.owners.end(), owner) == strip.owners.end()) strip.owners.push_back(owner);
    strip.label->text = "Ad: " + std::string(label);
    strip.go->SetActive(true);
}

// An owner that never showed the strip changes nothing for the others.
void AdOverlay::HideStrip(StripKind kind, StripPosition position, const void* owner) {
    State& s = state();
    auto it = s.strips.find({kind, position});
    if (it == s.strips.end() || !it->second.go) return;
    Strip& strip = it->second;
    strip.owners.erase(std::remove(strip.owners.begin(), strip.owners.end(), owner), strip.owners.end());
    if (strip.owners.empty()) strip.go->SetActive(false);
}

bool AdOverlay::StripShowing(StripKind kind, StripPosition position) {
    State& s = state();
    auto it = s.strips.find({kind, position});
    return it != s.strips.end() && it->second.go && it->second.go->activeSelf();
}

std::string AdOverlay::StripName(StripKind kind, StripPosition position) {
    // Indexed by the enumerator's value, so the order here must follow StripPosition. A medium
    // rectangle at the top left is named "Large Banner Top Left".
    static const char* positions[] = {"Top", "Bottom", "Top Left", "Top Right", "Bottom Left", "Bottom Right"};
    std::string prefix = kind == StripKind::MediumRectangle ? "Large Banner " : kind == StripKind::Smart ? "Smart Banner " : "Banner ";
    return prefix + positions[int(position)];
}

void AdOverlay::Reset() {
    State& s = state();
    if (s.root) World::Get().DestroyImmediate(s.root.get());
    // The card is a root object of its own and does not go with the strips' canvas.
    if (s.card) World::Get().DestroyImmediate(s.card.get());
    s = State{};
}

}  // namespace engine::services
