#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "framework/EngineServices.h"
#include "engine/random/Random.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/tween/TweenRunner.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveEvent.h"
#include "content/FarmConfigData.h"
#include "content/FarmSettings.h"
#include "content/ICrystalSpawner.h"
#include "content/IPlayer.h"
#include "content/IResourceReceiver.h"
#include "content/ReceivedResourcesInfo.h"

namespace Tidewren {

struct ContentProvider;

// The root of a farm's template (templates/farms/*.json): the foundation
// with its "blocks left" label, the built pen, the animals shown in their
// slots, the food sign and the count of animals. Its trigger reports the
// player on every physics step the player stands in it, and separately when
// the player also stands in the receiving area in front of the farm (a box
// on the world axes around the farm's position plus the area centre, edges
// included, height not tested). Hand-overs arrive as ReceiveResource.
//
// Crystals are put into the level by the spawner, into two strips beside the
// farm: at ±[crystalAreaXmin, crystalAreaXmax] along the farm's x and
// [-crystalAreaY, crystalAreaY] along its z, on the ground (world height 0).
class FarmView final : public Engine::Component, public IResourceReceiver {
public:
    struct Settings {
        std::string FoundationView = "Foundation";
        std::string BuiltView = "Built";
        std::string AnimalsView = "Animals";
        std::string AnimalsAmountText = "Built/AnimalsCount";
        std::string BlocksLeftText = "Foundation/BlocksLeft";
        // Its children are named after the foods ("Apple", "Orange", …);
        // the farm's own food is shown, the others hidden.
        std::string FoodIcon = "Built/FoodSign";
        float CrystalAreaXmin = 2.5f;
        float CrystalAreaXmax = 3.5f;
        float CrystalAreaY = 1.5f;
        float AreaCenterX = 0.0f;
        float AreaCenterZ = -3.5f;
        float AreaWidthX = 3.5f;
        float AreaLengthZ = 3.0f;
    };
    struct Ctx {
        Tools::ReactiveEvent<IPlayer*>* OnPlayerTriggerInResourceReceivingZone;
        Tools::ReactiveEvent<IPlayer*>* OnPlayerTrigger;
        Tools::ReactiveEvent<ReceivedResourcesInfo>* ReceiveResource;
        Engine::IReadOnlyReactiveProperty<std::int32_t>* AnimalsAmount;
        Engine::IReadOnlyReactiveProperty<bool>* BuiltWithAnimals;
        Engine::IReadOnlyReactiveProperty<bool>* Built;
        Engine::IReadOnlyReactiveProperty<std::int32_t>* BlocksToBuildLeft;
        Tools::IReadOnlyReactiveEvent<std::int32_t>* GenerateCrystals;
        const ContentProvider* Content;
        const Tidewren::FarmConfigData* FarmConfigData;
        // Null: no crystal is spawned.
        ICrystalSpawner* Crystals;
        // Without Tweens animals appear at once, without their scale
        // sequence; without Random every crystal lands on the inner edge of
        // the right strip, level with the farm.
        const Tools::EngineServices* Services;
    };

    // Seconds an animal model takes to grow to its size once it has landed.
    static constexpr double AnimalAppearSeconds = 0.3;

    explicit FarmView(Settings settings) : _settings(std::move(settings)) { ListenForTriggerStay(); }

    // Bound once the template's children exist; every subscription ends with
    // the farm's object.
    void SetCtx(const Ctx& ctx);

    const Settings& GetSettings() const { return _settings; }
    const FarmSettings& GetFarmSettings() const;
    // The parent of the slots (the first child of the animals view), or null.
    Engine::SceneObject* AnimalsParent() const;

    glm::vec3 GetReceiverPosition() const override;
    void ReceiveResource(ResourceType resourceType, int amount) override;

    glm::vec3 GetResourceReceivingZoneCenterGlobalPosition() const;
    bool CheckIfInResourceReceivingZone(glm::vec3 position) const;
    // A landing spot for one crystal in the farm's space, drawing side,
    // distance and depth from the random generator in that order.
    glm::vec3 GetCrystalSpawnLocalPosition();

protected:
    void OnTriggerStay(Engine::SceneObject& other) override;

private:
    void SetFoodIcon();
    void SetBlockLeftText(std::int32_t blocksLeft);
    void OnAnimalsAmountChanged(std::int32_t animalsAmount);
    void ShowAnimals(std::int32_t animalsCount);
    void ShowAnimal(Engine::SceneObject& model);
    void HideAnimals();
    void OnBuiltStateChange(bool built);
    void OnBuiltWithAnimalsStateChange(bool builtWithAnimals);
    void GenerateCrystals(std::int32_t value);
    void GenerateCrystal();
    static void SetActive(const Engine::ObjectHandle& part, bool active);
    static void SetLabel(const Engine::ObjectHandle& part, std::int32_t value);

    Settings _settings;
    Ctx _ctx{};
    bool _bound = false;
    Engine::ObjectHandle _foundationView, _builtView, _animalsView, _animalsAmountText, _blocksLeftText,
        _foodIcon;
};

// "FarmView" with parameters foundationView, builtView, animalsView,
// animalsAmountText, blocksLeftText, foodIcon (child paths), crystalAreaXmin,
// crystalAreaXmax, crystalAreaY, areaCenterX, areaCenterZ, areaWidthX,
// areaLengthZ (metres); defaults in FarmView::Settings.
void RegisterFarmView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
