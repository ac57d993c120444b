/*
 * Sets static flags of six actor classes back to false; being static, they outlive the objects
 * that use them and would otherwise carry over.
 */
#include "actors/ActorsState.h"

#include "actors/Civilian_run_AI.h"
#include "actors/DoorDestory.h"
#include "actors/EnemyBehaviour.h"
#include "actors/ObjectSocut.h"
#include "actors/PlanStop.h"
#include "actors/ShipTrigger.h"

void ResetActorsState() {
    Civilian_run_AI::isRunning = false;
    DoorDestory::play = false;
    EnemyBehaviour::isReached = false;
    EnemyBehaviour::isSitting = false;
    ObjectSocut::PmanMove = false;
    PlanStop::Stop1 = false;
    PlanStop::Stop2 = false;
    ShipTrigger::levelCheck = false;
}
