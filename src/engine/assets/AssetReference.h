#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace Engine {

// A reference that is not a plain relative path inside the content folder.
class AssetReferenceError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The reference as a normal relative path; refuses an empty or absolute
// reference and one whose ".." climbs out of the folder.
std::filesystem::path CheckAssetReference(const std::string& reference);

// The file a reference names under `contentRoot`. Refused, with an
// AssetReferenceError that quotes the reference: an empty or absolute
// reference, one with a ".." that climbs out of the folder, and one that
// resolves, through links, to a place outside it.
std::filesystem::path ResolveAssetPath(const std::filesystem::path& contentRoot, const std::string& reference);

}  // namespace Engine
