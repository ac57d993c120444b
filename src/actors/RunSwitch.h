#pragma once
// What "start running" means for every runner: the animator's "Run" on, the navigation agent
// and the `Nav_Move` walker enabled. Shared by the civilians, the fleeing targets and their
// companions.
namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace RunSwitch {

void On(engine::GameObject& runner, engine::Animator* animator);
// The reverse, for a runner that has died.
void Off(engine::GameObject& runner, engine::Animator* animator);

}  // namespace RunSwitch
