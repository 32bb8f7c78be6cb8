#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// The content folder as ResolveAssetPath compares against, through its
// links; nullopt when it cannot be resolved.
std::optional<std::filesystem::path> RealContentRoot(const std::filesystem::path& contentRoot);

// ResolveAssetPath (AssetReference.h) for a caller that resolves many
// references under one folder: `realRoot` is RealContentRoot(contentRoot),
// worked out once.
std::filesystem::path ResolveAssetPath(const std::filesystem::path& contentRoot,
                                       const std::optional<std::filesystem::path>& realRoot,
                                       const std::string& reference);

}  // namespace Engine
