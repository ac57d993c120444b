/*
 * Draws a square radar in two stages: Plan works out an ordered list of pictures, each with its
 * own matrix, and OnGUI sends that list to the GUI. Plan places the corner, turns the map if
 * asked, and has DrawNav append a marker for each tagged object in range. Marker positions are
 * relative to the corner in `inposition`, so Place must run before the conversions. Both stages
 * change the global GUI matrix and put it back before they return.
 */
#include "actors/Navigation.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Register.h"
#include "engine/render/Gui.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// The names stand in the order of the enum's values, 0 to 4, so a change to Alignment has to be
// made here too.
const bool kEnumNames = [] {
    TypeRegistry::AddEnum(typeid(Alignment), {"None", "LeftTop", "RightTop", "LeftBot", "RightBot"});
    return true;
}();

}  // namespace

LS_REGISTER(Navigation)
void Navigation::Reflect(TypeBuilder<Navigation>& t) {
    (void)kEnumNames;
    t.LS_FIELD(Size)
        .LS_FIELD(Scale)
        .LS_FIELD(Distance)
        .LS_FIELD(PositionAlignment)
        .LS_FIELD(PositionOffset)
        .LS_FIELD(inposition)
        .LS_FIELD(MapRotation)
        .LS_FIELD(isMapShown)
        .LS_FIELD(EnemyTag)
        .LS_FIELD(Navtexture)
        .LS_FIELD(NavBG)
        .LS_FIELD(NavCompass)
        .LS_FIELD(switchDistance)
        .LS_FIELD(radarobjects)
        .LS_FIELD(borderobjects)
        .LS_METHOD(ShowNavigator);
}

// GUI y grows downwards, so the bottom corners subtract Size from the screen height. On a 1920 x
// 1080 screen with Size 400, RightBot gives (1520, 680) before the offset.
void Navigation::Place() {
    // The conversions divide by Scale, so zero or a negative value is replaced before any of them
    // runs.
    if (Scale <= 0.0f) Scale = 1.0f;
    const float w = float(Screen::width), h = float(Screen::height);
    Vector2 anchor{0.0f, 0.0f};
    switch (PositionAlignment) {
        case Alignment::RightTop: anchor = {w - Size, 0.0f}; break;
        case Alignment::LeftBot: anchor = {0.0f, h - Size}; break;
        case Alignment::RightBot: anchor = {w - Size, h - Size}; break;
        case Alignment::None:
        case Alignment::LeftTop: break;
    }
    inposition = anchor + PositionOffset;
}

void Navigation::Update() { Place(); }

// World x runs right and world z runs up the radar, which is why z is subtracted; height is
// ignored. With Size 400 and Scale 2, a target 100 units along +x lands at (100 + 400) / 2 = 250,
// 50 pixels right of the centre at 200.
Vector2 Navigation::ConvertToNavPosition(const Vector3& t) const {
    const Vector3 p = transform->position();
    return {inposition.x + ((t.x - p.x) + Size * Scale * 0.5f) / Scale,
            inposition.y + (Size * Scale * 0.5f - (t.z - p.z)) / Scale};
}

Vector2 Navigation::ConvertToPosition(const Vector3& target, int markerWidth) const {
    const Vector2 centre = Centre();
    const Vector2 away = ConvertToNavPosition(target) - centre;
    const float length = away.magnitude();
    // A target right above or below the camera has no direction, and dividing by its length would
    // fail.
    if (length <= 1e-6f) return centre;
    // Half the marker is kept inside the circle: Size 400 and a 32 pixel marker give a rim radius
    // of 200 - 16 = 184.
    const float rim = std::max(0.0f, Size * 0.5f - float(markerWidth / 2));
    return centre + away * (rim / length);
}

void Navigation::DrawNav(const std::vector<GameObject*>& objects, const std::string& marker, const Matrix4x4& matrix,
                         std::vector<Draw>& out) const {
    const Vector3 carrier = transform->position();
    const Texture* picture = Texture::Find(marker);
    const int w = picture->width(), h = picture->height();
    const float k = std::max(Scale, 1.0f);
    const Vector2 centre = Centre();
    for (GameObject* go : objects) {
        const Vector3 t = go->transform()->position();
        // This distance includes height, unlike the marker's place. Both sides are in world units,
        // so Distance 100 at Scale 2 reaches 200 units.
        if (Vector3::Distance(t, carrier) > Distance * Scale) continue;
        const Vector2 m = ConvertToNavPosition(t);
        const float r = (m - centre).magnitude();
        // With Size 400 and a 32 pixel marker, a radius of 183 stays put, while 184 and beyond
        // goes to the rim at 184, so a marker does not jump as it crosses over.
        const Vector2 at = r + float(w / 2) < Size * 0.5f ? m : ConvertToPosition(t, w);
        const float sw = float(w) / k, sh = float(h) / k;
        out.push_back({{at.x - sw * 0.5f, at.y - sh * 0.5f, sw * 2.0f, sh * 2.0f}, marker, matrix});
    }
}

float Navigation::Heading() const { return transform->eulerAngles().y; }

// Returns an empty list while the radar is hidden, before the GUI matrix is touched.
std::vector<Navigation::Draw> Navigation::Plan() {
    std::vector<Draw> out;
    if (!isMapShown) return out;
    Place();
    const Matrix4x4 base = GUI::matrix;
    const Vector2 centre = Centre();
    const float heading = Heading();
    if (MapRotation) GUIUtility::RotateAroundPivot(-heading, centre);
    const Matrix4x4 map = GUI::matrix;

    // The background goes under the markers, or it would hide them.
    if (!NavBG.empty()) out.push_back({{inposition.x, inposition.y, Size, Size}, NavBG, map});

    if (EnemyTag.size() < 2 || Navtexture.size() < 2) {
        // The flag limits the message to one per component, as this runs on every GUI call.
        if (!warnedTags_)
            Log::Error("Navigation on '" + gameObject->name +
                       "' needs two EnemyTag entries (\"Flesh\", \"Dead\") and a Navtexture for each in the inspector !");
        warnedTags_ = true;
    }
    // Each index is checked by itself, so one complete tag and texture pair still draws when the
    // other is missing.
    auto list = [&](std::size_t i, const char* expected) {
        if (i < EnemyTag.size() && i < Navtexture.size() && EnemyTag[i] == expected && !Navtexture[i].empty())
            DrawNav(GameObject::FindGameObjectsWithTag(EnemyTag[i]), Navtexture[i], map, out);
    };
    for (std::size_t pass = 0; pass < EnemyTag.size(); ++pass) {
        list(0, "Flesh");
        list(1, "Dead");
    }

    // With MapRotation on, this undoes the map's turn about the same centre and the compass stays
    // upright; with it off, the compass alone turns by the heading.
    GUIUtility::RotateAroundPivot(heading, centre);
    if (!NavCompass.empty()) {
        const Texture* compass = Texture::Find(NavCompass);
        const int w = compass->width(), h = compass->height();
        out.push_back({{centre.x - float(w / 2), centre.y - float(h / 2), float(w), float(h)}, NavCompass, GUI::matrix});
    }
    GUI::matrix = base;
    return out;
}

void Navigation::OnGUI() {
    const std::vector<Draw> draws = Plan();
    if (draws.empty()) return;
    const Matrix4x4 base = GUI::matrix;
    for (const Draw& d : draws) {
        GUI::matrix = d.matrix;
        GUI::DrawTexture(d.rect, d.texture);
    }
    GUI::matrix = base;
}
