#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/ILog.h"
#include "content/GameSaveData.h"

namespace Tidewren {

// No migrator leads on from the record's version.
class SaveMigrationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Brings a loaded save record to the running application's version by
// applying the migrators one after another, each keyed by the version it
// starts from ("null" for a record without a version). The running version
// is injected (the build's own, or a test's).
class SaveMigration {
public:
    SaveMigration(std::string currentVersion, Engine::ILog& log);

    const std::string& CurrentVersion() const { return _currentVersion; }

    // In place. A record already at the current version is untouched and
    // nothing is logged; each step logs "Save data was migrated from version
    // <old> to version <new>". Throws SaveMigrationError "Migrator to version
    // <current> has not been found" when a version has no migrator; the
    // record stays as far as it got. The message goes on to name the stored
    // version: "(the save is of version 9.9.9)", or "(the save of version
    // 0.2.8 was migrated as far as version 0.3.2)".
    void MigrateToCurrentVersion(GameSaveData& gameSaveData) const;

private:
    std::string _currentVersion;
    Engine::ILog& _log;
};

}  // namespace Tidewren
