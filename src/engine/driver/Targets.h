#pragma once
// How the driver finds the objects a script names, and how it writes them out.
//
// A TARGET with a '/' is a path from a scene root ("Canvas/PausePanel/Resume"); any other
// TARGET is an object name. Only objects of live scenes (and DontDestroyOnLoad) count, never
// templates or scenes still loading. A name must be unique: first among the objects active in
// the hierarchy, and when none of those has it, among the inactive ones (so `inactive
// PausePanel` works). An ambiguous target fails and lists the candidates.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace engine::driver {

struct Resolved {
    GameObject* object = nullptr;
    std::string problem;  // why nothing was found, when object is null
};

Resolved ResolveTarget(std::string_view target);

// Every object of the live scenes (and DontDestroyOnLoad), active or not, in tree order.
std::vector<GameObject*> AllSceneObjects();

// The object with its components (reflected fields) and children.
json::Value DumpObject(const GameObject* go);
// Every live scene that has objects: {"scenes": [{"name", "buildIndex", "active", "objects"}]}.
json::Value DumpWorld();

// "Transform, Text, Button": the component types of an object, for messages.
std::string ComponentList(const GameObject* go);

}  // namespace engine::driver
