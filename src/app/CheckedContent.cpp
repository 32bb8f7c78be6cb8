#include "app/CheckedContent.h"

#include "app/WalkabilityCheck.h"
#include "content/ContentChecker.h"
#include "content/ContentLoading.h"
#include "content/RewardedItemRules.h"
#include "content/SwampTimingRules.h"

namespace Heapfield {

CheckedContent ReadCheckedContent(const std::filesystem::path& contentFolder,
                                  const Engine::ComponentRegistry& registry) {
    Tidewren::ContentReadResult read = Tidewren::ReadContentFolder(contentFolder);
    std::vector<std::string> faults = Tidewren::FaultLines(Tidewren::CheckReadContent(read, contentFolder, registry));
    if (faults.empty()) faults = CheckWalkability(contentFolder, read.Content, registry);
    if (!faults.empty()) throw ContentRefused(std::move(faults));
    CheckedContent checked{.Content = std::move(read.Content), .Warnings = {}};
    for (const auto& warning : Tidewren::CheckSwampTimings(checked.Content, contentFolder, registry)) {
        checked.Warnings.push_back("warning: " + warning.Line());
    }
    for (const auto& warning : Tidewren::CheckRewardedItemKinds(checked.Content)) {
        checked.Warnings.push_back("warning: " + warning.Line());
    }
    return checked;
}

}  // namespace Heapfield
