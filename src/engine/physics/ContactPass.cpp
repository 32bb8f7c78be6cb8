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

template <class X, class Y>
bool ContactBefore(const X& x, const Y& y) {
    return x.IdA != y.IdA ? x.IdA < y.IdA : x.IdB < y.IdB;
}

bool SameObjects(const ContactKey& x, const ContactKey& y) { return x.IdA == y.IdA && x.IdB == y.IdB; }

void Begin(const ObjectHandle& receiver, const ObjectHandle& other, bool& heard) {
    SceneObject* self = receiver.Get();
    SceneObject* with = other.Get();
    if (self == nullptr || with == nullptr || !self->IsActiveInHierarchy() || !with->IsActiveInHierarchy()) return;
    if (heard) {
        if (self->ListensForTriggerStay()) self->SendTriggerStay(*with);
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
    if (!Moved.empty() && std::erase_if(Pairs, [this](const ColliderPair& pair) {
            const bool moved = Proxies[static_cast<std::size_t>(pair.A)].Moved ||
                               Proxies[static_cast<std::size_t>(pair.B)].Moved;
            return moved && !Overlap(pair.A, pair.B);
        }) > 0) {
        PairsChanged = true;
    }
    // New pairs can only involve a moved side.
    for (const std::int32_t slot : Moved) {
        const ColliderProxy& self = Proxies[static_cast<std::size_t>(slot)];
        Candidates.clear();
        SlotCollector collector{Tree, Candidates};
        Tree.Query(&collector, Tree.GetFatAABB(self.TreeId));
        for (const std::int32_t other : Candidates) {
            if (other == slot) continue;
            const ColliderProxy& them = Proxies[static_cast<std::size_t>(other)];
            if (!MayTouch(self, them)) continue;
            // Two moved colliders meet in the query of the first of them.
            if (them.Moved && other < slot) continue;
            const std::int32_t a = std::min(slot, other);
            const std::int32_t b = std::max(slot, other);
            const std::uint64_t key = PairKey(a, b);
            auto at = std::lower_bound(Pairs.begin(), Pairs.end(), key,
                                       [](const ColliderPair& pair, std::uint64_t k) { return pair.Key < k; });
            if (at != Pairs.end() && at->Key == key) continue;
            if (Overlap(a, b)) {
                Pairs.insert(at, ColliderPair{key, a, b});
                PairsChanged = true;
            }
        }
    }
    for (const std::int32_t slot : Moved) Proxies[static_cast<std::size_t>(slot)].Moved = false;
    Moved.clear();
}

// The contacts follow the pairs, so while no pair came or went they are the
// last step's, all of them lasting. Otherwise the objects in contact are
// found anew and matched with the last step's contacts, whose handles and
// heard flags carry over.
void PhysicsWorld::State::UpdateContacts() {
    Exits.clear();
    Enters.clear();
    Stays.clear();
    if (!PairsChanged) {
        for (std::size_t i = 0; i < Contacts.size(); ++i) Stays.push_back(i);
        return;
    }
    PairsChanged = false;

    Found.clear();
    for (const ColliderPair& pair : Pairs) {
        SceneObject* a = Proxies[static_cast<std::size_t>(pair.A)].Object;
        SceneObject* b = Proxies[static_cast<std::size_t>(pair.B)].Object;
        if (b->Id() < a->Id()) std::swap(a, b);
        Found.push_back(ContactKey{a->Id(), b->Id(), a, b});
    }
    std::sort(Found.begin(), Found.end(), ContactBefore<ContactKey, ContactKey>);
    Found.erase(std::unique(Found.begin(), Found.end(), SameObjects), Found.end());

    Previous.swap(Contacts);
    Contacts.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < Previous.size() || j < Found.size()) {
        if (j == Found.size() || (i < Previous.size() && ContactBefore(Previous[i], Found[j]))) {
            Exits.push_back(std::move(Previous[i++]));
        } else if (i == Previous.size() || ContactBefore(Found[j], Previous[i])) {
            const ContactKey& key = Found[j++];
            Enters.push_back(Contacts.size());
            Contacts.push_back(ObjectContact{key.IdA, key.IdB, key.A->Handle(), key.B->Handle()});
        } else {
            Stays.push_back(Contacts.size());
            Contacts.push_back(std::move(Previous[i++]));
            ++j;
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
