/*
 * Gives the reflection system the fields of the camera filters and keeps the fixed table of colour
 * looks. A ColorCorrection stores just a number and a strength; PresetLook turns the number into a
 * row of the table, and PresetCount and PresetName work from the same table. No filtering happens
 * here.
 */
#include "engine/render/CameraFilters.h"

#include <iterator>

#include "engine/reflect/Register.h"

namespace engine {

// The base adds no fields of its own, so its list is empty.
LS_REGISTER(CameraFilter)
void CameraFilter::Reflect(TypeBuilder<CameraFilter>&) {}

LS_REGISTER(ColorCorrection)
void ColorCorrection::Reflect(TypeBuilder<ColorCorrection>& t) {
    t.LS_FIELD(preset).LS_FIELD(strength);
}

LS_REGISTER(RgbFilter)
void RgbFilter::Reflect(TypeBuilder<RgbFilter>& t) {
    t.LS_FIELD(red)
        .LS_FIELD(green)
        .LS_FIELD(blue)
        .LS_FIELD(brightness);
}

LS_REGISTER(FocusBlur)
void FocusBlur::Reflect(TypeBuilder<FocusBlur>& t) {
    t.LS_FIELD(blurSize).LS_FIELD(focusSize);
}

namespace {
// The numbered looks. The numbers are part of the scenes (mission 5 asks for 16), so new
// looks go at the end.
const ColorCorrection::Look kLooks[] = {
    {"None", 1.00f, 1.00f, 0.00f, {1.00f, 1.00f, 1.00f}, {0, 0, 0, 0}},
    {"Warm", 1.05f, 1.05f, 0.00f, {1.08f, 1.00f, 0.88f}, {0.02f, 0.01f, 0, 0}},
    {"Cool", 1.00f, 1.05f, 0.00f, {0.90f, 0.98f, 1.10f}, {0, 0.01f, 0.03f, 0}},
    {"Sepia", 0.00f, 1.05f, 0.02f, {1.10f, 0.92f, 0.70f}, {0.03f, 0.01f, 0, 0}},
    {"Noir", 0.00f, 1.30f, -0.03f, {1.00f, 1.00f, 1.00f}, {0, 0, 0, 0}},
    {"Vivid", 1.45f, 1.15f, 0.00f, {1.00f, 1.00f, 1.00f}, {0, 0, 0, 0}},
    {"Faded", 0.65f, 0.80f, 0.06f, {1.00f, 0.98f, 0.95f}, {0.03f, 0.03f, 0.04f, 0}},
    {"Sunset", 1.15f, 1.05f, 0.00f, {1.15f, 0.88f, 0.72f}, {0.04f, 0.00f, 0.02f, 0}},
    {"Night", 0.55f, 1.10f, -0.12f, {0.65f, 0.78f, 1.05f}, {0, 0.01f, 0.04f, 0}},
    {"Desert", 0.90f, 1.05f, 0.03f, {1.10f, 1.00f, 0.80f}, {0.02f, 0.01f, 0, 0}},
    {"Forest", 1.05f, 1.05f, 0.00f, {0.90f, 1.08f, 0.88f}, {0, 0.02f, 0, 0}},
    {"Arctic", 0.70f, 1.10f, 0.05f, {0.92f, 1.00f, 1.12f}, {0.02f, 0.03f, 0.05f, 0}},
    {"Dusk", 0.85f, 1.10f, -0.05f, {1.00f, 0.86f, 1.00f}, {0.03f, 0, 0.05f, 0}},
    {"Matrix", 0.40f, 1.20f, 0.00f, {0.70f, 1.25f, 0.70f}, {0, 0.03f, 0, 0}},
    {"Bleach", 0.45f, 1.35f, 0.04f, {1.00f, 1.00f, 1.00f}, {0, 0, 0, 0}},
    {"Cinema", 1.10f, 1.20f, -0.02f, {1.04f, 0.98f, 0.94f}, {0, 0.02f, 0.04f, 0}},
    {"BlueJeans", 0.80f, 1.10f, 0.00f, {0.78f, 0.92f, 1.25f}, {0.00f, 0.02f, 0.07f, 0}},
    {"Rose", 1.00f, 1.00f, 0.02f, {1.10f, 0.92f, 0.98f}, {0.04f, 0, 0.02f, 0}},
    {"Gold", 1.10f, 1.05f, 0.02f, {1.12f, 1.02f, 0.70f}, {0.03f, 0.02f, 0, 0}},
    {"Ghost", 0.20f, 0.90f, 0.08f, {0.92f, 1.00f, 1.05f}, {0.03f, 0.05f, 0.06f, 0}},
};
}  // namespace

// Counted from the table, so a look added at the end widens the valid range by itself; with the 20
// rows above, presets run from 0 to 19.
int ColorCorrection::PresetCount() { return int(std::size(kLooks)); }

// Any int may come in from a scene: 16 gives BlueJeans, while -1 and 20 both give row 0. The
// reference points into the constant table, so it stays valid while the program runs.
const ColorCorrection::Look& ColorCorrection::PresetLook(int preset) {
    return preset >= 0 && preset < PresetCount() ? kLooks[preset] : kLooks[0];
}

// Goes through PresetLook, so an out-of-range number reads "None".
std::string ColorCorrection::PresetName(int preset) { return PresetLook(preset).name; }

}  // namespace engine
