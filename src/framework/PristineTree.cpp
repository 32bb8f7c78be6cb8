/*
 * Records a scene tree as a flat list of nodes and writes those values back later. Capture,
 * SameShape and Apply visit objects in the same depth-first order, so a node's position in the
 * list identifies its object. Restore runs SameShape over the whole tree before Apply writes
 * anything.
 */
#include "framework/PristineTree.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/IAlphaTarget.h"

namespace Tidewren::Tools {

PristineTree::PristineTree(const Engine::SceneObject& root) {
    Capture(root);
    std::vector<Engine::IAlphaTarget*> alphas;
    root.GetComponentsInChildren(alphas, true);
    _alphas.reserve(alphas.size());
    for (Engine::IAlphaTarget* target : alphas) _alphas.push_back({.Target = target, .Value = target->Alpha()});
    root.GetComponentsInChildren(_animators, true);
}

void PristineTree::Capture(const Engine::SceneObject& object) {
    // The child count encodes the shape: a root with children A and B, where A has one child, is
    // stored as 2, 1, 0, 0.
    _nodes.push_back({.Children = object.ChildCount(),
                      .Position = object.LocalPosition(),
                      .Rotation = object.LocalRotation(),
                      .Scale = object.LocalScale(),
                      .Active = object.IsActiveSelf()});
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Capture(object.Child(i));
}

bool PristineTree::Restore(Engine::SceneObject& root) const {
    std::size_t next = 0;
    if (!SameShape(root, next) || next != _nodes.size()) return false;
    // The check advanced the cursor to the end of the list, so Apply needs it back at the root.
    next = 0;
    Apply(root, next, true);
    for (const Alpha& alpha : _alphas) alpha.Target->SetAlpha(alpha.Value);
    for (Engine::Animator* animator : _animators) animator->Rebind();
    return true;
}

bool PristineTree::SameShape(const Engine::SceneObject& object, std::size_t& next) const {
    // The bounds test comes first because it guards the _nodes[next] read.
    if (next >= _nodes.size() || object.IsDestroyed() || _nodes[next].Children != object.ChildCount()) return false;
    ++next;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (!SameShape(object.Child(i), next)) return false;
    }
    return true;
}

void PristineTree::Apply(Engine::SceneObject& object, std::size_t& next, bool isRoot) const {
    // Indexes without a bounds test, relying on SameShape having just matched this tree against
    // the list.
    const Node& node = _nodes[next++];
    // Only what changed: the scene normalises every rotation it is given,
    // which could move an untouched one by a rounding step.
    if (object.LocalPosition() != node.Position) object.SetLocalPosition(node.Position);
    if (object.LocalRotation() != node.Rotation) object.SetLocalRotation(node.Rotation);
    if (object.LocalScale() != node.Scale) object.SetLocalScale(node.Scale);
    if (!isRoot) object.SetActive(node.Active);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Apply(object.Child(i), next, false);
}

}  // namespace Tidewren::Tools
