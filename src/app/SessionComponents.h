#pragma once

namespace Engine {
class ComponentRegistry;
class InputRoutes;
class PhysicsWorld;
class SpriteLibrary;
class TweenRunner;
}  // namespace Engine

namespace Tidewren::Tools {
struct EngineServices;
}

namespace Heapfield {

// Every component a game session offers to templates, engine and game alike:
// the one list the content checker validates component names against.
// Template-made images show and load their sprites through `sprites`;
// template-made joysticks and buttons take part in `routes`; a template-made
// analytics initializer starts the second analytics service of `services`.
void RegisterSessionComponents(Engine::ComponentRegistry& registry, Engine::PhysicsWorld& physics,
                               Engine::TweenRunner& tweens, Engine::SpriteLibrary* sprites = nullptr,
                               Engine::InputRoutes* routes = nullptr,
                               const Tidewren::Tools::EngineServices* services = nullptr);

}  // namespace Heapfield
