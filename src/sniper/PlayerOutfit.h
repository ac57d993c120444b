#pragma once
// The Sea rig is one body for every character of the character select: what the player sees
// of it - the sleeves and gloves of the first-person arms - takes the colours of the character
// it plays. The mission controller tells it which one when it makes the character active
// ("SetCharacter", the index into its players, counted from 0); until then it wears the
// scene's own colours.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class MeshRenderer;
}

// One character's colours.
struct Outfit {
    LS_RECORD(Outfit)
    std::string Name;
    engine::Color Sleeve = engine::Color::white;
    engine::Color Glove = engine::Color::white;
};

class PlayerOutfit : public engine::MonoBehaviour {
    LS_OBJECT(PlayerOutfit, engine::MonoBehaviour)
public:
    std::vector<Outfit> Outfits;                       // by character, in the selection's order
    std::vector<engine::Ref<engine::MeshRenderer>> Sleeves;
    std::vector<engine::Ref<engine::MeshRenderer>> Gloves;
    int current = -1;                                  // the outfit worn, -1 before any

    void SetCharacter(int index);
};
