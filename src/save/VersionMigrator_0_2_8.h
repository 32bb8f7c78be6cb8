#pragma once

#include "save/IVersionMigrator.h"

namespace Tidewren {

// 0.2.8 to 0.3.2: the zones were renumbered, so the unlocked ones are dropped.
class VersionMigrator_0_2_8 final : public IVersionMigrator {
public:
    void MigrateToNextVersion(GameSaveData& gameSaveData) const override {
        gameSaveData.UnlockedZonesIDs = std::vector<std::uint64_t>{};
        gameSaveData.Version = NextVersion;
    }

private:
    static constexpr const char* NextVersion = "0.3.2";
};

}  // namespace Tidewren
