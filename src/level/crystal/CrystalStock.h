#pragma once

#include <memory>
#include <vector>

#include "level/crystal/CrystalEntity.h"

namespace Tidewren {

// The crystal entities of a whole game, kept from one level to the next so
// that a new level's farms launch the crystals the last level put away
// instead of making new ones. Owned by what outlives the levels; each
// level's CrystalSpawner works on it and, when the level goes, puts every
// crystal away (CrystalEntity::PutAway) or disposes those whose object is
// gone. Clear disposes them all, and must run while their scene is there.
class CrystalStock {
public:
    CrystalStock() = default;
    CrystalStock(const CrystalStock&) = delete;
    CrystalStock& operator=(const CrystalStock&) = delete;
    ~CrystalStock() { Clear(); }

    std::vector<std::unique_ptr<CrystalEntity>>& Crystals() { return _crystals; }
    const std::vector<std::unique_ptr<CrystalEntity>>& Crystals() const { return _crystals; }

    void Clear() {
        for (auto& crystal : _crystals) crystal->Dispose();
        _crystals.clear();
    }

private:
    std::vector<std::unique_ptr<CrystalEntity>> _crystals;
};

}  // namespace Tidewren
