/*
 * Turns an asset reference into a file path and refuses whatever would leave the content folder.
 * CheckAssetReference works on the text alone, without touching the disk; ResolveAssetPath then
 * follows links and compares real paths. Both are needed, since a plain-looking reference can
 * still pass through a link that points elsewhere.
 */
#include "engine/assets/AssetReference.h"

#include <system_error>

#include "engine/assets/internal/ResolvedContentRoot.h"

namespace Engine {
namespace {

// Compares whole path components, so "/data/content2" is not inside "/data/content" although the
// text begins alike. Both paths must already be resolved.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        // A root written as "content/" ends in an empty component that no file path matches, so it
        // is skipped.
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
    // On Windows "C:x" and "\x" are not absolute, yet joining them would discard some or all of
    // the content folder, so root names and root directories are refused as well.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        throw Refusal(reference, "it is an absolute path");
    }
    const fs::path normal = relative.lexically_normal();
    // After normalising, any ".." left over stands at the front: "a/../b" becomes "b" and passes,
    // while "a/../../b" becomes "../b" and is refused.
    if (!normal.empty() && *normal.begin() == "..") throw Refusal(reference, "it climbs out of the content folder");
    return normal;
}

std::optional<std::filesystem::path> RealContentRoot(const std::filesystem::path& contentRoot) {
    std::error_code error;
    std::filesystem::path realRoot = std::filesystem::weakly_canonical(contentRoot, error);
    if (error) return std::nullopt;
    return realRoot;
}

std::filesystem::path ResolveAssetPath(const std::filesystem::path& contentRoot,
                                       const std::optional<std::filesystem::path>& realRoot,
                                       const std::string& reference) {
    namespace fs = std::filesystem;
    const fs::path joined = (contentRoot / CheckAssetReference(reference)).lexically_normal();
    // Tested after the reference itself, so a malformed reference is reported as such even when
    // the folder cannot be resolved.
    if (!realRoot) throw Refusal(reference, "the content folder cannot be resolved");
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist, so a missing file is not refused
    // here.
    const fs::path realPath = fs::weakly_canonical(joined, error);
    if (error) throw Refusal(reference, "it cannot be resolved");
    if (!IsInside(*realRoot, realPath)) throw Refusal(reference, "it leads outside the content folder through a link");
    // The joined path is returned, not the real one, so messages show the path under the folder as
    // it was given.
    return joined;
}

std::filesystem::path ResolveAssetPath(const std::filesystem::path& contentRoot, const std::string& reference) {
    return ResolveAssetPath(contentRoot, RealContentRoot(contentRoot), reference);
}

}  // namespace Engine
