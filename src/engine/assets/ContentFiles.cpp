/*
 * Chooses where content is read from and writes the listing that packed content needs. On Android
 * the choice is fixed at compile time; elsewhere the listing's presence decides.
 */
#include "engine/assets/ContentFiles.h"

#include <system_error>

namespace Engine {

std::unique_ptr<IContentFiles> OpenPlatformContent(const std::filesystem::path& folder) {
#if defined(__ANDROID__)
    static_cast<void>(folder);
    return OpenPackedContent({});
#else
    std::error_code error;
    // With the error code, a missing or unreadable folder counts as having no listing instead of
    // throwing.
    if (std::filesystem::is_regular_file(folder / ContentManifestName, error)) return OpenPackedContent(folder);
    return OpenContentFolder(folder);
#endif
}

std::string ContentManifestText(const std::vector<std::string>& references) {
    std::string text;
    for (const std::string& reference : references) text += reference + '\n';
    return text;
}

}  // namespace Engine
