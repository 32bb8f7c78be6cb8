#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ContentFiles.h"
#include "engine/scene/ComponentRegistry.h"
#include "content/ContentFault.h"
#include "content/ContentProvider.h"
#include "content/ContentReader.h"

namespace Tidewren {

// The rules a playable catalog keeps, on the records alone (docs/content.md
// lists them): a chain with levels; a player that can move, trail and take
// hand-overs; zone and farm InstanceIDs non-zero and unique across the level
// files of the chain (a file may stand at several places of the chain, but
// never right after itself); OpeningZonesIds that name zones of their level;
// every locked zone
// priced and reachable from a zone that starts unlocked, and a LastZone
// among them; resource types that fit their fields.
std::vector<ContentFault> CheckContentRecords(const ContentProvider& content);

// The rules on the files the catalog names: every reference given and
// among the content `files`, every template readable with only the
// components of `registry` and each of its interactive planes carrying its
// component, every picture a readable PNG.
std::vector<ContentFault> CheckContentFiles(const ContentProvider& content, const Engine::IContentFiles& files,
                                            const Engine::ComponentRegistry& registry);

// Every fault of content read from `files`: those met while reading
// it, then those of every rule above; none when the content is fit to play.
// Content with no catalog to read is judged on its reading faults alone.
std::vector<ContentFault> CheckReadContent(const ContentReadResult& read, const Engine::IContentFiles& files,
                                           const Engine::ComponentRegistry& registry);

// Reads the content folder and applies every rule: one line per fault,
// none when the content is fit to play.
std::vector<std::string> CheckContent(const std::filesystem::path& contentRoot,
                                      const Engine::ComponentRegistry& registry);

}  // namespace Tidewren
