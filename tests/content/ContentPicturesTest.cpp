/*
 * Compares the shipped PNG files with what they should show. Level pictures are painted in memory
 * from zone tables and must equal the files pixel for pixel; with the repaint variable set, the
 * files are first rewritten from the same pictures. Icons are checked through their properties:
 * matching drawings, size, clear corners, a drawn middle, and colours that tell similar ones
 * apart. Icon files are found by the lower-case resource name, so a renamed resource needs a
 * renamed icon.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/ContentFolderSupport.h"
#include "content/ContentPictures.h"
#include "content/ResourceTypeNames.h"

namespace {

namespace fs = std::filesystem;
using Tidewren::ResourceType;

struct Picture {
    // Path relative to the content folder, also used as the label in failure messages.
    std::string Reference;
    Engine::Image Image;
};

constexpr Testing::Rgb Meadow{139, 195, 74}, Clover{102, 187, 106}, Sand{230, 200, 138}, Clay{215, 162, 122},
    Moss{156, 204, 101}, Lilac{197, 163, 217}, Frost{179, 229, 252}, Autumn{224, 176, 80};

std::vector<Picture> PaintedLevelPictures() {
    std::vector<Picture> pictures;
    // One row per level, each zone given as X, Z, ground colour and whether it starts unlocked. In
    // the first row X and Z both run from 0 to 1, so the 28-pixel cells start at 64 - 2 * 28 / 2 =
    // 36; zone (0, 0) lands at x 36, y 64, below zone (0, 1), because larger Z is drawn higher up.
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
        // The index is zero-based and the file names start at 1, so the order of the rows above
        // decides which file each picture belongs to.
        pictures.push_back({"images/levels/level" + std::to_string(i + 1) + ".png", Testing::PaintLevelPicture(levels[i])});
    }
    return pictures;
}

// "cow" for Cow: the file name of a resource's icon.
std::string IconName(ResourceType type) {
    std::string name(Tidewren::ResourceTypeName(type));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::set<std::string> Stems(const fs::path& folder, const std::string& extension) {
    std::set<std::string> stems;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The extension includes the dot and is compared exactly, so ".PNG" would not count.
        // Subfolders are not searched.
        if (entry.path().extension() == extension) stems.insert(entry.path().stem().string());
    }
    return stems;
}

// The mean colour of the pixels that are mostly opaque.
glm::vec3 MeanOpaqueColour(const Engine::Image& image) {
    glm::vec3 sum(0.0f);
    int count = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            const glm::u8vec4 p = image.At(x, y);
            // Skips transparent and soft edge pixels, whose colour would pull the mean away from
            // the drawing itself.
            if (p.a < 200) continue;
            sum += glm::vec3(p.r, p.g, p.b);
            ++count;
        }
    }
    // An image with no such pixel gives black instead of a division by zero.
    return count > 0 ? sum / static_cast<float>(count) : sum;
}

// The committed level pictures are exactly what the painters draw, so a
// picture that was lost, cut short or edited by hand shows up here.
TEST(ContentPicturesTest, ShippedLevelPicturesAreThePaintedOnes) {
    // Only the presence of the variable counts; setting it to 0 also repaints.
    const bool repaint = std::getenv("HEAPFIELD_PAINT_PICTURES") != nullptr;
    for (const auto& picture : PaintedLevelPictures()) {
        const fs::path file = Testing::ContentFolder() / picture.Reference;
        if (repaint) {
            fs::create_directories(file.parent_path());
            // Written before the comparison, so a repaint run also proves that the picture
            // survives being saved and read back.
            Engine::WritePng(picture.Image, file);
        }
        // Fatal on purpose: ReadPng below needs the file to be there.
        ASSERT_TRUE(fs::exists(file)) << picture.Reference;
        const Engine::Image shipped = Engine::ReadPng(file);
        EXPECT_EQ(shipped.Width, picture.Image.Width) << picture.Reference;
        EXPECT_EQ(shipped.Height, picture.Image.Height) << picture.Reference;
        EXPECT_TRUE(shipped.Pixels == picture.Image.Pixels) << picture.Reference;
    }
}

// Every resource has an icon, every icon PNG is rendered from an SVG source
// kept beside the art, and none is a square: the corners are see-through.
TEST(ContentPicturesTest, EveryResourceHasAnIconRenderedFromItsDrawing) {
    const fs::path icons = Testing::ContentFolder() / "images" / "icons";
    const fs::path drawings = fs::path(HEAPFIELD_SOURCE_DIR) / "art" / "icons";
    // Comparing the two sets catches both a drawing that was not rendered and an icon whose
    // drawing is gone.
    EXPECT_EQ(Stems(icons, ".png"), Stems(drawings, ".svg")) << "scripts/render-icons.sh renders one from the other";
    for (const ResourceType type : Tidewren::AllResourceTypes()) {
        if (type == ResourceType::None) continue;
        const std::string name = IconName(type);
        const fs::path file = icons / (name + ".png");
        ASSERT_TRUE(fs::exists(file)) << name;
        const Engine::Image icon = Engine::ReadPng(file);
        EXPECT_EQ(icon.Width, 96) << name;
        EXPECT_EQ(icon.Height, 96) << name;
        // The icons are 96 pixels wide and high, so 0 and 95 are the first and last index on each
        // axis.
        for (const auto& [x, y] : {std::pair{0, 0}, {95, 0}, {0, 95}, {95, 95}}) {
            EXPECT_EQ(icon.At(x, y).a, 0) << name << " corner " << x << "," << y;
        }
        EXPECT_GT(icon.At(48, 48).a, 200) << name << ": the middle is drawn";
    }
}

TEST(ContentPicturesTest, IconsDifferAndTheLookalikesAreToldApartByColour) {
    std::vector<std::pair<std::string, Engine::Image>> icons;
    for (const ResourceType type : Tidewren::AllResourceTypes()) {
        if (type == ResourceType::None) continue;
        const std::string name = IconName(type);
        icons.emplace_back(name, Engine::ReadPng(Testing::ContentFolder() / "images" / "icons" / (name + ".png")));
    }
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Starting at i + 1 compares each pair once and leaves out comparing an icon with itself.
        for (std::size_t j = i + 1; j < icons.size(); ++j) {
            EXPECT_NE(icons[i].second.Pixels, icons[j].second.Pixels) << icons[i].first << " and " << icons[j].first;
        }
    }
    const auto mean = [&icons](const std::string& name) {
        for (const auto& [n, image] : icons) {
            if (n == name) return MeanOpaqueColour(image);
        }
        // A non-fatal failure, since the fatal assertions return without a value and this lambda
        // has to return a colour.
        ADD_FAILURE() << "no icon " << name;
        return glm::vec3(0.0f);
    };
    // The crystals in the fields are purple (templates/crystal.json).
    const glm::vec3 crystal = mean("crystal");
    EXPECT_GT(crystal.b, crystal.r) << "purple, blue above red";
    // Channels run from 0 to 255; the margin of 20 demands a clear difference, not one that
    // rounding could produce.
    EXPECT_GT(crystal.r, crystal.g + 20.0f) << "purple, red above green; cyan is the other way round";
    const glm::vec3 orange = mean("orange"), pumpkin = mean("pumpkin");
    EXPECT_GT(orange.g - pumpkin.g, 25.0f) << "the orange is yellower than the pumpkin";
}

}  // namespace
