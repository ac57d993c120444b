#pragma once
// Gives a character one of `enemyTexture` as its skin, drawn at random when it starts.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class NPCTexture : public engine::MonoBehaviour {
    LS_OBJECT(NPCTexture, engine::MonoBehaviour)
public:
    std::vector<std::string> enemyTexture;  // texture names

    void Start() override;
};
