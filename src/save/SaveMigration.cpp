/*
 * Moves a loaded save record to the running version in steps. The record's own version picks a
 * migrator from a table, the migrator changes the record and its version in place, and the new
 * version picks the next one until it equals the current version. A migrator must therefore lead
 * to a version not yet passed, or the loop would not end.
 */
#include "save/SaveMigration.h"

#include <map>
#include <memory>

#include "save/VersionMigrator_0_2_8.h"
#include "save/VersionMigrator_Null.h"

namespace Tidewren {
namespace {

// The migrator table, keyed by the version a migrator starts from.
const std::map<std::string, std::unique_ptr<IVersionMigrator>>& VersionMigrators() {
    // Built on the first call and kept. The map is filled entry by entry because an initializer
    // list would have to copy the unique_ptrs.
    static const auto table = [] {
        std::map<std::string, std::unique_ptr<IVersionMigrator>> migrators;
        migrators.emplace("null", std::make_unique<VersionMigrator_Null>());
        migrators.emplace("0.2.8", std::make_unique<VersionMigrator_0_2_8>());
        return migrators;
    }();
    return table;
}

}  // namespace

SaveMigration::SaveMigration(std::string currentVersion, Engine::ILog& log)
    : _currentVersion(std::move(currentVersion)), _log(log) {}

void SaveMigration::MigrateToCurrentVersion(GameSaveData& gameSaveData) const {
    // A missing or empty version becomes the key "null", which also makes the dereferences below
    // valid.
    if (!gameSaveData.Version || gameSaveData.Version->empty()) gameSaveData.Version = "null";
    const std::string storedVersion = *gameSaveData.Version;
    while (*gameSaveData.Version != _currentVersion) {
        const auto it = VersionMigrators().find(*gameSaveData.Version);
        if (it == VersionMigrators().end()) {
            const std::string where = *gameSaveData.Version == storedVersion
                                          ? "the save is of version " + storedVersion
                                          : "the save of version " + storedVersion + " was migrated as far as version " +
                                                *gameSaveData.Version;
            throw SaveMigrationError("Migrator to version " + _currentVersion + " has not been found (" + where + ")");
        }
        const std::string oldVersion = *gameSaveData.Version;
        it->second->MigrateToNextVersion(gameSaveData);
        _log.Info("Save data was migrated from version " + oldVersion + " to version " + *gameSaveData.Version);
    }
}

}  // namespace Tidewren
