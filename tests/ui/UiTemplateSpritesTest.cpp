#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;

const fs::path ContentFolder = fs::path(HEAPFIELD_SOURCE_DIR) / "content";

struct SpriteUse {
    std::string File;
    std::string Sprite;
};

void CollectSprites(const nlohmann::json& object, const std::string& file, std::vector<SpriteUse>& uses) {
    for (const auto& component : object.value("components", nlohmann::json::array())) {
        if (component.value("type", "") != "Image") continue;
        const auto parameters = component.value("parameters", nlohmann::json::object());
        if (parameters.contains("sprite")) uses.push_back({file, parameters["sprite"].get<std::string>()});
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) CollectSprites(child, file, uses);
}

// Template images name their sprites by path in the content folder; the
// game only finds out at run time that one is missing (it draws nothing), so
// every sprite the shipped UI names is checked here to be a readable picture.
TEST(UiTemplateSpritesTest, EverySpriteTheShippedUiNamesIsAPictureInTheContent) {
    std::vector<SpriteUse> uses;
    for (const fs::path& folder : {ContentFolder / "ui", ContentFolder / "templates" / "ui"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            CollectSprites(nlohmann::json::parse(in), entry.path().filename().string(), uses);
        }
    }
    ASSERT_GE(uses.size(), 8u) << "the HUD's seven icons and the chest's coin at least";
    for (const auto& use : uses) {
        EXPECT_FALSE(fs::path(use.Sprite).is_absolute()) << use.File << ": " << use.Sprite;
        const fs::path file = ContentFolder / use.Sprite;
        ASSERT_TRUE(fs::is_regular_file(file)) << use.File << ": no picture " << use.Sprite;
        const Engine::Image picture = Engine::ReadPng(file);
        EXPECT_GT(picture.Width, 0) << use.Sprite;
    }
}

}  // namespace
