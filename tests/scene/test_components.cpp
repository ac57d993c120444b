/*
 * Describes the test components to the engine's reflection, so that scene files can name them as
 * types and fill their fields. Each Reflect lists the fields that can be set, and TestMover also
 * offers a method by name.
 */
#include "SceneTest.h"

#include "engine/reflect/Register.h"

namespace scenetest {

LS_REGISTER(TestWaypoint)
void TestWaypoint::Reflect(engine::TypeBuilder<TestWaypoint>& t) {
    t.LS_FIELD(pos).LS_FIELD(wait).LS_FIELD(marker);
}

LS_REGISTER(TestMover)
void TestMover::Reflect(engine::TypeBuilder<TestMover>& t) {
    // A function-local static is initialised once, so the enum names are added a single time
    // however often Reflect runs.
    static const bool modes = (engine::TypeRegistry::AddEnum(typeid(Mode), {"Idle", "Patrol", "Hunt"}), true);
    (void)modes;
    t.LS_FIELD(speed)
        .LS_FIELD(count)
        .LS_FIELD(flag)
        .LS_FIELD(label)
        .LS_FIELD(offset)
        .LS_FIELD(turn)
        .LS_FIELD(tint)
        .LS_FIELD(mode)
        .LS_FIELD(mask)
        .LS_FIELD(target)
        .LS_FIELD(buddy)
        .LS_FIELD(anchor)
        .LS_FIELD(list)
        .LS_FIELD(waypoints)
        .LS_FIELD(onHit)
        .LS_METHOD(Hit);
}

LS_REGISTER(TestRecorder)
void TestRecorder::Reflect(engine::TypeBuilder<TestRecorder>& t) { t.LS_FIELD(who); }

LS_REGISTER(TestMarker)
void TestMarker::Reflect(engine::TypeBuilder<TestMarker>& t) { t.LS_FIELD(value); }

LS_REGISTER(TestAbstract)
void TestAbstract::Reflect(engine::TypeBuilder<TestAbstract>&) {}

}  // namespace scenetest
