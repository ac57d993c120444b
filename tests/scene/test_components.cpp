#include "SceneTest.h"

#include "engine/reflect/Register.h"

namespace scenetest {

LS_REGISTER(TestWaypoint)
void TestWaypoint::Reflect(engine::TypeBuilder<TestWaypoint>& t) {
    t.field<&TestWaypoint::pos>("pos").field<&TestWaypoint::wait>("wait").field<&TestWaypoint::marker>("marker");
}

LS_REGISTER(TestMover)
void TestMover::Reflect(engine::TypeBuilder<TestMover>& t) {
    static const bool modes = (engine::TypeRegistry::AddEnum(typeid(Mode), {"Idle", "Patrol", "Hunt"}), true);
    (void)modes;
    t.base<engine::MonoBehaviour>()
        .field<&TestMover::speed>("speed")
        .field<&TestMover::count>("count")
        .field<&TestMover::flag>("flag")
        .field<&TestMover::label>("label")
        .field<&TestMover::offset>("offset")
        .field<&TestMover::turn>("turn")
        .field<&TestMover::tint>("tint")
        .field<&TestMover::mode>("mode")
        .field<&TestMover::mask>("mask")
        .field<&TestMover::target>("target")
        .field<&TestMover::buddy>("buddy")
        .field<&TestMover::anchor>("anchor")
        .field<&TestMover::list>("list")
        .field<&TestMover::waypoints>("waypoints")
        .field<&TestMover::onHit>("onHit")
        .method<&TestMover::Hit>("Hit");
}

LS_REGISTER(TestRecorder)
void TestRecorder::Reflect(engine::TypeBuilder<TestRecorder>& t) { t.base<engine::MonoBehaviour>().field<&TestRecorder::who>("who"); }

LS_REGISTER(TestMarker)
void TestMarker::Reflect(engine::TypeBuilder<TestMarker>& t) { t.base<engine::Component>().field<&TestMarker::value>("value"); }

LS_REGISTER(TestAbstract)
void TestAbstract::Reflect(engine::TypeBuilder<TestAbstract>& t) { t.base<engine::MonoBehaviour>(); }

}  // namespace scenetest
