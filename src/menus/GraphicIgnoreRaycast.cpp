/*
 * Rejects every screen point through the raycast filter, so the point itself is ignored.
 */
#include "menus/GraphicIgnoreRaycast.h"

#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(GraphicIgnoreRaycast)
void GraphicIgnoreRaycast::Reflect(TypeBuilder<GraphicIgnoreRaycast>&) {}

bool GraphicIgnoreRaycast::IsRaycastLocationValid(Vector2) { return false; }
