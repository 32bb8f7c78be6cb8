#pragma once

#include <memory>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "framework/ReactiveEvent.h"
#include "content/HeapConfigData.h"
#include "content/IAsyncInitializer.h"
#include "content/ISavableDataProvider.h"
#include "content/ResourceType.h"
#include "level/heap/HeapView.h"
#include "level/swamp/SwampTargetLinks.h"

namespace Tidewren {

struct ContentProvider;
struct LevelConfigData;

// One heap of a zone: the level's heap template at the record's place under
// the zone's open view, its blocks and animal, its swamp and its respawn.
// Heaps are not kept in the save: every heap stands anew when its level
// loads. Without its template the heap has no view but its models run.
class HeapEntity final : public Tools::BaseDisposable, public IAsyncInitializer, public ISavableDataProvider {
public:
    struct Ctx {
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
        Tools::ReactiveEvent<ResourceType>* OnResourceSwamped;
        const Tidewren::LevelConfigData* LevelConfigData;
        const Tidewren::HeapConfigData* HeapConfigData;
        Engine::SceneObject* ParentTransform;
        const ContentProvider* Content;
        const Tools::EngineServices* Services;
    };

    explicit HeapEntity(Ctx ctx);

    Engine::Task<void> InitializeAsync() override;
    std::unique_ptr<ISavableData> GetDataToSave() override;

    HeapView* View() const { return _view.Get(); }
    bool CanBeSwamped() const { return _links.CanBeSwamped->Value(); }
    const Tidewren::HeapConfigData& Config() const { return *_ctx.HeapConfigData; }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();

    Ctx _ctx;
    Tools::PlacedView<HeapView> _view;
    SwampTargetLinks _links;
};

}  // namespace Tidewren
