/*
 * Paints a set of textures in code, draws a radar scope with them through the immediate-mode GUI,
 * and moves objects round a circle. Update advances the sweep angle and the age of the ping, and
 * OnGUI only reads them. BlipPosition is the one mapping from world to scope, shared by the
 * drawing and the contact count, so the readout agrees with the blips. The textures must be
 * registered before the first OnGUI, which Awake sees to. GalleryOrbit works on its own and shares
 * no state with the radar.
 */
#include "demo/GalleryRadar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/loop/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"
#include "engine/render/Gui.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace demo {

LS_REGISTER(GalleryRadar)
void GalleryRadar::Reflect(TypeBuilder<GalleryRadar>& t) {
    t.LS_FIELD(size)
        .LS_FIELD(margin)
        .LS_FIELD(range)
        .LS_FIELD(sweepSpeed)
        .LS_FIELD(center)
        .LS_FIELD(contacts)
        .LS_FIELD(readout)
        .LS_FIELD(pings)
        .LS_METHOD(Ping);
}

LS_REGISTER(GalleryOrbit)
void GalleryOrbit::Reflect(TypeBuilder<GalleryOrbit>& t) {
    t.LS_FIELD(centerPoint)
        .LS_FIELD(radius)
        .LS_FIELD(degreesPerSecond)
        .LS_FIELD(bobHeight);
}

namespace {

// Also the divisor that turns the ping's age into its progress from 0 to 1 in OnGUI.
constexpr float kPingSeconds = 1.2f;
// With 2.5 degrees between copies the tail reaches 14 * 2.5 = 35 degrees behind the sweep.
constexpr int kAfterglowLines = 14;
constexpr float kAfterglowStep = 2.5f;  // degrees between the sweep's fading copies

// A square RGBA picture painted pixel by pixel from its centre: paint(dx, dy, distance)
// returns the colour of a pixel, dx and dy measured from the middle (y down).
template <class Paint>
std::vector<uint8_t> Painted(int side, Paint paint) {
    std::vector<uint8_t> rgba(std::size_t(side) * side * 4);
    // For an even side the middle falls between pixels: a side of 32 gives 15.5, so the nearest
    // pixels lie 0.5 away on each axis.
    const float mid = float(side - 1) * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float dx = float(x) - mid, dy = float(y) - mid;
            const Color c = paint(dx, dy, std::sqrt(dx * dx + dy * dy));
            uint8_t* p = rgba.data() + (std::size_t(y) * side + x) * 4;
            p[0] = uint8_t(std::lround(Mathf::Clamp01(c.r) * 255));
            p[1] = uint8_t(std::lround(Mathf::Clamp01(c.g) * 255));
            p[2] = uint8_t(std::lround(Mathf::Clamp01(c.b) * 255));
            p[3] = uint8_t(std::lround(Mathf::Clamp01(c.a) * 255));
        }
    return rgba;
}

// How much of a pixel a line of half width `half` at distance `d` covers (smoothed edge).
float Line(float d, float half) { return Mathf::Clamp01(half + 0.5f - std::fabs(d)); }

// Blends the colour by amount times the upper alpha, but keeps the larger alpha instead of adding
// them up, so grid lines can't make the face more transparent.
Color Over(Color under, Color over, float amount) {
    const float a = Mathf::Clamp01(amount) * over.a;
    return {under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a, under.b + (over.b - under.b) * a,
            std::max(under.a, a)};
}

// Clamping t to the segment measures from the nearer end for points beyond it, which rounds the
// ends of a stroke. The two ends must differ, or the division is by zero.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / Vector2::Dot(ab, ab));
    return (p - (a + ab * t)).magnitude();
}

std::vector<uint8_t> DiscPixels(int side) {
    // The spare pixel leaves room for the smoothed rim inside the picture. A side of 128 gives a
    // radius of 63, with grid circles at 21 and 42.
    const float r = float(side) * 0.5f - 1.0f;
    const Color face{0.04f, 0.16f, 0.09f, 0.86f};
    const Color grid{0.22f, 0.62f, 0.34f, 1.0f};
    const Color rim{0.45f, 0.95f, 0.55f, 1.0f};
    return Painted(side, [&](float dx, float dy, float d) {
        if (d > r + 0.5f) return Color(0, 0, 0, 0);
        // A little brighter towards the middle, as a lit scope face.
        Color c = face;
        c.g += 0.06f * (1.0f - d / r);
        c = Over(c, grid, Line(d - r / 3.0f, 0.6f) * 0.8f);
        c = Over(c, grid, Line(d - r * 2.0f / 3.0f, 0.6f) * 0.8f);
        c = Over(c, grid, std::max(Line(dx, 0.5f), Line(dy, 0.5f)) * 0.55f);
        // Painted after the grid so that the rim covers the ends of the cross lines.
        c = Over(c, rim, Line(d - (r - 1.5f), 1.5f));
        // Fades the last pixel, from r - 0.5 to r + 0.5, which meets the transparent area outside
        // without a jagged edge.
        c.a *= Mathf::Clamp01(r + 0.5f - d);
        return c;
    });
}

std::vector<uint8_t> CheckerPixels() {
    constexpr int side = 64, cell = 16;
    std::vector<uint8_t> rgba(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Neighbouring cells differ by one in the sum, so they alternate: pixel (20, 5) is in
            // cell (1, 0) and is dark. Four cells a side, an even number, keep the pattern
            // unbroken when the picture is tiled.
            const bool light = ((x / cell) + (y / cell)) % 2 == 0;
            // Grout takes only the first row and column of a cell, so tiled copies don't get a
            // double line at the seam.
            const bool grout = x % cell == 0 || y % cell == 0;
            uint8_t* p = rgba.data() + (std::size_t(y) * side + x) * 4;
            const uint8_t c[3] = {uint8_t(grout ? 96 : light ? 222 : 168), uint8_t(grout ? 84 : light ? 204 : 132),
                                  uint8_t(grout ? 70 : light ? 160 : 92)};
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    return rgba;
}

}  // namespace

void GalleryRadar::RegisterTextures() {
    // Once per texture cache: a second registration would free pictures already in use.
    static Texture* made = nullptr;
    if (made && Texture::Held(kDisc) == made) return;
    made = Texture::Register(kDisc, 128, 128, DiscPixels(128));
    Texture::Register(kBlip, 32, 32, Painted(32, [](float, float, float d) {
        const float a = Mathf::Clamp01(1.0f - d / 15.0f);
        // The smoothstep curve is level at both ends, so the blip has a soft core and fades out at
        // 15 pixels without a visible edge.
        return Color(1, 1, 1, a * a * (3.0f - 2.0f * a));
    }));
    Texture::Register(kRing, 128, 128, Painted(128, [](float, float, float d) {
        // A bright line at radius 60 with a quarter-strength glow just inside it. The sum may pass
        // 1, and Painted clamps it.
        return Color(1, 1, 1, Line(d - 60.0f, 1.6f) + 0.25f * Line(d - 57.0f, 2.5f));
    }));
    Texture::Register(kReticle, 64, 64, Painted(64, [](float dx, float dy, float d) {
        float a = Line(d - 24.0f, 2.0f);
        // Cross hairs from the ring inwards, with a gap round the middle dot.
        if (d > 9.0f && d < 30.0f) a = std::max(a, std::max(Line(dx, 1.2f), Line(dy, 1.2f)));
        // The dot is solid to 2.5 pixels and gone at 3.5.
        a = std::max(a, Mathf::Clamp01(3.5f - d));
        return Color(1, 1, 1, a);
    }));
    Texture::Register(kTick, 32, 32, Painted(32, [](float dx, float dy, float) {
        // Undoes the centring of Painted (its middle is 15.5 here), so the stroke's points can be
        // given in plain pixel coordinates with y down.
        const Vector2 p{dx + 15.5f, dy + 15.5f};
        const float d = std::min(SegmentDistance(p, {6, 17}, {13, 24}), SegmentDistance(p, {13, 24}, {26, 8}));
        return Color(1, 1, 1, Line(d, 2.6f));
    }));
    Texture::Register(kGauge, 96, 96, Painted(96, [](float, float, float d) {
        // The product of two edges leaves a band from 33 to 47 pixels, with one pixel of smoothing
        // on each side.
        return Color(1, 1, 1, Mathf::Clamp01(47.0f - d) * Mathf::Clamp01(d - 33.0f));
    }));
    Texture* checker = Texture::Register(kChecker, 64, 64, CheckerPixels());
    // Point filtering keeps the cell edges hard when the picture is enlarged.
    checker->filterMode = FilterMode::Point;
}

void GalleryRadar::Awake() {
    RegisterTextures();
    ShowReadout();
}

// A ping during a running one sets the age back to 0, so the ring starts again from the middle and
// a second ring isn't added.
void GalleryRadar::Ping() {
    ++pings;
    pingAge_ = 0.0f;
    ShowReadout();
}

// Recomputed from the screen width on each call, so the scope keeps to the top right corner after
// a resize. On a 1920 wide screen, a margin of 20 and a size of 200 put its left edge at 1700.
Rect GalleryRadar::ScopeRect() const { return {float(Screen::width) - margin - size, margin, size, size}; }

// Maps a world position to the scope with the heading pointing up, ignoring height. It returns
// false and leaves out untouched when the point is beyond range. Without a center the world origin
// and +z are used.
bool GalleryRadar::BlipPosition(const Vector3& world, Vector2& out) const {
    Vector3 origin = Vector3::zero;
    Vector2 ahead{0.0f, 1.0f};  // the heading on the ground, as (x, z)
    if (Transform* c = center.get()) {
        origin = c->position();
        const Vector3 f = c->forward();
        // A heading that points almost straight up or down has no usable direction on the ground,
        // so the default stays and a near-zero vector isn't normalized.
        if (Vector2 flat{f.x, f.z}; flat.sqrMagnitude() > 1e-6f) ahead = flat.normalized();
    }
    const Vector2 rel{world.x - origin.x, world.z - origin.z};
    // Right of the heading is (z, -x) of it on the left-handed ground.
    const float across = rel.x * ahead.y - rel.y * ahead.x;
    const float along = Vector2::Dot(rel, ahead);
    // Comparing squares saves a root, and refusing a range of 0 or less also protects the division
    // below.
    if (range <= 0.0f || across * across + along * along > range * range) return false;
    const Rect scope = ScopeRect();
    const float scale = size * 0.5f / range;
    // Screen y grows downwards, so ahead is subtracted. With size 200 and range 50 the scale is 2,
    // and a contact 25 ahead sits 50 pixels above the middle.
    out = {scope.center().x + across * scale, scope.center().y - along * scale};
    return true;
}

int GalleryRadar::contactsInRange() const {
    int n = 0;
    Vector2 p;
    for (const auto& c : contacts)
        if (GameObject* go = c.get(); go && go->activeInHierarchy() && BlipPosition(go->transform()->position(), p)) ++n;
    return n;
}

void GalleryRadar::ShowReadout() {
    Text* text = readout.get();
    if (!text) return;
    const int n = contactsInRange();
    // The string is rebuilt only when a number in it has changed, since Update calls this every
    // frame.
    if (n == shownContacts_ && pings == shownPings_) return;
    shownContacts_ = n;
    shownPings_ = pings;
    text->text = "Contacts " + std::to_string(n) + "   Pings " + std::to_string(pings);
}

void GalleryRadar::Update() {
    sweep_ = std::fmod(sweep_ + sweepSpeed * Time::deltaTime, 360.0f);
    // std::fmod keeps the sign of its input, so a negative sweepSpeed needs this to stay within 0
    // to 360.
    if (sweep_ < 0.0f) sweep_ += 360.0f;
    if (pingAge_ >= 0.0f) {
        pingAge_ += Time::deltaTime;
        // A negative age means that no ping is running; Update and OnGUI both test for it.
        if (pingAge_ > kPingSeconds) pingAge_ = -1.0f;
    }
    ShowReadout();
}

void GalleryRadar::OnGUI() {
    const Rect scope = ScopeRect();
    const Vector2 mid = scope.center();
    const float r = size * 0.5f;
    // The GUI's colour and matrix are global, so both are saved here and put back for whatever
    // draws next.
    const Color tint = GUI::color;
    const Matrix4x4 base = GUI::matrix;

    GUI::DrawTexture(scope, kDisc);

    // The sweep and its fading afterglow, each a thin bar from the middle to the rim turned
    // about the middle.
    for (int i = kAfterglowLines; i >= 0; --i) {
        const float fade = 1.0f - float(i) / float(kAfterglowLines + 1);
        // Each turn starts from the saved matrix; otherwise the rotations would add up from bar to
        // bar.
        GUI::matrix = base;
        GUIUtility::RotateAroundPivot(sweep_ - float(i) * kAfterglowStep, mid);
        GUI::color = i == 0 ? Color(0.7f, 1.0f, 0.75f, 0.95f) : Color(0.3f, 0.95f, 0.45f, 0.35f * fade * fade);
        const float w = i == 0 ? 3.0f : 4.0f;
        GUI::DrawTexture({mid.x - w * 0.5f, mid.y - r + 3.0f, w, r - 3.0f}, Texture::White());
    }
    GUI::matrix = base;

    if (pingAge_ >= 0.0f) {
        // Halfway through, at 0.6 seconds, the ring has half the scope's radius and half its
        // opacity.
        const float t = pingAge_ / kPingSeconds;
        const float pr = r * t;
        GUI::color = Color(0.6f, 1.0f, 0.7f, 1.0f - t);
        GUI::DrawTexture({mid.x - pr, mid.y - pr, pr * 2.0f, pr * 2.0f}, kRing);
    }

    // Blips glow as the sweep passes and dim until it comes round again.
    for (const auto& c : contacts) {
        GameObject* go = c.get();
        Vector2 p;
        if (!go || !go->activeInHierarchy() || !BlipPosition(go->transform()->position(), p)) continue;
        // Passing x before the upward distance gives a compass bearing, 0 at the top and 90 to the
        // right, in the same terms as sweep_.
        float bearing = std::atan2(p.x - mid.x, mid.y - p.y) * Mathf::Rad2Deg;
        if (bearing < 0.0f) bearing += 360.0f;
        // How many degrees the sweep is past the blip. Adding 720 keeps the value positive before
        // the wrap: a sweep at 10 and a bearing of 350 give 380, which wraps to 20.
        float since = std::fmod(sweep_ - bearing + 720.0f, 360.0f);
        const float glow = 1.0f - 0.7f * since / 360.0f;
        GUI::color = Color(1.0f, 0.42f, 0.25f, glow);
        // Glow runs from 1 down to about 0.3, so the blip shrinks from 20 pixels to about 16 as it
        // dims.
        const float b = 14.0f + 6.0f * glow;
        GUI::DrawTexture({p.x - b * 0.5f, p.y - b * 0.5f, b, b}, kBlip);
    }
    // The player in the middle.
    GUI::color = Color(0.85f, 1.0f, 0.9f, 1.0f);
    GUI::DrawTexture({mid.x - 5.0f, mid.y - 5.0f, 10.0f, 10.0f}, kBlip);
    GUI::color = tint;
}

// Angle 0 lies on +z and grows towards +x. The doubled angle makes the height rise and fall twice
// per lap.
void GalleryOrbit::Place() {
    const float a = angle_ * Mathf::Deg2Rad;
    const Vector3 p{centerPoint.x + std::sin(a) * radius, centerPoint.y + std::sin(a * 2.0f) * bobHeight,
                    centerPoint.z + std::cos(a) * radius};
    transform->SetPosition(p);
    // Face along the circle.
    transform->SetRotation(Quaternion::Euler(0.0f, angle_ + (degreesPerSecond >= 0.0f ? 90.0f : -90.0f), 0.0f));
}

void GalleryOrbit::Update() {
    // Wrapping keeps the angle small, so float precision doesn't wear away over a long run. A
    // negative result is fine for the sine, the cosine and the yaw.
    angle_ = std::fmod(angle_ + degreesPerSecond * Time::deltaTime, 360.0f);
    Place();
}

}  // namespace demo
