/*
 * Serves content that cannot be enumerated directly by relying on a listing file, one reference
 * per line. The first Read or List loads and parses that listing, and the result is kept for the
 * object's lifetime. Reads then go to SDL only for references the listing names. A fault in the
 * listing is stored, not thrown: Read raises it on each call, while List answers nullopt.
 */
#include <algorithm>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>

#include "engine/assets/AssetReference.h"
#include "engine/assets/ContentFiles.h"
#include "engine/assets/internal/SdlFileRead.h"

namespace Engine {
namespace {

// A listing is a few kilobytes; anything near this is not one.
constexpr std::uintmax_t MaxManifestBytes = 4 * 1024 * 1024;

// References holds the sorted names for List and Known the same names for lookup in Read; a faulty
// listing leaves both empty.
struct Manifest {
    std::vector<std::string> References;
    std::set<std::string, std::less<>> Known;
    std::string Fault;  // empty when the listing is sound
};

// Stops at the first fault and drops the names gathered so far, so a listing is accepted whole or
// not at all. Empty text is a sound listing of no files.
Manifest ParseManifest(const std::optional<std::string>& text, const std::string& location) {
    Manifest manifest;
    if (!text) {
        manifest.Fault = "no content listing " + location;
        return manifest;
    }
    const auto fault = [&](std::size_t line, const std::string& why) {
        return Manifest{.References = {},
                        .Known = {},
                        .Fault = location + " line " + std::to_string(line) + ": " + why};
    };
    if (!text->empty() && text->back() != '\n') {
        return fault(static_cast<std::size_t>(std::count(text->begin(), text->end(), '\n')) + 1,
                     "the last line has no end");
    }
    std::size_t line = 0;
    for (std::size_t at = 0; at < text->size();) {
        // The check above guarantees a line end from here on, so `end` is never npos. For
        // "a.json\nb.json\n" it is 6, then 13, and `at` goes 0, 7, 14, which is the size and ends
        // the loop.
        const std::size_t end = text->find('\n', at);
        const std::string reference = text->substr(at, end - at);
        at = end + 1;
        ++line;
        if (reference.empty()) return fault(line, "an empty line");
        if (reference.back() == '\r') return fault(line, "the line ends in CR LF, not LF");
        try {
            // Read looks names up in the form CheckAssetReference returns, so a line spelled
            // otherwise could never be found.
            if (CheckAssetReference(reference).generic_string() != reference) {
                return fault(line, "\"" + reference + "\" is not written plainly");
            }
        } catch (const AssetReferenceError& error) {
            return fault(line, error.what());
        }
        if (reference == ContentManifestName) return fault(line, "the listing names itself");
        if (!manifest.Known.insert(reference).second) return fault(line, "\"" + reference + "\" is named twice");
        manifest.References.push_back(reference);
    }
    std::sort(manifest.References.begin(), manifest.References.end());
    return manifest;
}

class PackedContent final : public IContentFiles {
public:
    explicit PackedContent(std::filesystem::path root) : _root(std::move(root)) {}

    void Check(const std::string& reference) const override { CheckAssetReference(reference); }

    std::optional<std::string> Read(const std::string& reference, std::uintmax_t maxBytes) const override {
        const std::string normal = CheckAssetReference(reference).generic_string();
        const Manifest& manifest = Listing();
        if (!manifest.Fault.empty()) throw std::runtime_error(manifest.Fault);
        // A name absent from the listing is reported as missing without asking SDL; a listed one
        // that cannot be opened throws instead.
        if (!manifest.Known.contains(normal)) return std::nullopt;
        auto bytes = ReadThroughSdl(WhereIs(normal), maxBytes);
        if (!bytes) throw std::runtime_error("cannot open " + WhereIs(normal) + ", which the listing names");
        return bytes;
    }

    std::optional<std::vector<std::string>> List() const override {
        const Manifest& manifest = Listing();
        if (!manifest.Fault.empty()) return std::nullopt;
        return manifest.References;
    }

    std::string Where() const override { return _root.empty() ? std::string("the app's assets") : _root.string(); }
    std::string WhereIs(const std::string& reference) const override {
        return _root.empty() ? reference : (_root / reference).generic_string();
    }

private:
    // Read once, on first use, from whichever thread asks first.
    const Manifest& Listing() const {
        // The callable catches read errors itself: an exception leaving call_once would keep the
        // flag unset and repeat the read on the next call. Once it returns, _manifest no longer
        // changes, so threads can share the reference without a lock.
        std::call_once(_read, [this] {
            std::optional<std::string> text;
            try {
                text = ReadThroughSdl(WhereIs(ContentManifestName), MaxManifestBytes);
            } catch (const std::exception& error) {
                _manifest.Fault = error.what();
                return;
            }
            _manifest = ParseManifest(text, WhereIs(ContentManifestName));
        });
        return _manifest;
    }

    std::filesystem::path _root;
    mutable std::once_flag _read;
    mutable Manifest _manifest;
};

}  // namespace

std::unique_ptr<IContentFiles> OpenPackedContent(std::filesystem::path root) {
    return std::make_unique<PackedContent>(std::move(root));
}

}  // namespace Engine
