#pragma once

#include "save/IVersionMigrator.h"

namespace Tidewren {

// A record written before versions were stored: its unlocked zones are
// dropped, everything else passes through.
class VersionMigrator_Null final : public IVersionMigrator {
public:
    void MigrateToNextVersion(GameSaveData& gameSaveData) const override {
        gameSaveData.UnlockedZonesIDs = std::vector<std::uint64_t>{};
        gameSaveData.Version = NextVersion;
    }

private:
    static constexpr const char* NextVersion = "0.2.10";
};

}  // namespace Tidewren
