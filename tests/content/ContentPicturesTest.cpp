#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/ContentFolderSupport.h"
#include "content/ContentPictures.h"
#include "content/ResourceTypeNames.h"

namespace {

using Tidewren::ResourceType;

struct Picture {
    std::string Reference;
    Engine::Image Image;
};

constexpr Testing::Rgb Meadow{139, 195, 74}, Clover{102, 187, 106}, Sand{230, 200, 138}, Clay{215, 162, 122},
    Moss{156, 204, 101}, Lilac{197, 163, 217}, Frost{179, 229, 252}, Autumn{224, 176, 80};

std::vector<Picture> ShippedPictures() {
    std::vector<Picture> pictures;
    for (const ResourceType type : Tidewren::AllResourceTypes()) {
        const auto value = static_cast<int>(type);
        if (value < 10) continue;
        std::string name(Tidewren::ResourceTypeName(type));
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        pictures.push_back({"images/icons/" + name + ".png", Testing::PaintResourceIcon(type)});
    }
    const std::vector<std::vector<Testing::PictureZone>> levels = {
        {{0, 0, Meadow, true}, {0, 1, Clover, false}, {1, 1, Sand, false}},
        {{0, 0, Clover, true}, {0, 1, Meadow, false}, {-1, 1, Clay, false}, {-1, 2, Sand, false}},
        {{0, 0, Moss, true}, {1, 0, Meadow, false}, {1, 1, Autumn, false}, {0, 1, Clay, false}, {0, 2, Lilac, false}},
        {{0, 0, Meadow, true}, {-1, 0, Clover, false}, {1, 0, Sand, false}, {-1, 1, Moss, false}, {1, 1, Autumn, false},
         {0, 1, Frost, false}},
        {{0, 0, Clover, true}, {0, 1, Meadow, false}, {-1, 1, Clay, false}, {1, 1, Sand, false}, {-1, 2, Lilac, false},
         {1, 2, Autumn, false}, {0, 2, Frost, false}},
    };
    for (std::size_t i = 0; i < levels.size(); ++i) {
        pictures.push_back({"images/levels/level" + std::to_string(i + 1) + ".png", Testing::PaintLevelPicture(levels[i])});
    }
    return pictures;
}

// The committed pictures are exactly what the painters draw, so a picture
// that was lost, cut short or edited by hand shows up here.
TEST(ContentPicturesTest, ShippedPicturesAreThePaintedOnes) {
    const bool repaint = std::getenv("HEAPFIELD_PAINT_PICTURES") != nullptr;
    for (const auto& picture : ShippedPictures()) {
        const std::filesystem::path file = Testing::ContentFolder() / picture.Reference;
        if (repaint) {
            std::filesystem::create_directories(file.parent_path());
            Engine::WritePng(picture.Image, file);
        }
        ASSERT_TRUE(std::filesystem::exists(file)) << picture.Reference;
        const Engine::Image shipped = Engine::ReadPng(file);
        EXPECT_EQ(shipped.Width, picture.Image.Width) << picture.Reference;
        EXPECT_EQ(shipped.Height, picture.Image.Height) << picture.Reference;
        EXPECT_TRUE(shipped.Pixels == picture.Image.Pixels) << picture.Reference;
    }
}

TEST(ContentPicturesTest, AnimalAndFoodIconsDifferFromEachOther) {
    const Engine::Image cow = Testing::PaintResourceIcon(ResourceType::Cow);
    EXPECT_NE(cow.Pixels, Testing::PaintResourceIcon(ResourceType::Pig).Pixels);
    EXPECT_NE(Testing::PaintResourceIcon(ResourceType::Apple).Pixels, Testing::PaintResourceIcon(ResourceType::Orange).Pixels);
}

}  // namespace
