#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDecoders.h"

namespace Engine {

// A file's text as it stands.
struct TextAsset {
    std::string Text;
};

// A JSON document, members kept in file order.
struct JsonAsset {
    nlohmann::ordered_json Document;
};

// Registers TextAsset and JsonAsset (invalid JSON fails with the reference
// and the parser's position in the message).
void RegisterStandardDecoders(AssetDecoders& decoders);

}  // namespace Engine
