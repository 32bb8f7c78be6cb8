#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The name of the listing that packed content carries at its root: one
// reference a line ("templates/heap.json"), each line LF-ended, in any
// order, written plainly (no "./", "..", doubled or trailing "/"), no blank
// lines, none twice, the listing itself not among them. An
// Android app's assets cannot be listed, so the build that packs the
// content writes this file beside it.
inline constexpr const char* ContentManifestName = "content-files.txt";

// The files of the game's content, named by asset reference (a path
// relative to the content's root, with the content folder's rules:
// AssetReference.h). Every byte the game reads from its content comes
// through here, read with SDL's file I/O, so that the same code reads a
// folder on a desktop and the assets packed into an Android app.
class IContentFiles {
public:
    virtual ~IContentFiles() = default;

    // Throws AssetReferenceError, quoting `reference`, for a reference the
    // content's rules refuse; a loader asks before it takes a load on.
    virtual void Check(const std::string& reference) const = 0;

    // The bytes of the file `reference` names; nullopt when there is no such
    // file. Throws AssetReferenceError for a reference the rules refuse,
    // FileTooLargeError for a file above `maxBytes` (having read none or
    // little of it), std::runtime_error naming the file when it is there
    // but cannot be read.
    virtual std::optional<std::string> Read(const std::string& reference, std::uintmax_t maxBytes) const = 0;

    // Every file's reference, sorted byte by byte; nullopt when the files
    // cannot be listed, or when something that is no file stands among them
    // (a pipe, a device).
    virtual std::optional<std::vector<std::string>> List() const = 0;

    // Where the files are, for messages: a folder's path.
    virtual std::string Where() const = 0;
    // Where the file `reference` names would be, for messages.
    virtual std::string WhereIs(const std::string& reference) const = 0;
};

// A folder on disk: listed by walking it (links followed), read through
// SDL_RWops. A reference that leads out of the folder through a link is
// refused as AssetReference.h says.
std::unique_ptr<IContentFiles> OpenContentFolder(std::filesystem::path folder);

// Content packed with a listing (ContentManifestName) under `root`: an
// Android app's assets when `root` is empty, since SDL then opens relative
// names from the app's assets. Only the files the listing names exist; a
// listing that is missing or breaks its rules makes every call throw
// std::runtime_error saying so (List returns nullopt).
std::unique_ptr<IContentFiles> OpenPackedContent(std::filesystem::path root);

// The content as this build finds it: on Android the app's packed assets
// (`folder` is not used), elsewhere `folder`, packed when it holds a
// listing, as the app's assets are, and walked otherwise.
std::unique_ptr<IContentFiles> OpenPlatformContent(const std::filesystem::path& folder);

// The listing of `references` as ContentManifestName holds it, in their order.
std::string ContentManifestText(const std::vector<std::string>& references);

}  // namespace Engine
