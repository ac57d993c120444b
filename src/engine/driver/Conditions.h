#pragma once
// The conditions of `expect` and `until`, checked against the running game.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/driver/Script.h"

namespace engine::driver {

struct Observation {
    bool holds = false;
    std::string seen;  // what the game showed, for the failure message
};

Observation Evaluate(const Condition& condition);

// `log` conditions see the lines written from this one on (0: all the ring holds). The
// executor moves it as included scripts begin and end, so each sees only its own run.
void SetLogScope(std::uint64_t firstLine);

// Equal JSON, except that numbers may differ by a small tolerance (float fields written out
// as doubles never match a typed decimal exactly).
bool JsonNear(const json::Value& found, const json::Value& want);

// The value of "Component.field[.member|.index...]" on an object, as its dump writes it.
// Returns false with a message naming what is missing.
bool ReadFieldPath(const GameObject* go, const std::string& path, json::Value& out, std::string& problem,
                   const char** fieldType = nullptr);

}  // namespace engine::driver
