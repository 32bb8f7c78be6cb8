/*
 * Turns amounts per animal type into objects in the trail. Each notification, and each amount
 * found at construction, ends in Sync, which settles the type's shown and waiting counts and then
 * lets ShowWaiting fill free places. Create and RemoveOldest are the two steps that move an animal
 * in or out, and both keep _animals, _shown and the shared transforms collection in agreement.
 */
#include "level/trail/TrailCreatorPM.h"

#include <algorithm>
#include <string>

namespace Tidewren {

// Subscribes before going through the amounts, so a change made by a listener during that pass is
// not lost. Syncing a type twice does no harm, since Sync works from the absolute amount.
TrailCreatorPM::TrailCreatorPM(Ctx ctx) : _ctx(ctx) {
    auto& amounts = *_ctx.ResourceAmount;
    using Replacement = Engine::ReactiveDictionary<ResourceType, std::int32_t>::Replacement;
    AddForDisposal(
        amounts.ObserveReplace([this](const Replacement& change) { Sync(change.Key, change.NewValue); }));
    AddForDisposal(amounts.ObserveAdd(
        [this](const ResourceType& type, const std::int32_t& amount) { Sync(type, amount); }));
    AddForDisposal(
        amounts.ObserveRemove([this](const ResourceType& type, const std::int32_t&) { Sync(type, 0); }));
    // By index: a listener of the trail may add keys meanwhile.
    for (std::size_t i = 0; i < amounts.Items().size(); ++i) {
        // Copied rather than referenced, because a key added during Sync may move the items.
        const auto [type, amount] = amounts.Items()[i];
        Sync(type, amount);
    }
}

// Every change goes through here with the type's new amount, so the counts
// follow the amount itself rather than the difference a notification names.
void TrailCreatorPM::Sync(ResourceType type, std::int32_t amount) {
    if (!AnimalModels::IsAnimal(type)) return;
    const std::size_t index = AnimalModels::IndexOf(type);
    const std::int64_t wanted = std::max<std::int64_t>(amount, 0);
    // With 3 shown, 2 waiting and an amount of 1 the surplus is 4: the 2 waiting go, then the 2
    // oldest shown. With an amount of 8 it is -3, and waiting grows to 5.
    std::int64_t surplus = _shown[index] + _waiting[index] - wanted;
    if (surplus < 0) {
        _waiting[index] -= surplus;
    } else {
        // Waiting animals go first: the trail looks the same as long as
        // there are some, and nothing is destroyed only to be built again.
        const std::int64_t unseen = std::min(surplus, _waiting[index]);
        _waiting[index] -= unseen;
        surplus -= unseen;
        for (; surplus > 0 && _shown[index] > 0; --surplus) RemoveOldest(type);
    }
    // Needed after a loss too: a place freed by one type may go to a waiting animal of another.
    ShowWaiting();
}

void TrailCreatorPM::ShowWaiting() {
    const auto& amounts = _ctx.ResourceAmount->Items();
    for (std::size_t i = 0; i < amounts.size() && _animals.size() < MaxShownAnimals; ++i) {
        const ResourceType type = amounts[i].first;
        if (!AnimalModels::IsAnimal(type)) continue;
        const std::size_t index = AnimalModels::IndexOf(type);
        while (_waiting[index] > 0 && _animals.size() < MaxShownAnimals) {
            // A type that cannot be shown keeps its waiting count, so without the break this loop
            // would not end.
            if (!Create(type)) break;
        }
    }
}

// False when the type cannot be shown (no model, or one that cannot be built).
bool TrailCreatorPM::Create(ResourceType type) {
    const std::size_t index = AnimalModels::IndexOf(type);
    const Engine::ObjectTemplate* model = _ctx.Models->Get(type);
    if (model == nullptr || _broken[index]) return false;
    Engine::SceneObject* object = nullptr;
    try {
        object = &_ctx.Services->Instantiator->Instantiate(*model);
    } catch (const Engine::TemplateInstantiationError& error) {
        _broken[index] = true;
        _ctx.Services->Log->Error(std::string("trail animals of this model stay unseen: ") + error.what());
        return false;
    }
    const Engine::ObjectHandle animal = object->Handle();
    // The books are updated before Insert, because its listeners run at once and may read the
    // counts or change an amount.
    _animals.emplace_back(type, animal);
    ++_shown[index];
    --_waiting[index];
    _ctx.AnimalsTransforms->Insert(0, animal);
    return true;
}

void TrailCreatorPM::RemoveOldest(ResourceType type) {
    // New animals are appended, so the first match is the oldest: of Cow, Fox, Cow the first Cow
    // goes.
    const auto oldest =
        std::find_if(_animals.begin(), _animals.end(), [type](const auto& a) { return a.first == type; });
    if (oldest == _animals.end()) return;
    // Copied out before the erase ends the iterator. The trail drops the animal before its object
    // is destroyed, so listeners of the removal can still reach it.
    const Engine::ObjectHandle animal = oldest->second;
    _animals.erase(oldest);
    --_shown[AnimalModels::IndexOf(type)];
    _ctx.AnimalsTransforms->Remove(animal);
    if (Engine::SceneObject* object = animal.Get()) object->Destroy();
}

void TrailCreatorPM::ListAnimals(
    std::vector<std::pair<ResourceType, const Engine::SceneObject*>>& out) const {
    out.clear();
    out.reserve(_animals.size());
    for (auto it = _animals.rbegin(); it != _animals.rend(); ++it) {
        out.emplace_back(it->first, it->second.Get());
    }
}

std::int64_t TrailCreatorPM::WaitingCount() const {
    std::int64_t total = 0;
    for (const std::int64_t waiting : _waiting) total += waiting;
    return total;
}

void TrailCreatorPM::OnDispose() {
    BaseDisposable::OnDispose();
    for (const auto& [type, animal] : _animals) {
        if (Engine::SceneObject* object = animal.Get()) object->Destroy();
    }
    _animals.clear();
    _shown.fill(0);
}

}  // namespace Tidewren
