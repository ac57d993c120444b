/*
 * Runs the arena's display and round rules by polling the player, weapons and rifle once a frame.
 * Start takes the soldier and target totals, which ScoreLine then uses as fixed denominators.
 * Update handles the cursor, the zoom, a restart or a switch of scene first, and returns as soon
 * as it has asked for a scene load; otherwise it builds each readout line and passes it to Show.
 * The line builders are const and read the kits directly, so they can be called outside Update,
 * but ScoreLine needs Start to have run.
 */
#include "demo/ArenaHud.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "demo/ArenaRifle.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/Register.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "kits/character/CharacterDamage.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/WeaponBehavior.h"
#include "kits/rifle/DamageManager.h"
#include "kits/rifle/GunHanddle.h"

using namespace engine;

namespace demo {

LS_REGISTER(ArenaHud)
void ArenaHud::Reflect(TypeBuilder<ArenaHud>& t) {
    // The totals soldiers_ and targets_ stay out of this list because Start counts them afresh.
    t.LS_FIELD(player)
        .LS_FIELD(weapons)
        .LS_FIELD(rifles)
        .LS_FIELD(healthText)
        .LS_FIELD(healthBar)
        .LS_FIELD(weaponText)
        .LS_FIELD(ammoText)
        .LS_FIELD(scoreText)
        .LS_FIELD(crosshair)
        .LS_FIELD(downPanel)
        .LS_FIELD(otherScene)
        .LS_FIELD(lockCursor);
}

namespace {

// The cast to unsigned char is needed: std::toupper is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A white round picture whose alpha is paint(distance from the middle over the radius).
template <class Paint>
std::vector<uint8_t> Round(int side, Paint paint) {
    // Every byte starts at 255 and only the alpha is written below, so the pictures are white and
    // take their colour from the tint of whatever draws them.
    std::vector<uint8_t> rgba(std::size_t(side) * side * 4, 255);
    const float mid = float(side - 1) * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The distance is 0 in the middle and 1 at the edge's midpoint, and reaches about 1.41
            // in the corners, so paint must give a sensible value beyond 1.
            const float d = std::sqrt((x - mid) * (x - mid) + (y - mid) * (y - mid)) / mid;
            // Clamping here lets paint return slopes that run below 0 or above 1.
            rgba[(std::size_t(y) * side + x) * 4 + 3] = uint8_t(Mathf::Clamp01(paint(d)) * 255.0f);
        }
    return rgba;
}

}  // namespace

void ArenaHud::RegisterTextures() {
    // Once per texture store: a reset store (tests, a new window) needs them again.
    static Texture* made = nullptr;
    // Compares the remembered pointer with what the store holds now, so a repeated Awake costs one
    // lookup.
    if (made && Texture::Held("ArenaDisc") == made) return;
    constexpr int kSide = 128;
    const float edge = 2.0f / kSide;  // a soft rim two pixels wide
    made = Texture::Register("ArenaDisc", kSide, kSide, Round(kSide, [edge](float d) { return (1.0f - d) / edge; }));
    Texture::Register("ArenaRing", kSide, kSide, Round(kSide, [edge](float d) {
        // The smaller of the two slopes wins: it is positive only between 0.86 and 1 of the
        // radius, which cuts the hole and the outer rim in one step.
        return std::min((1.0f - d) / edge, (d - 0.86f) / edge);
    }));
    // A scope's view: black all round a clear circle with a dark rim.
    Texture::Register("ArenaScope", kSide * 2, kSide * 2, Round(kSide * 2, [](float d) {
        // The rim darkens from 0 at 0.9 to 0.85 at 0.97 and then steps to fully opaque, corners
        // included.
        return d > 0.97f ? 1.0f : Mathf::Clamp01((d - 0.9f) / 0.07f) * 0.85f;
    }));
}

void ArenaHud::Awake() { RegisterTextures(); }

// The shared instance is asked for on each call, so a player that appears after Start is still
// found. The result can be null, as with the rifle kit, and callers must check it.
FPSPlayer* ArenaHud::Player() const { return player ? player.get() : FPSPlayer::instance.get(); }

bool ArenaHud::PlayerDown() const {
    const FPSPlayer* p = Player();
    return p && p->dead();
}

// True only while the handler's current gun is an ArenaRifle with a zoom step chosen; a missing
// handler or another kind of gun counts as not scoped.
bool ArenaHud::Scoped() const {
    const GunHanddle* handler = rifles.get();
    const auto* rifle = handler ? dynamic_cast<const ArenaRifle*>(handler->CurrentGun()) : nullptr;
    return rifle && rifle->zoomLevel() >= 0;
}

// KilledAnimal is static and would carry the last round's kills into this one, so it is zeroed
// before play. The totals are taken once here, so later deaths don't shrink them.
void ArenaHud::Start() {
    // A new round: the target count starts again.
    DamageManager::KilledAnimal = 0;
    soldiers_ = int(World::Get().FindObjectsOfType(CharacterDamage::StaticType()).size());
    targets_ = int(World::Get().FindObjectsOfType(DamageManager::StaticType()).size());
    if (lockCursor) SetCursorLocked(true);
    if (GameObject* panel = downPanel.get()) panel->SetActive(false);
    // The rifle kit's player has no health to show.
    if (!Player())
        for (Component* part : {static_cast<Component*>(healthText.get()), static_cast<Component*>(healthBar.get())})
            if (part && part->transform->parent()) part->transform->parent()->gameObject->SetActive(false);
}

// The cursor state is global and outlives this object, so it is given back here for the next
// scene.
void ArenaHud::OnDestroy() {
    if (lockCursor) SetCursorLocked(false);
}

void ArenaHud::SetCursorLocked(bool locked) {
    Cursor::lockState = locked ? CursorLockMode::Locked : CursorLockMode::None;
    Cursor::visible = !locked;
}

void ArenaHud::Update() {
    // Escape toggles the lock, and a left click takes it again only when lockCursor is set. The
    // else keeps both from acting in the same frame.
    if (Input::GetKeyDown(KeyCode::Escape)) SetCursorLocked(Cursor::lockState != CursorLockMode::Locked);
    else if (lockCursor && Cursor::lockState != CursorLockMode::Locked && Input::GetMouseButtonDown(0))
        SetCursorLocked(true);

    FPSPlayer* p = Player();
    const bool down = PlayerDown();
    // Aiming down the sights while the zoom control is held.
    if (p) p->zoomed = !down && TouchControls::GetButton("Zoom");
    // Reload and Jump restart the round only while the player is down; otherwise they are left to
    // the kits. Loading the active scene by its own name starts it over.
    if (down && (TouchControls::GetButtonDown("Reload") || TouchControls::GetButtonDown("Jump"))) {
        SceneManager::LoadSceneByName(SceneManager::GetActiveScene().name);
        return;
    }
    if (!otherScene.empty() && TouchControls::GetButtonDown("Toggle Camera")) {
        // The ranges are test benches, played by name outside the build list.
        SceneManager::LoadSceneByName(otherScene);
        return;
    }

    Show(healthText.get(), HealthLine());
    // The floor of 1 under the maximum prevents a division by zero. With 50 of 100 points the bar
    // fills to 0.5.
    if (Image* bar = healthBar.get(); bar && p)
        bar->SetFillAmount(Mathf::Clamp01(p->hitPoints / std::max(p->maximumHitPoints, 1.0f)));
    Show(weaponText.get(), WeaponLine());
    Show(ammoText.get(), AmmoLine());
    Show(scoreText.get(), ScoreLine());
    // The right side is true when the crosshair should be hidden, so equality means its state is
    // wrong. SetActive is thus called only on a change, as for the panel below.
    if (GameObject* cross = crosshair.get(); cross && cross->activeSelf() == (down || Scoped()))
        cross->SetActive(!down && !Scoped());
    if (GameObject* panel = downPanel.get(); panel && panel->activeSelf() != down) panel->SetActive(down);
}

// Writes the text only when it differs, so an unchanged readout isn't assigned again every frame.
void ArenaHud::Show(Text* text, const std::string& line) {
    if (text && text->text != line) text->text = line;
}

// Rounds up so that a living player with 0.3 points left reads 1 and not 0; negative points read
// 0.
std::string ArenaHud::HealthLine() const {
    const FPSPlayer* p = Player();
    if (!p) return "";
    return "HEALTH " + std::to_string(int(std::ceil(std::max(p->hitPoints, 0.0f))));
}

// The character kit's weapons win when both references are set; the rifle handler is asked only
// without them.
std::string ArenaHud::WeaponLine() const {
    if (const PlayerWeapons* w = weapons.get()) {
        const WeaponBehavior* in = w->current();
        if (!in || w->holstered()) return "HOLSTERED";
        // A weapon without a name of its own goes by its object's name.
        return Upper(in->weaponName.empty() ? in->gameObject->name : in->weaponName);
    }
    if (const GunHanddle* h = rifles.get()) {
        const auto* rifle = dynamic_cast<const ArenaRifle*>(h->CurrentGun());
        if (!rifle) return "";
        if (rifle->zoomLevel() >= 0 && rifle->zoomLevel() < int(rifle->zoomLevels.size()))
            return "SCOPE x" + std::to_string(int(std::lround(rifle->zoomLevels[std::size_t(rifle->zoomLevel())])));
        return Upper(rifle->gameObject->name);
    }
    return "";
}

// Follows the same order of kits as WeaponLine. Magazine weapons show rounds loaded and then the
// reserve, such as "5 / 25"; grenades have only the one count.
std::string ArenaHud::AmmoLine() const {
    if (const PlayerWeapons* w = weapons.get()) {
        const WeaponBehavior* in = w->current();
        if (!in || w->holstered()) return "";
        switch (in->kind) {
            case WeaponKind::Melee: return "";
            case WeaponKind::Grenade: return "x " + std::to_string(in->ammo);
            case WeaponKind::HitScan:
                if (in->reloading()) return "RELOADING";
                return std::to_string(in->bulletsLeft) + " / " + std::to_string(in->ammo);
        }
    }
    if (const GunHanddle* h = rifles.get()) {
        const auto* rifle = dynamic_cast<const ArenaRifle*>(h->CurrentGun());
        if (!rifle) return "";
        if (rifle->reloading()) return "RELOADING";
        return std::to_string(rifle->bulletsLeft) + " / " + std::to_string(rifle->ammo);
    }
    return "";
}

// Soldiers down are recounted from the scene on each call, while targets down come from the kit's
// static counter. A part whose total is 0 is left out, giving for example "SOLDIERS 2/5   TARGETS
// 1/3" or just one half.
std::string ArenaHud::ScoreLine() const {
    std::string line;
    if (soldiers_ > 0) {
        int dead = 0;
        for (Component* c : World::Get().FindObjectsOfType(CharacterDamage::StaticType()))
            if (static_cast<CharacterDamage*>(c)->dead()) ++dead;
        line = "SOLDIERS " + std::to_string(dead) + "/" + std::to_string(soldiers_);
    }
    if (targets_ > 0) {
        if (!line.empty()) line += "   ";
        // The cap keeps the readout from passing its total, so 4 kills with 3 targets reads 3/3.
        line += "TARGETS " + std::to_string(std::min(DamageManager::KilledAnimal, targets_)) + "/" +
                std::to_string(targets_);
    }
    return line;
}

}  // namespace demo
