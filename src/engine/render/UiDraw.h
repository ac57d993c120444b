#pragma once
// Draws the UI canvases over the 3D view: images (plain, sprite, filled), raw images and texts,
// in the raycaster's draw order, with selectable tints and canvas-group alpha already in
// Graphic::DrawColor. RectMask2D cuts drawing to its rect.
//
// The app calls UiDrawer::Install() once after Renderer::Install(). It also opens the
// immediate GUI (Gui.h) for OnGUI in each drawn frame and resets the GUI state every frame.
// Without a window nothing is drawn, but the GUI state is still reset.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

// One corner of a UI triangle: screen pixels (origin bottom-left), texture uv, colour.
struct UiVertex {
    float x, y, u, v, r, g, b, a;
};

class UiDrawer {
public:
    static void Install();
    static void Uninstall();
    static bool installed();
    // Draw calls the UI and the GUI issued in the last drawn frame.
    static int drawCalls();
};

// Triangles covering `amount` (0..1) of `rect` the way a filled image shows it; uv follows the
// same fraction of `uv`. Horizontal origin 0 is left, Vertical origin 0 bottom; the radial
// fills sweep about the centre (360), an edge's middle (180: 0 bottom, 1 right, 2 top, 3 left)
// or a corner (90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right).
void AppendFill(const Rect& rect, const Rect& uv, Image::FillMethod method, int origin, bool clockwise, float amount,
                Color color, std::vector<UiVertex>& out);
// Two triangles for a whole rect.
void AppendQuad(const Rect& rect, const Rect& uv, Color color, std::vector<UiVertex>& out);

namespace uidraw {
// True between the UI overlay of a drawn frame and the frame's end: GUI calls draw then.
bool FrameOpen();
// Queues triangles with a texture (null: plain colour); consecutive ones with the same
// texture go out in one draw.
void Draw(const std::vector<UiVertex>& triangles, const Texture* texture);
// Sends what is queued.
void Flush();
}  // namespace uidraw

}  // namespace engine
