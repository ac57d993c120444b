#pragma once
// Immediate GUI drawing for OnGUI: textures into pixel rects with the origin at the top-left
// and y going down, tinted by GUI::color and placed through GUI::matrix. Both are reset at
// the start of every frame. Calls draw at once when the frame is being drawn in a window
// (UiDrawer installed); elsewhere they do nothing.
#include <array>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

class GUI {
public:
    static inline Color color = Color::white;
    static inline Matrix4x4 matrix = Matrix4x4::identity;

    static void DrawTexture(const Rect& position, std::string_view textureName);
    static void DrawTexture(const Rect& position, const Texture* texture);

    // The corners of a GUI rect on the screen (origin bottom-left), through GUI::matrix, in
    // the order top-left, top-right, bottom-right, bottom-left of the rect.
    static std::array<Vector2, 4> ScreenCorners(const Rect& position);
    // White, identity: the state each frame starts with.
    static void ResetState();
};

class GUIUtility {
public:
    // Turns what is drawn next by `angle` degrees (clockwise on screen) about a GUI point.
    static void RotateAroundPivot(float angle, Vector2 pivotPoint);
    static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint);
};

}  // namespace engine
