#include "engine/assets/AssetReference.h"

#include <system_error>

namespace Engine {
namespace {

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty() && std::next(r) == root.end()) break;  // trailing separator
        if (p == path.end() || *r != *p) return false;
    }
    return true;
}

AssetReferenceError Refusal(const std::string& reference, const char* why) {
    return AssetReferenceError("asset reference \"" + reference + "\" refused: " + why);
}

}  // namespace

std::filesystem::path CheckAssetReference(const std::string& reference) {
    namespace fs = std::filesystem;
    if (reference.empty()) throw Refusal(reference, "it is empty");
    if (reference.find('\0') != std::string::npos) throw Refusal(reference, "it contains a NUL character");
    const fs::path relative(reference);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        throw Refusal(reference, "it is an absolute path");
    }
    const fs::path normal = relative.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") throw Refusal(reference, "it climbs out of the content folder");
    return normal;
}

std::filesystem::path ResolveAssetPath(const std::filesystem::path& contentRoot, const std::string& reference) {
    namespace fs = std::filesystem;
    const fs::path joined = (contentRoot / CheckAssetReference(reference)).lexically_normal();
    std::error_code error;
    const fs::path realRoot = fs::weakly_canonical(contentRoot, error);
    if (error) throw Refusal(reference, "the content folder cannot be resolved");
    const fs::path realPath = fs::weakly_canonical(joined, error);
    if (error) throw Refusal(reference, "it cannot be resolved");
    if (!IsInside(realRoot, realPath)) throw Refusal(reference, "it leads outside the content folder through a link");
    return joined;
}

}  // namespace Engine
