#pragma once

#include "content/GameSaveData.h"

namespace Tidewren {

// Brings a save record one version forward, in place, and sets the version
// it produces.
class IVersionMigrator {
public:
    virtual ~IVersionMigrator() = default;
    virtual void MigrateToNextVersion(GameSaveData& gameSaveData) const = 0;
};

}  // namespace Tidewren
