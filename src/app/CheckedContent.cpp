/*
 * Turns a content folder into content to play, or throws with the faults found. The full path
 * reads the files, checks them in two stages and then gathers warnings, which do not stop the
 * game. The remembered path wraps it: it compares a digest of the files, the version and a digest
 * of the component names with a stored record, and on a match it only reads the content and checks
 * its records. Otherwise it takes the full path and stores what that found.
 */
#include "app/CheckedContent.h"

#include "app/ContentCheckRecord.h"
#include "app/ContentFolderHash.h"
#include "app/WalkabilityCheck.h"
#include "engine/core/ILog.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/ComponentRegistry.h"
#include "content/ContentChecker.h"
#include "content/ContentLoading.h"
#include "content/RewardedItemRules.h"
#include "content/SwampTimingRules.h"

namespace Heapfield {

CheckedContent ReadCheckedContent(const Engine::IContentFiles& files, const Engine::ComponentRegistry& registry) {
    Tidewren::ContentReadResult read = Tidewren::ReadContentFiles(files);
    std::vector<std::string> faults = Tidewren::FaultLines(Tidewren::CheckReadContent(read, files, registry));
    // Walkability is tried only on content without earlier faults, so its lines never mix with
    // those of the first stage.
    if (faults.empty()) faults = CheckWalkability(files, read.Content, registry);
    if (!faults.empty()) throw ContentRefused(std::move(faults));
    // The content is moved out of `read` here, so the checks below must use checked.Content.
    CheckedContent checked{.Content = std::move(read.Content), .Warnings = {}, .Remembered = false};
    for (const auto& warning : Tidewren::CheckSwampTimings(checked.Content, files, registry)) {
        checked.Warnings.push_back("warning: " + warning.Line());
    }
    for (const auto& warning : Tidewren::CheckRewardedItemKinds(checked.Content)) {
        checked.Warnings.push_back("warning: " + warning.Line());
    }
    return checked;
}

namespace {

// The records are small; anything larger is not one.
constexpr std::uintmax_t MaxRecordBytes = 1024 * 1024;

std::uint64_t ComponentsDigest(const Engine::ComponentRegistry& registry) {
    ByteDigest digest;
    for (const std::string& name : registry.Names()) {
        // The length goes in ahead of the name so that the borders between names count: "ab", "c"
        // feeds 2, ab, 1, c, whereas "a", "bc" feeds 1, a, 2, bc.
        digest.AddNumber(name.size());
        digest.Add(name);
    }
    return digest.Value();
}

// A record that cannot be read, is absent or does not parse gives nullopt alike, which the caller
// answers with a full check.
std::optional<ContentCheckRecord> ReadRecord(const std::filesystem::path& file, Engine::ILog& log) {
    std::optional<std::string> text;
    try {
        text = Engine::ReadWholeFile(file, MaxRecordBytes);
    } catch (const std::exception& error) {
        log.Debug(std::string("content check record unreadable: ") + error.what());
        return std::nullopt;
    }
    if (!text) return std::nullopt;
    auto record = ParseContentCheckRecord(*text);
    if (!record) log.Debug("content check record damaged: " + file.string());
    return record;
}

void WriteRecord(const std::filesystem::path& file, const ContentCheckRecord& record, Engine::ILog& log) {
    const std::optional<std::string> text = ContentCheckRecordText(record);
    if (!text) {
        log.Debug("content check not remembered: a warning is not UTF-8");
        return;
    }
    Engine::RemoveAbandonedTemporaries(file);
    // A value here is the text of a failure. It is logged and dropped, since the content itself
    // has passed and can be played.
    if (const auto failure = Engine::WriteFileAtomically(file, *text)) {
        log.Info("the content check could not be remembered: " + *failure);
    }
}

}  // namespace

CheckedContent ReadRememberedContent(const Engine::IContentFiles& files, const Engine::ComponentRegistry& registry,
                                     const std::filesystem::path& dataFolder, const std::string& version,
                                     Engine::ILog& log) {
    if (dataFolder.empty()) return ReadCheckedContent(files, registry);
    // The digest is taken before the check reads the files: a file changed
    // meanwhile leaves a record that no longer matches, never a record that
    // vouches for bytes nobody checked.
    const std::optional<std::uint64_t> hash = HashContentFiles(files);
    const std::uint64_t components = ComponentsDigest(registry);
    const std::filesystem::path file = dataFolder / ContentCheckFileName;
    // Without a digest there is nothing to compare, so a record is neither read here nor written
    // below.
    if (hash) {
        const auto record = ReadRecord(file, log);
        if (record && record->ContentHash == *hash && record->Version == version &&
            record->ComponentsDigest == components) {
            // Reading is needed to play; the rules on the records cost next to
            // nothing and stand guard should the record be wrong after all.
            Tidewren::ContentReadResult read = Tidewren::ReadContentFiles(files);
            const bool readClean = read.Faults.empty() && read.CatalogRead;
            // When this fails, control falls through to the full check, which reads the files anew
            // and can throw with the fault lines.
            if (readClean && Tidewren::CheckContentRecords(read.Content).empty()) {
                log.Debug("content unchanged since its last check: not checked again");
                return {.Content = std::move(read.Content), .Warnings = record->Warnings, .Remembered = true};
            }
        }
    }
    log.Debug("content checked in full");
    CheckedContent checked = ReadCheckedContent(files, registry);
    // Reached only when the full check did not throw, so refused content leaves an earlier record
    // as it was.
    if (hash) {
        WriteRecord(file,
                    {.Version = version,
                     .ComponentsDigest = components,
                     .ContentHash = *hash,
                     .Warnings = checked.Warnings},
                    log);
    }
    return checked;
}

}  // namespace Heapfield
