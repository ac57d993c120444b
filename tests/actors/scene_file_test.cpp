// The props as a scene author writes them: every field name read from a scene file.
#include "ActorsFixture.h"
#include "actors/AnimatedMaterial.h"
#include "actors/PlanStop.h"
#include "actors/pathchanger.h"
#include "actors/planDestory.h"
#include "actors/rotation1.h"
#include "actors/triggerscript.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace actorstest {

using namespace engine;

class PropsSceneFile : public ActorsTest {};

TEST_F(PropsSceneFile, FieldsAreReadByTheirNames) {
    Scene* scene = SceneFiles::LoadText(R"({"objects": [
  {"id": "heli", "name": "Heli"},
  {"id": "a", "name": "A"}, {"id": "b", "name": "B"},
  {"name": "Crash zone", "components": [{"type": "planDestory", "BLast": "a", "path": "b", "objconn": "heli",
      "rotater": "a", "Fire": "b", "CUtScenCamera": "a", "canves": "b", "enemy": "a", "mainCamera": "b"}]},
  {"name": "Stopp1", "components": [{"type": "PlanStop", "objconn": "heli"}]},
  {"name": "default coin", "components": [{"type": "triggerscript", "bridgeAnimator": "a", "downPlank": "b",
      "upPlank": "a", "Hitparticle": "b", "Hitparticle1": "a", "fireOpeners": ["a", "b"]}]},
  {"name": "Arrow", "components": [{"type": "pathchanger", "heli": "heli", "Enemy": ["a", "b"],
      "MinX": 1.5, "MinY": 2, "minZ": 3}]},
  {"name": "Sheet", "components": [{"type": "AnimatedMaterial", "colCount": 8, "rowCount": 2, "rowNumber": 1,
      "colNumber": 3, "totalCells": 16, "fps": 24}]},
  {"name": "Wheel", "components": [{"type": "rotation1", "x": true, "z": true, "speed": 45}]}
]})", "props", "Props");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Log::ErrorCount(), 0u);
    auto find = [&](const char* name) -> GameObject* {
        for (GameObject* root : scene->roots)
            if (root->name == name) return root;
        return nullptr;
    };
    GameObject* heli = find("Heli");
    GameObject* a = find("A");
    GameObject* b = find("B");

    auto* crash = find("Crash zone")->GetComponent<planDestory>();
    EXPECT_EQ(crash->objconn.get(), heli);
    EXPECT_EQ(crash->BLast.get(), a);
    EXPECT_EQ(crash->mainCamera.get(), b);
    EXPECT_EQ(crash->CUtScenCamera.get(), a);
    EXPECT_EQ(find("Stopp1")->GetComponent<PlanStop>()->objconn.get(), heli);

    auto* volume = find("default coin")->GetComponent<triggerscript>();
    ASSERT_EQ(volume->fireOpeners.size(), 2u);
    EXPECT_EQ(volume->fireOpeners[1].get(), b);
    EXPECT_EQ(volume->Hitparticle1.get(), a);

    auto* guide = find("Arrow")->GetComponent<pathchanger>();
    EXPECT_EQ(guide->heli.get(), heli->transform());
    ASSERT_EQ(guide->Enemy.size(), 2u);
    EXPECT_FLOAT_EQ(guide->MinX, 1.5f);
    EXPECT_EQ(guide->MinY, 2);
    EXPECT_EQ(guide->minZ, 3);

    auto* sheet = find("Sheet")->GetComponent<AnimatedMaterial>();
    EXPECT_EQ(sheet->colCount, 8);
    EXPECT_EQ(sheet->rowNumber, 1);
    EXPECT_EQ(sheet->colNumber, 3);
    EXPECT_EQ(sheet->totalCells, 16);
    EXPECT_FLOAT_EQ(sheet->fps, 24.0f);

    auto* spin = find("Wheel")->GetComponent<rotation1>();
    EXPECT_TRUE(spin->x);
    EXPECT_FALSE(spin->y);
    EXPECT_TRUE(spin->z);
    EXPECT_FLOAT_EQ(spin->speed, 45.0f);
}

}  // namespace actorstest
