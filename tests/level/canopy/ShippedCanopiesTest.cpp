#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ShippedContent.h"

namespace {

namespace fs = std::filesystem;

bool IsCanopy(const nlohmann::ordered_json& node) {
    if (!node.contains("components")) return false;
    for (const auto& component : node["components"]) {
        if (component.value("type", "") == "CanopyView") return true;
    }
    return false;
}

// A tree is an object with a "Trunk" among its children; its leaves are the
// trunk's siblings.
void CheckTrees(const nlohmann::ordered_json& node, const std::string& path, int& trees) {
    if (!node.contains("children")) return;
    bool hasTrunk = false;
    int canopies = 0;
    for (const auto& child : node["children"]) {
        if (child.value("name", "") == "Trunk") {
            hasTrunk = true;
            EXPECT_FALSE(IsCanopy(child)) << path << ": the trunk stays solid";
        } else if (IsCanopy(child)) {
            ++canopies;
            EXPECT_TRUE(child.contains("mesh") || child.contains("children")) << path << ": a crown with no leaves";
        }
    }
    if (hasTrunk) {
        ++trees;
        EXPECT_EQ(canopies, 1) << path << ": one crown that fades as one";
    }
    for (const auto& child : node["children"]) CheckTrees(child, path + "/" + child.value("name", "?"), trees);
}

// Every tree the game ships, in the plants and in the scenery, has its crown
// marked to fade while it hides the player, and only its crown.
TEST(ShippedCanopiesTest, EveryShippedTreeHasOneFadingCrownAboveASolidTrunk) {
    for (const char* folder : {"templates/plants", "templates/environments"}) {
        int trees = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(HEAPFIELD_SOURCE_DIR) / "content" / folder)) {
            const std::string reference = std::string(folder) + "/" + entry.path().filename().string();
            const auto document = nlohmann::ordered_json::parse(Testing::ShippedFile(reference));
            CheckTrees(document, reference, trees);
        }
        EXPECT_GT(trees, 0) << folder << ": no trees found, so none checked";
    }
}

}  // namespace
