#pragma once

#include <concepts>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/async/Task.h"
#include "engine/core/ILog.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/templates/TemplateInstantiator.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"

namespace Tidewren::Tools {

// Where an entity's object goes once its template is there, and what to say
// when there is none.
struct Placement {
    // The template's reference; empty: there is none.
    std::string Template = {};
    // Nothing: the top of the scene. A parent is held by handle across the
    // load: one destroyed meanwhile leaves the entity without a view.
    std::optional<Engine::ObjectHandle> Parent = {};
    // Nothing keeps the template's own.
    std::optional<glm::vec3> LocalPosition = {};
    std::optional<glm::quat> LocalRotation = {};
    std::string Name = {};
    // Set, a missing template is logged as "<LogAs>: its template "<ref>"
    // could not be loaded; <Without>". Empty: the entity goes on silently.
    std::string LogAs = {};
    std::string Without = {};
};

// A parent given as a scene object, null for the top of the scene.
inline std::optional<Engine::ObjectHandle> Under(const Engine::SceneObject* parent) {
    if (parent == nullptr)
        return std::nullopt;
    return parent->Handle();
}

// The one way an entity makes its object: load the template (kept loaded
// while the owner lives), instantiate it where the placement says, find the
// view on it (a `TView`, or anything derived) or add a `TAddedView`, and
// hold it by handle. The entity then hands the view its `Ctx` and, when it
// is disposed, calls Destroy.
template <class TView, class TAddedView = TView>
requires std::derived_from<TAddedView, TView>
class PlacedView {
public:
    // Null when there is no template (an empty reference, a failed load),
    // when the parent went, or when the owner was disposed meanwhile. Pass a
    // named Placement: g++ 12 destroys the strings of a braced temporary
    // twice when it lives across a co_await, and copies an aggregate
    // parameter into a coroutine's frame bitwise, so the placement is kept
    // here instead.
    Engine::Task<TView*> CreateAsync(BaseDisposable& owner, const EngineServices& services,
                                     const Placement& placement) {
        _placement = placement;
        return CreateInFrameAsync(owner, *this, services);
    }

    // Instantiates a template already at hand; null when the parent went.
    TView* Place(Engine::TemplateInstantiator& instantiator, const Engine::ObjectTemplate& loaded,
                 const Placement& placement) {
        Engine::SceneObject* parent = nullptr;
        if (placement.Parent) {
            parent = placement.Parent->Get();
            if (parent == nullptr)
                return nullptr;
        }
        Engine::SceneObject& object = instantiator.Instantiate(loaded, parent);
        if (placement.LocalPosition)
            object.SetLocalPosition(*placement.LocalPosition);
        if (placement.LocalRotation)
            object.SetLocalRotation(*placement.LocalRotation);
        if (!placement.Name.empty())
            object.SetName(placement.Name);
        TView* view = object.GetComponent<TView>();
        if (view == nullptr)
            view = &AddView(object);
        _view = object.HandleOf(*view);
        return view;
    }

    TView* Get() const { return _view.Get(); }
    const Engine::ComponentHandle<TView>& Handle() const { return _view; }

    // Destroys the object if it is still there; safe to repeat.
    void Destroy() {
        if (TView* view = _view.Get())
            view->Object().Destroy();
    }

private:
    // Owned by `owner`: stops after any wait at which it was disposed.
    static Engine::Task<TView*> CreateInFrameAsync(BaseDisposable& owner, PlacedView& self,
                                                   const EngineServices& services) {
        const std::string& reference = self._placement.Template;
        std::shared_ptr<const Engine::ObjectTemplate> loaded;
        if (!reference.empty()) {
            loaded =
                co_await owner.LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*services.Assets, reference);
        }
        if (!loaded) {
            if (!owner.IsDisposed() && !self._placement.LogAs.empty()) {
                services.Log->Error(self._placement.LogAs + ": its template \"" + reference +
                                    "\" could not be loaded; " + self._placement.Without);
            }
            co_return nullptr;
        }
        co_return self.Place(*services.Instantiator, *loaded, self._placement);
    }

    static TView& AddView(Engine::SceneObject& object) {
        if constexpr (requires { typename TAddedView::Settings; }) {
            return object.AddComponent<TAddedView>(typename TAddedView::Settings{});
        } else {
            return object.AddComponent<TAddedView>();
        }
    }

    Engine::ComponentHandle<TView> _view;
    Placement _placement;
};

}  // namespace Tidewren::Tools
