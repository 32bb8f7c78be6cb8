#pragma once

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Animator;
class IAlphaTarget;
class SceneObject;
}  // namespace Engine

namespace Tidewren::Tools {

// An object tree as it was when it was made, to be put back before the tree
// is used again instead of being made anew: every object's local pose and
// own active flag below the root (the root's pose too; its flag is the
// user's), the alpha of every text and image in it, and its animators back
// at the start (Animator::Rebind); a rotation that was changed comes back
// within the rounding of the scene's normalising. What else its components
// hold is theirs to reset. Objects and components are remembered by address: they live as
// long as the tree.
class PristineTree {
public:
    PristineTree() = default;
    explicit PristineTree(const Engine::SceneObject& root);

    // False, and nothing changed, when `root` no longer has the shape it was
    // captured with (an object was added, taken away or destroyed below it):
    // such a tree cannot be made as new and is to be destroyed instead.
    bool Restore(Engine::SceneObject& root) const;

private:
    struct Node {
        std::size_t Children = 0;
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 Scale{1.0f};
        bool Active = true;
    };
    struct Alpha {
        Engine::IAlphaTarget* Target = nullptr;
        float Value = 1.0f;
    };

    void Capture(const Engine::SceneObject& object);
    bool SameShape(const Engine::SceneObject& object, std::size_t& next) const;
    void Apply(Engine::SceneObject& object, std::size_t& next, bool isRoot) const;

    std::vector<Node> _nodes;  // depth first, parents before children
    std::vector<Alpha> _alphas;
    std::vector<Engine::Animator*> _animators;
};

}  // namespace Tidewren::Tools
