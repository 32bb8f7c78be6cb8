// Fuzz target for the content reader and the rules on its records. The
// input is a catalog and, after a NUL byte, a level document that every
// level file the catalog names reads as. Whatever it holds must end in
// content and a list of faults, each naming its file and field: never a
// crash, and never an exception, which would be a fault of the code.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "content/AssetUses.h"
#include "content/ContentChecker.h"
#include "content/ContentReader.h"
#include "content/RewardedItemRules.h"
#include "engine/core/JsonText.h"

namespace {

using Json = nlohmann::ordered_json;

// Nothing, for text that is not JSON: the file reader reports that itself.
std::optional<Json> Parse(std::string_view text) {
    try {
        return Engine::ParseJsonText<Json>(text);
    } catch (const nlohmann::json::parse_error&) {
    } catch (const Engine::JsonNumberRangeError&) {
    }
    return std::nullopt;
}

void Expect(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void ExpectNamed(const Tidewren::ContentFault& fault) {
    Expect(!fault.File.empty() && !fault.Field.empty() && !fault.Message.empty(),
           "a fault without its file, field or message");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::optional<Json> catalog = Parse(input.substr(0, split));
    if (!catalog)
        return 0;
    std::map<std::string, std::optional<Json>> levels;
    if (split != std::string_view::npos) {
        // A level that is not JSON maps to nothing: a file that failed to load.
        const std::optional<Json> level = Parse(input.substr(split + 1));
        for (const std::string& reference : Tidewren::ListLevelReferences(*catalog))
            levels.emplace(reference, level);
    }
    const Tidewren::ContentReadResult read = Tidewren::ReadContentProvider(*catalog, levels);
    for (const auto& fault : read.Faults) ExpectNamed(fault);
    if (!read.CatalogRead)
        return 0;
    for (const auto& fault : Tidewren::CheckContentRecords(read.Content)) {
        ExpectNamed(fault);
        (void)Tidewren::IsAbsentField(read, fault.File, fault.Field);
    }
    for (const auto& warning : Tidewren::CheckRewardedItemKinds(read.Content)) ExpectNamed(warning);
    (void)Tidewren::ListAssetUses(read.Content);
    return 0;
}
