/*
 * Walks the content records field by field and lists the asset references with their file and
 * dotted path. One collector serves the catalog and one each level of the chain; overload
 * resolution decides whether a visited field is recorded, descended into or ignored. Nested
 * collectors append to the same vector, so the list keeps the visiting order.
 */
#include "content/AssetUses.h"

#include <type_traits>

#include "content/ContentFields.h"
#include "content/ContentReader.h"
#include "content/LevelFileName.h"

namespace Tidewren {
namespace {

std::string Member(const std::string& path, const char* name) { return path.empty() ? name : path + "." + name; }

// A further type derived from AssetRef would match a plain T better than its base and be dropped
// silently; this exclusion sends it to the AssetRef overload.
template <class T>
concept PlainValue = !ContentFields::Record<const T> && !std::is_base_of_v<AssetRef, T>;

class AssetUseCollector {
public:
    AssetUseCollector(const std::string& file, std::string path, std::vector<AssetUse>& uses)
        : _file(file), _path(std::move(path)), _uses(uses) {}

    void operator()(const char* name, const AssetRef& ref) { Add(name, ref, AssetKind::Template); }
    void operator()(const char* name, const SpriteRef& ref) { Add(name, ref, AssetKind::Picture); }

    template <ContentFields::Record R>
    void operator()(const char* name, const R& record) {
        AssetUseCollector child(_file, Member(_path, name), _uses);
        ContentFields::Visit(child, record);
    }

    template <class T>
    void operator()(const char* name, const std::vector<T>& list) {
        // Lists whose elements are not records add nothing.
        if constexpr (ContentFields::Record<const T>) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                AssetUseCollector child(_file, Member(_path, name) + "[" + std::to_string(i) + "]", _uses);
                ContentFields::Visit(child, list[i]);
            }
        }
    }

    template <PlainValue T>
    void operator()(const char*, const T&) {}

private:
    void Add(const char* name, const AssetRef& ref, AssetKind kind) {
        // Unset references are listed too. The address is stored, so the content must outlive the
        // list.
        _uses.push_back({_file, Member(_path, name), &ref, kind});
    }

    const std::string& _file;
    std::string _path;
    std::vector<AssetUse>& _uses;
};

}  // namespace

std::vector<AssetUse> ListAssetUses(const ContentProvider& content) {
    std::vector<AssetUse> uses;
    // A named string, because the collector keeps only a reference to it and a temporary would be
    // gone too early.
    const std::string catalog = CatalogReference;
    AssetUseCollector catalogCollector(catalog, "", uses);
    ContentFields::Visit(catalogCollector, content);
    for (std::size_t i = 0; i < content.LevelDataChain.size(); ++i) {
        const LevelConfigData& level = content.LevelDataChain[i];
        const std::string file = LevelFileName(level, i);
        AssetUseCollector levelCollector(file, "", uses);
        ContentFields::Visit(levelCollector, level);
    }
    return uses;
}

}  // namespace Tidewren
