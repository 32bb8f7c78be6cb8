/*
 * Binds the scene objects of a farm to the reactive values in its Ctx and passes player contacts
 * and deliveries back out as events. SetCtx has to come first: it resolves the part handles that
 * the subscription callbacks use, and until then contacts and deliveries are dropped. After that,
 * changes of the values switch parts on and off, rewrite labels, reveal animal models or spawn
 * crystals. Registration at the end lets scene data create the component from checked parameters.
 */
#include "level/farm/FarmView.h"

#include "content/ContentProvider.h"
#include <algorithm>
#include <cmath>

#include "engine/render/WorldLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"
#include "content/ResourceTypeNames.h"

namespace Tidewren {

// The view comes out as the foundation alone (not built), the pen alone
// (built, no animals) or the pen with its animals (stocked): the animals'
// subscription runs before the built one.
void FarmView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    _bound = true;
    Engine::SceneObject& object = Object();
    // The handles are resolved before the subscriptions because Subscribe delivers the current
    // value at once, and the callbacks already switch these parts and write these labels.
    _foundationView = object.FindHandle(_settings.FoundationView);
    _builtView = object.FindHandle(_settings.BuiltView);
    _animalsView = object.FindHandle(_settings.AnimalsView);
    _animalsAmountText = object.FindHandle(_settings.AnimalsAmountText);
    _blocksLeftText = object.FindHandle(_settings.BlocksLeftText);
    _foodIcon = object.FindHandle(_settings.FoodIcon);
    // For a built farm without animals this call hides the pen and the next one shows it again; in
    // the other order the pen would end up hidden.
    object.TieToLifetime(_ctx.BuiltWithAnimals->Subscribe(
        [this](const bool& stocked) { OnBuiltWithAnimalsStateChange(stocked); }));
    object.TieToLifetime(_ctx.Built->Subscribe([this](const bool& built) { OnBuiltStateChange(built); }));
    object.TieToLifetime(
        _ctx.BlocksToBuildLeft->Subscribe([this](const std::int32_t& blocks) { SetBlockLeftText(blocks); }));
    // Spawning is a one-time effect, not a state to restore, so this takes only batches announced
    // from now on.
    object.TieToLifetime(_ctx.GenerateCrystals->SubscribeWithSkip(
        [this](const std::int32_t& count) { GenerateCrystals(count); }));
    object.TieToLifetime(_ctx.AnimalsAmount->Subscribe(
        [this](const std::int32_t& animals) { OnAnimalsAmountChanged(animals); }));
    SetFoodIcon();
    HideAnimals();
}

Engine::SceneObject* FarmView::AnimalsParent() const {
    Engine::SceneObject* animals = _animalsView.Get();
    return animals != nullptr && animals->ChildCount() > 0 ? &animals->Child(0) : nullptr;
}

const FarmSettings& FarmView::GetFarmSettings() const { return _ctx.Content->Settings.FarmSettings; }

glm::vec3 FarmView::GetReceiverPosition() const {
    return Object().Position();
}

void FarmView::ReceiveResource(ResourceType resourceType, int amount) {
    // Until SetCtx has run the event pointer is null, so a delivery that comes earlier is dropped.
    if (_bound)
        _ctx.ReceiveResource->Invoke({resourceType, amount});
}

glm::vec3 FarmView::GetResourceReceivingZoneCenterGlobalPosition() const {
    return Object().Position() + glm::vec3(_settings.AreaCenterX, 0.0f, _settings.AreaCenterZ);
}

bool FarmView::CheckIfInResourceReceivingZone(glm::vec3 position) const {
    const glm::vec3 center = GetResourceReceivingZoneCenterGlobalPosition();
    // With the default settings and a farm at the origin the box spans x from -1.75 to 1.75 and z
    // from -5 to -2.
    return std::abs(center.x - position.x) <= _settings.AreaWidthX * 0.5f &&
           std::abs(center.z - position.z) <= _settings.AreaLengthZ * 0.5f;
}

// The spot is on the ground whatever the farm's own height: a crystal
// floating at the farm's height could not be reached by the player.
glm::vec3 FarmView::GetCrystalSpawnLocalPosition() {
    int side = 0;
    float distance = _settings.CrystalAreaXmin;
    float depth = 0.0f;
    if (_ctx.Services->Random != nullptr) {
        side = _ctx.Services->Random->Range(0, 1);
        distance = _ctx.Services->Random->Range(_settings.CrystalAreaXmin, _settings.CrystalAreaXmax);
        depth = _ctx.Services->Random->Range(-_settings.CrystalAreaY, _settings.CrystalAreaY);
    }
    const Engine::SceneObject& object = Object();
    // The height is set in world space, between the two conversions. For an unrotated, unscaled
    // farm standing at height 2 the returned local y is therefore -2, not 0.
    glm::vec3 world = object.TransformPoint(glm::vec3(side == 0 ? distance : -distance, 0.0f, depth));
    world.y = 0.0f;
    return object.InverseTransformPoint(world);
}

void FarmView::OnTriggerStay(Engine::SceneObject& other) {
    if (!_bound)
        return;
    auto* player = other.GetComponent<IPlayer>();
    if (player == nullptr)
        return;
    // The test uses the position of the other object, not its collider, so a player can touch the
    // trigger and still fail it. Inside the area both events go out, the narrower one first.
    if (CheckIfInResourceReceivingZone(other.Position()))
        _ctx.OnPlayerTriggerInResourceReceivingZone->Invoke(player);
    _ctx.OnPlayerTrigger->Invoke(player);
}

// The world cannot show the catalog's food pictures yet, so the sign carries
// one small figure per food and shows the farm's own.
void FarmView::SetFoodIcon() {
    Engine::SceneObject* icon = _foodIcon.Get();
    if (icon == nullptr)
        return;
    const std::string_view food = ResourceTypeName(_ctx.FarmConfigData->FoodType);
    for (std::size_t i = 0; i < icon->ChildCount(); ++i) {
        Engine::SceneObject& figure = icon->Child(i);
        // Each figure is set either way, so it does not matter which ones the template left
        // active. A food without a name hides them all.
        figure.SetActive(!food.empty() && figure.Name() == food);
    }
}

void FarmView::SetBlockLeftText(std::int32_t blocksLeft) {
    SetLabel(_blocksLeftText, blocksLeft);
}

void FarmView::OnAnimalsAmountChanged(std::int32_t animalsAmount) {
    SetLabel(_animalsAmountText, animalsAmount);
    ShowAnimals(animalsAmount);
}

// Models already shown stay; a smaller count hides none.
void FarmView::ShowAnimals(std::int32_t animalsCount) {
    Engine::SceneObject* slots = AnimalsParent();
    // This also keeps negative counts away from the cast below, where -1 would become a huge
    // unsigned number and reveal every slot.
    if (slots == nullptr || animalsCount <= 0)
        return;
    // The slots limit the models but not the label: 7 animals in a pen of 5 slots show 5 models
    // while the text reads 7.
    const std::size_t shown = std::min(static_cast<std::size_t>(animalsCount), slots->ChildCount());
    for (std::size_t i = 0; i < shown; ++i) {
        Engine::SceneObject& slot = slots->Child(i);
        // A slot without a model still uses up one of the count, so 3 animals with the second slot
        // empty show 2 models.
        if (slot.ChildCount() == 0)
            continue;
        Engine::SceneObject& model = slot.Child(0);
        // Models already visible are not started again: going from 2 visible animals to 3 animates
        // the third alone.
        if (!model.IsActiveInHierarchy())
            ShowAnimal(model);
    }
}

// The model stays invisible while the animal flies in, then grows to its size.
void FarmView::ShowAnimal(Engine::SceneObject& model) {
    model.SetActive(true);
    if (_ctx.Services->Tweens == nullptr)
        return;
    // The size has to be read before the model is shrunk; afterwards it would be zero and the
    // second tween would grow the animal to nothing.
    const glm::vec3 scale = model.LocalScale();
    model.SetLocalScale(glm::vec3(0.0f));
    const double flight = _ctx.Content->PlayerData.Player.ResourceReceivingDuration;
    // The first tween goes from zero to zero and only fills the flight time. With a flight of 0.5
    // s the model starts to grow at 0.5 s and reaches its size at 0.8 s.
    _ctx.Services->Tweens->Sequence()
        .Append(_ctx.Services->Tweens->Scale(model, glm::vec3(0.0f), flight))
        .Append(_ctx.Services->Tweens->Scale(model, scale, AnimalAppearSeconds));
}

void FarmView::HideAnimals() {
    Engine::SceneObject* slots = AnimalsParent();
    if (slots == nullptr)
        return;
    for (std::size_t i = 0; i < slots->ChildCount(); ++i) {
        Engine::SceneObject& slot = slots->Child(i);
        // This is the same first child that ShowAnimals reveals; further children of a slot are
        // left alone.
        if (slot.ChildCount() > 0)
            slot.Child(0).SetActive(false);
    }
}

void FarmView::OnBuiltStateChange(bool built) {
    SetActive(_foundationView, !built);
    SetActive(_builtView, built);
}

// The pen is also switched by OnBuiltStateChange, so whichever handler ran last decides whether it
// is seen. The foundation is left to that other handler.
void FarmView::OnBuiltWithAnimalsStateChange(bool builtWithAnimals) {
    SetActive(_builtView, builtWithAnimals);
    SetActive(_animalsView, builtWithAnimals);
}

void FarmView::GenerateCrystals(std::int32_t value) {
    // A value of 0 or below spawns nothing. The landing spot is worked out anew for each crystal,
    // so a batch can spread over the strips.
    for (std::int32_t i = 0; i < value; ++i) GenerateCrystal();
}

void FarmView::GenerateCrystal() {
    if (_ctx.Crystals == nullptr)
        return;
    const FarmSettings& settings = GetFarmSettings();
    _ctx.Crystals->SpawnCrystal(Object(), GetCrystalSpawnLocalPosition(),
                                settings.CrystalGenerationSpawnPower,
                                settings.CrystalGenerationSpawnDuration);
}

void FarmView::SetActive(const Engine::ObjectHandle& part, bool active) {
    // A handle that resolves to nothing is passed over, so the remaining parts still get switched.
    if (Engine::SceneObject* object = part.Get())
        object->SetActive(active);
}

void FarmView::SetLabel(const Engine::ObjectHandle& part, std::int32_t value) {
    Engine::SceneObject* object = part.Get();
    // An object without a WorldLabel is treated like a missing one: the text is not written and no
    // error is raised.
    if (auto* label = object ? object->GetComponent<Engine::WorldLabel>() : nullptr)
        label->Text = std::to_string(value);
}

void RegisterFarmView(Engine::ComponentRegistry& registry) {
    // Both callbacks below use this one reader, the second only for its checks, with the result
    // thrown away. Parameters that pass validation are therefore judged by the same rules when the
    // component is created.
    const auto read = [](const nlohmann::ordered_json& parameters) {
        Engine::ParameterReader reader(parameters);
        FarmView::Settings settings;
        reader.String("foundationView", settings.FoundationView);
        reader.String("builtView", settings.BuiltView);
        reader.String("animalsView", settings.AnimalsView);
        reader.String("animalsAmountText", settings.AnimalsAmountText);
        reader.String("blocksLeftText", settings.BlocksLeftText);
        reader.String("foodIcon", settings.FoodIcon);
        reader.NonNegativeNumber("crystalAreaXmin", settings.CrystalAreaXmin);
        reader.NonNegativeNumber("crystalAreaXmax", settings.CrystalAreaXmax);
        reader.NonNegativeNumber("crystalAreaY", settings.CrystalAreaY);
        reader.Number("areaCenterX", settings.AreaCenterX);
        reader.Number("areaCenterZ", settings.AreaCenterZ);
        reader.NonNegativeNumber("areaWidthX", settings.AreaWidthX);
        reader.NonNegativeNumber("areaLengthZ", settings.AreaLengthZ);
        reader.RefuseUnknown();
        // The final values are compared, so giving only crystalAreaXmin as 4 is refused against
        // the default maximum of 3.5. Equal bounds pass and shrink the strip to a line.
        if (settings.CrystalAreaXmax < settings.CrystalAreaXmin) {
            throw Engine::ComponentParameterError("crystalAreaXmax", "must not be below crystalAreaXmin");
        }
        return settings;
    };
    registry.Register(
        "FarmView",
        [read](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<FarmView>(read(parameters));
        },
        [read](const nlohmann::ordered_json& parameters) { read(parameters); });
}

}  // namespace Tidewren
