/*
 * Runs an endless coroutine that instantiates a template and keeps its copies in a queue, oldest
 * at the front. Start launches it only when both references are set.
 */
#include "actors/bombs.h"

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Register.h"

using namespace engine;

LS_REGISTER(bombs)
void bombs::Reflect(TypeBuilder<bombs>& t) {
    t.LS_FIELD(ObjectToCreate)
        .LS_FIELD(SpawnPosition)
        .LS_FIELD(maxCopies);
}

void bombs::Start() {
    if (!ObjectToCreate || !SpawnPosition) {
        Log::Error("bombs on '" + gameObject->name + "' has no ObjectToCreate or SpawnPosition in the inspector !");
        return;
    }
    StartCoroutine(Drop());
}

Routine bombs::Drop() {
    for (;;) {
        co_await WaitForSeconds{1.0f};
        // Either object may have been destroyed during the wait, which ends the dropping for good.
        if (!ObjectToCreate || !SpawnPosition) co_return;
        // Copies that went away by themselves (exploded) no longer count.
        std::erase_if(copies_, [](const Ref<GameObject>& c) { return !c; });
        if (maxCopies > 0)
            while (int(copies_.size()) >= maxCopies) {
                // Room is made before the new copy: with a limit of 10 and ten alive, the oldest
                // goes and the count returns to ten.
                Destroy(copies_.front().get());
                copies_.pop_front();
            }
        if (GameObject* copy = Instantiate(ObjectToCreate.get(), SpawnPosition.get(), true)) copies_.push_back(copy);
        co_await WaitForSeconds{0.5f};
    }
}
