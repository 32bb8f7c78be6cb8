#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldState.h"
#include "engine/scene/SceneObject.h"

// The fixed step: which colliders overlap, which objects are in contact, and
// the callbacks that follow (the rules are on PhysicsWorld).
namespace Engine {

namespace {

std::uint64_t PairKey(std::int32_t a, std::int32_t b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

bool ContactBefore(const ObjectContact& x, const ObjectContact& y) {
    return x.IdA != y.IdA ? x.IdA < y.IdA : x.IdB < y.IdB;
}

bool SameObjects(const ObjectContact& x, const ObjectContact& y) { return x.IdA == y.IdA && x.IdB == y.IdB; }

void Begin(const ObjectHandle& receiver, const ObjectHandle& other, bool& heard) {
    SceneObject* self = receiver.Get();
    SceneObject* with = other.Get();
    if (self == nullptr || with == nullptr || !self->IsActiveInHierarchy() || !with->IsActiveInHierarchy()) return;
    if (heard) {
        self->SendTriggerStay(*with);
    } else {
        heard = true;
        self->SendTriggerEnter(*with);
    }
}

void End(const ObjectHandle& receiver, const ObjectHandle& other, bool heard) {
    SceneObject* self = receiver.Get();
    if (!heard || self == nullptr || !self->IsActiveInHierarchy()) return;
    self->SendTriggerExit(other);
}

}  // namespace

void PhysicsWorld::Step() {
    State& s = *_state;
    if (s.Stepping) return;
    s.Stepping = true;
    s.SyncPoses();
    s.UpdatePairs();
    s.UpdateContacts();
    s.Deliver();
    s.Stepping = false;
}

void PhysicsWorld::State::UpdatePairs() {
    // Pairs with a moved side may have come apart; the others stand as they were.
    std::erase_if(Pairs, [this](const ColliderPair& pair) {
        const bool moved = Proxies[static_cast<std::size_t>(pair.A)].Moved ||
                           Proxies[static_cast<std::size_t>(pair.B)].Moved;
        return moved && !Overlap(pair.A, pair.B);
    });
    // New pairs can only involve a moved side.
    for (const std::int32_t slot : Moved) {
        const ColliderProxy& self = Proxies[static_cast<std::size_t>(slot)];
        Candidates.clear();
        SlotCollector collector{Tree, Candidates};
        Tree.Query(&collector, Tree.GetFatAABB(self.TreeId));
        for (const std::int32_t other : Candidates) {
            if (other == slot) continue;
            const ColliderProxy& them = Proxies[static_cast<std::size_t>(other)];
            if (!self.Trigger && !them.Trigger) continue;
            if (self.Object == them.Object) continue;
            // Two moved colliders meet in the query of the first of them.
            if (them.Moved && other < slot) continue;
            const std::int32_t a = std::min(slot, other);
            const std::int32_t b = std::max(slot, other);
            const std::uint64_t key = PairKey(a, b);
            auto at = std::lower_bound(Pairs.begin(), Pairs.end(), key,
                                       [](const ColliderPair& pair, std::uint64_t k) { return pair.Key < k; });
            if (at != Pairs.end() && at->Key == key) continue;
            if (Overlap(a, b)) Pairs.insert(at, ColliderPair{key, a, b});
        }
    }
    for (const std::int32_t slot : Moved) Proxies[static_cast<std::size_t>(slot)].Moved = false;
    Moved.clear();
}

void PhysicsWorld::State::UpdateContacts() {
    Previous.swap(Contacts);
    Contacts.clear();
    for (const ColliderPair& pair : Pairs) {
        SceneObject* a = Proxies[static_cast<std::size_t>(pair.A)].Object;
        SceneObject* b = Proxies[static_cast<std::size_t>(pair.B)].Object;
        if (b->Id() < a->Id()) std::swap(a, b);
        Contacts.push_back(ObjectContact{a->Id(), b->Id(), a->Handle(), b->Handle()});
    }
    std::sort(Contacts.begin(), Contacts.end(), ContactBefore);
    Contacts.erase(std::unique(Contacts.begin(), Contacts.end(), SameObjects), Contacts.end());

    Exits.clear();
    Enters.clear();
    Stays.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < Previous.size() || j < Contacts.size()) {
        if (j == Contacts.size() || (i < Previous.size() && ContactBefore(Previous[i], Contacts[j]))) {
            Exits.push_back(Previous[i++]);
        } else if (i == Previous.size() || ContactBefore(Contacts[j], Previous[i])) {
            Enters.push_back(j++);
        } else {
            Contacts[j].AHeard = Previous[i].AHeard;
            Contacts[j].BHeard = Previous[i].BHeard;
            Stays.push_back(j++);
            ++i;
        }
    }
    Previous.clear();
}

void PhysicsWorld::State::Deliver() {
    // Callbacks may enter, leave or move colliders: that changes the pairs,
    // never this step's contacts, which are read by index.
    for (const ObjectContact& contact : Exits) {
        End(contact.A, contact.B, contact.AHeard);
        End(contact.B, contact.A, contact.BHeard);
    }
    for (const std::vector<std::size_t>* group : {&Enters, &Stays}) {
        for (const std::size_t index : *group) {
            ObjectContact& contact = Contacts[index];
            Begin(contact.A, contact.B, contact.AHeard);
            Begin(contact.B, contact.A, contact.BHeard);
        }
    }
    Exits.clear();
}

}  // namespace Engine
