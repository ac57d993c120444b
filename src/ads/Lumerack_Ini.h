#pragma once
// Starts the mobile analytics service with its scene: the service checks its dependencies in
// the background; once it answers, collection is switched on and, when everything is there,
// the default application instance is taken. Nothing waits for it.
#include "engine/core/Component.h"

class Lumerack_Ini : public engine::MonoBehaviour {
    LS_OBJECT(Lumerack_Ini, engine::MonoBehaviour)
public:
    void Start() override;
};
