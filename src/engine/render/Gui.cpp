#include "engine/render/Gui.h"

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDraw.h"

namespace engine {

void GUI::ResetState() {
    color = Color::white;
    matrix = Matrix4x4::identity;
}

std::array<Vector2, 4> GUI::ScreenCorners(const Rect& r) {
    const Vector2 gui[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    std::array<Vector2, 4> out;
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = matrix.MultiplyPoint3x4({gui[i].x, gui[i].y, 0.0f});
        out[std::size_t(i)] = {p.x, float(Screen::height) - p.y};
    }
    return out;
}

void GUI::DrawTexture(const Rect& position, std::string_view textureName) {
    // Nothing draws outside a drawn frame, so a headless run does not even load the picture.
    if (!uidraw::FrameOpen()) return;
    DrawTexture(position, textureName.empty() ? nullptr : Texture::Find(textureName));
}

void GUI::DrawTexture(const Rect& position, const Texture* texture) {
    if (!uidraw::FrameOpen() || position.width == 0 || position.height == 0) return;
    const std::array<Vector2, 4> p = ScreenCorners(position);
    const Color c = color;
    // The picture's top row at the rect's top edge; GL uv has v = 1 at the top.
    auto v = [&](int i, float u, float w) { return UiVertex{p[std::size_t(i)].x, p[std::size_t(i)].y, u, w, c.r, c.g, c.b, c.a}; };
    const UiVertex tl = v(0, 0, 1), tr = v(1, 1, 1), br = v(2, 1, 0), bl = v(3, 0, 0);
    uidraw::Draw({tl, tr, br, tl, br, bl}, texture);
    // OnGUI has no end hook before the frame is shown, so each call goes out at once.
    uidraw::Flush();
}

void GUIUtility::RotateAroundPivot(float angle, Vector2 pivot) {
    const Matrix4x4 around = Matrix4x4::Translate({pivot.x, pivot.y, 0}) * Matrix4x4::Rotate(Quaternion::Euler(0, 0, angle)) *
                             Matrix4x4::Translate({-pivot.x, -pivot.y, 0});
    GUI::matrix = around * GUI::matrix;
}

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
    const Matrix4x4 around = Matrix4x4::Translate({pivot.x, pivot.y, 0}) * Matrix4x4::Scale({scale.x, scale.y, 1}) *
                             Matrix4x4::Translate({-pivot.x, -pivot.y, 0});
    GUI::matrix = around * GUI::matrix;
}

}  // namespace engine
