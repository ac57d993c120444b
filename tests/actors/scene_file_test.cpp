// The props as a scene author writes them: every field name read from a scene file.
#include "ActorsFixture.h"
#include "actors/AnimatedMaterial.h"
#include "actors/Enemy.h"
#include "actors/EnemyBehaviour.h"
#include "actors/WavesManager.h"
#include "actors/bombs.h"
#include "actors/PlanStop.h"
#include "actors/pathchanger.h"
#include "actors/planDestory.h"
#include "actors/rotation1.h"
#include "actors/triggerscript.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "kits/character/AI.h"

namespace actorstest {

using namespace engine;

// Loads scenes from JSON text and compares the fields of the created components with the values
// written there. Objects refer to each other by "id", while the tests look them up by "name", so a
// correct pointer proves that the id was resolved. Each test first requires a scene and an empty
// error log, and only then reads fields. Renaming a field in a component without changing the
// scene files is what these tests are meant to catch.
class PropsSceneFile : public ActorsTest {};

TEST_F(PropsSceneFile, FieldsAreReadByTheirNames) {
    // Neighbouring object fields alternate between "a" and "b", so two names mixed up in the
    // reading would give the wrong object instead of passing by luck.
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
    // Only some of the fields are compared below; for the others, the empty error log is the
    // check.
    EXPECT_EQ(Log::ErrorCount(), 0u);
    // Searches the root objects only, which is enough because no object here has a parent. An
    // unknown name gives nullptr, and most callers use the result directly, so the names must
    // match the JSON exactly.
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
    // The size is asserted first because the next line indexes the second entry.
    ASSERT_EQ(volume->fireOpeners.size(), 2u);
    EXPECT_EQ(volume->fireOpeners[1].get(), b);
    EXPECT_EQ(volume->Hitparticle1.get(), a);

    auto* guide = find("Arrow")->GetComponent<pathchanger>();
    // The same id "heli" gives a GameObject in planDestory and a Transform here: the type of the
    // field decides what the reference becomes.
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
    // "y" is left out of the JSON, so this checks that an omitted field keeps its default of
    // false.
    EXPECT_FALSE(spin->y);
    EXPECT_TRUE(spin->z);
    EXPECT_FLOAT_EQ(spin->speed, 45.0f);
}

TEST_F(PropsSceneFile, HuntSpawnersAndSoldiersReadTheirFieldsByName) {
    // The four route lists have different lengths or contents (r0 and r1, r1 alone, none, r0
    // alone), so a list read into the wrong field is noticed.
    Scene* scene = SceneFiles::LoadText(R"({"objects": [
  {"id": "r0", "name": "R0", "components": [{"type": "WaypointGroup"}]},
  {"id": "r1", "name": "R1", "components": [{"type": "WaypointGroup"}]},
  {"id": "s0", "name": "S0"}, {"id": "cmd", "name": "FPS Player"}, {"id": "t", "name": "Terrorist"},
  {"name": "Spawner", "components": [{"type": "WavesManager", "enemyPref": "t", "enemiesWaypoints": ["r0", "r1"],
      "enemiesWaypoints1": ["r1"], "enemiesWaypoints2": [], "enemiesWaypoints3": ["r0"], "minimumEnemies": 2,
      "maximumEnemies": 4, "levelEnemies": 3, "playerPosition": ["s0"], "player": "cmd", "enemyPosition": ["s0"]}]},
  {"name": "Bomber", "components": [{"type": "bombs", "ObjectToCreate": "t", "SpawnPosition": "s0", "maxCopies": 4}]},
  {"name": "Roamer", "components": [{"type": "Enemy", "GravityMult": 2, "Slip": 4, "Speed": 5, "Myself": "t",
      "RunPose": "Sprint", "IdlePose": "Stand", "DistanceToGround": 0.3, "roamArea": "s0"}]},
  {"name": "Guard", "components": [{"type": "EnemyBehaviour", "shooting_Point": "s0", "player": "cmd"}]}
]})", "hunt", "Hunt");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Log::ErrorCount(), 0u);
    auto find = [&](const char* name) -> GameObject* {
        for (GameObject* root : scene->roots)
            if (root->name == name) return root;
        return nullptr;
    };
    auto* waves = find("Spawner")->GetComponent<WavesManager>();
    // Many checks below go through this pointer, so a missing component has to end the test here.
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(waves->enemyPref.get(), find("Terrorist"));
    ASSERT_EQ(waves->enemiesWaypoints.size(), 2u);
    // The list names objects, but its entries must arrive as the WaypointGroup components on them.
    // The second entry is checked so that order counts too.
    EXPECT_EQ(waves->enemiesWaypoints[1].get(), find("R1")->GetComponent<WaypointGroup>());
    EXPECT_EQ(waves->enemiesWaypoints1.size(), 1u);
    // A list written as empty must load without an error and stay empty.
    EXPECT_TRUE(waves->enemiesWaypoints2.empty());
    EXPECT_EQ(waves->enemiesWaypoints3[0].get(), find("R0")->GetComponent<WaypointGroup>());
    EXPECT_EQ(waves->minimumEnemies, 2);
    EXPECT_EQ(waves->maximumEnemies, 4);
    EXPECT_EQ(waves->levelEnemies, 3);
    EXPECT_EQ(waves->player.get(), find("FPS Player"));
    EXPECT_EQ(waves->playerPosition[0].get(), find("S0"));

    auto* bomber = find("Bomber")->GetComponent<bombs>();
    // "s0" is read as a Transform here and as a GameObject in playerPosition, roamArea and
    // shooting_Point, so one id serves both kinds of field.
    EXPECT_EQ(bomber->SpawnPosition.get(), find("S0")->transform());
    EXPECT_EQ(bomber->maxCopies, 4);

    auto* roamer = find("Roamer")->GetComponent<Enemy>();
    // GravityMult, Slip and Speed are written as whole numbers in the JSON and must still load
    // into float fields.
    EXPECT_FLOAT_EQ(roamer->GravityMult, 2.0f);
    EXPECT_FLOAT_EQ(roamer->Slip, 4.0f);
    EXPECT_FLOAT_EQ(roamer->Speed, 5.0f);
    EXPECT_EQ(roamer->RunPose, "Sprint");
    EXPECT_EQ(roamer->IdlePose, "Stand");
    EXPECT_FLOAT_EQ(roamer->DistanceToGround, 0.3f);
    EXPECT_EQ(roamer->roamArea.get(), find("S0"));

    EXPECT_EQ(find("Guard")->GetComponent<EnemyBehaviour>()->shooting_Point.get(), find("S0"));
}

}  // namespace actorstest
