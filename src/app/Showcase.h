#pragma once

namespace Engine {
class Scene;
class Scheduler;
class TweenRunner;
class FloatingJoystick;
}  // namespace Engine

namespace Heapfield {

// The scene the game shows until levels are loaded from content: a patch of
// ground with heaps of blocks, plants, a farm, a trader, the player with a
// trail of animals walking a circle until the joystick takes over, and the
// camera above and behind.
void BuildShowcase(Engine::Scene& scene, Engine::Scheduler& scheduler, Engine::TweenRunner& tweens,
                   const Engine::FloatingJoystick& joystick);

}  // namespace Heapfield
