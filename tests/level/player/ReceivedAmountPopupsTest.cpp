#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/SceneCamera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Opacity.h"
#include "engine/render/WorldLabel.h"
#include "engine/scene/PrimitiveMesh.h"
#include "level/camera/CameraEntity.h"
#include "level/camera/CameraInputs.h"
#include "level/player/PlayerFixture.h"
#include "support/AllocationCounter.h"

namespace {

using Tidewren::ReceivedAmountPopups;
using Tidewren::ReceivedResourcesInfo;
using Tidewren::ResourceType;

// A rectangle of the picture, in window units (y down).
struct Rect {
    glm::vec2 Min{1e9f};
    glm::vec2 Max{-1e9f};
    bool Empty() const { return Min.x > Max.x; }
    void Add(glm::vec2 point) {
        Min = glm::min(Min, point);
        Max = glm::max(Max, point);
    }
    bool Overlaps(const Rect& other) const {
        return Min.x < other.Max.x && other.Min.x < Max.x && Min.y < other.Max.y && other.Min.y < Max.y;
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "(" << rect.Min.x << ", " << rect.Min.y << ")-(" << rect.Max.x << ", " << rect.Max.y << ")";
}

// What the renderer draws of one pop-up in a frame: all of it, and its
// text alone.
struct Drawn {
    const Engine::SceneObject* Popup;
    std::string Text;
    Rect Box;
    Rect TextBox;
};

// The player of a level with its pop-ups for coins, blocks and crystals,
// seen through the level's camera on a phone's portrait picture.
class ReceivedAmountPopupsTest : public Testing::PlayerFixture, public Testing::CameraInputs {
protected:
    static constexpr glm::vec2 Screen{540.0f, 960.0f};

    ReceivedAmountPopupsTest() {
        Content.CameraPrefabRef.Path = "templates/camera_rig.json";
        Ship("templates/camera_rig.json");
        Content.ResourceReceivingUI.ReceiveCrystalUI.Path = "templates/ui/receive_crystal.json";
        Ship("templates/ui/receive_crystal.json");
        Ui.SetScreenSize(Screen);
    }
    ~ReceivedAmountPopupsTest() override { Camera.Dispose(); }

    // The camera, then the player, and the camera settled behind it.
    void StartLevel() {
        auto start = Camera.InitializeAsync();
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
        StartPlayer();
        ASSERT_NE(PlayerObject(), nullptr);
        Loop.Advance(3.0);
    }

    static const Engine::FontAtlas& Font() {
        static const Engine::FontAtlas font = Engine::FontAtlas::Load(Engine::FontAtlas::DefaultFontFile);
        return font;
    }

    static bool IsPopup(const Engine::SceneObject& root) {
        const std::string& name = root.Name();
        return name == "ReceiveCoinUI" || name == "ReceiveBlockUI" || name == "ReceiveCrystalUI";
    }

    // Credits `received` and answers the pop-up it showed, where it starts.
    const Engine::SceneObject* Credit(const ReceivedResourcesInfo& received) {
        Player->OnResourcesReceived().Invoke(received);
        // Shown since the last frame: at no size yet, its tweens still to run.
        for (std::size_t i = 0; i < World.RootCount(); ++i) {
            const Engine::SceneObject& root = World.Root(i);
            if (IsPopup(root) && root.IsActiveInHierarchy() && root.LocalScale() == glm::vec3(0.0f) &&
                std::find(_credited.begin(), _credited.end(), &root) == _credited.end()) {
                _credited.push_back(&root);
                return &root;
            }
        }
        return nullptr;
    }
    void ForgetCredited() { _credited.clear(); }

    // Every pop-up as the renderer draws it now: the ink of its text while
    // the text shows, and its meshes while they show at some size.
    std::vector<Drawn> DrawnPopups() const {
        const Engine::CameraView view = Engine::SceneCameraView(World, Screen);
        std::vector<Drawn> drawn;
        for (std::size_t i = 0; i < World.RootCount(); ++i) {
            const Engine::SceneObject& root = World.Root(i);
            if (!IsPopup(root) || !root.IsActiveInHierarchy()) continue;
            Drawn popup{&root, "", {}, {}};
            AddMeshes(root, view, popup.Box);
            const auto* label = root.GetComponentInChildren<Engine::WorldLabel>();
            if (label != nullptr && label->Alpha() > 0.0f && !label->Text.empty()) {
                popup.Text = label->Text;
                const glm::vec3 point = view.WorldToScreen(label->Object().Position() + label->Offset, Screen);
                const float height = label->PixelHeight;
                const glm::vec2 origin{point.x - Font().Measure(label->Text, height) * 0.5f, point.y + 0.35f * height};
                std::vector<Engine::GlyphQuad> quads;
                Font().Layout(label->Text, height, quads);
                for (const Engine::GlyphQuad& quad : quads) {
                    popup.TextBox.Add(origin + quad.Min);
                    popup.TextBox.Add(origin + quad.Max);
                }
                popup.Box.Add(popup.TextBox.Min);
                popup.Box.Add(popup.TextBox.Max);
            }
            if (!popup.Box.Empty()) drawn.push_back(popup);
        }
        return drawn;
    }

    // The first overlap of two pop-ups drawn now, described; empty when none.
    std::string Overlap() const {
        const std::vector<Drawn> drawn = DrawnPopups();
        for (std::size_t a = 0; a < drawn.size(); ++a) {
            for (std::size_t b = a + 1; b < drawn.size(); ++b) {
                if (!drawn[a].Box.Overlaps(drawn[b].Box)) continue;
                std::ostringstream text;
                text << "\"" << drawn[a].Text << "\" " << drawn[a].Box << " covers \"" << drawn[b].Text << "\" "
                     << drawn[b].Box << " at " << Loop.Time().TimeSeconds() << " s";
                return text.str();
            }
        }
        return "";
    }

    Tidewren::CameraEntity Camera{For(&PlayerTransform, &Content, &Services)};

private:
    // The unit shapes the renderer scales by each mesh.
    static std::vector<Engine::MeshVertex> Shape(const Engine::MeshDesc& desc, glm::vec3& scale) {
        switch (desc.Shape) {
            case Engine::MeshShape::Box: scale = desc.Size; return Engine::MeshBuilder::UnitBox();
            case Engine::MeshShape::Sphere: scale = glm::vec3(2.0f * desc.Radius); return Engine::MeshBuilder::UnitSphere();
            case Engine::MeshShape::Cylinder:
                scale = {2.0f * desc.Radius, desc.Height, 2.0f * desc.Radius};
                return Engine::MeshBuilder::UnitCylinder();
            case Engine::MeshShape::Cone:
                scale = {2.0f * desc.Radius, desc.Height, 2.0f * desc.Radius};
                return Engine::MeshBuilder::UnitCone();
            case Engine::MeshShape::Plane: scale = {desc.Size.x, 1.0f, desc.Size.z}; return Engine::MeshBuilder::UnitPlane();
            case Engine::MeshShape::Capsule: scale = glm::vec3(1.0f); return Engine::MeshBuilder::Capsule(desc.Radius, desc.Height);
        }
        return {};
    }

    static void AddMeshes(const Engine::SceneObject& object, const Engine::CameraView& view, Rect& box) {
        if (!object.IsActiveInHierarchy()) return;
        const auto* mesh = object.GetComponent<Engine::PrimitiveMesh>();
        const auto* opacity = object.GetComponent<Engine::Opacity>();
        if (mesh != nullptr && (opacity == nullptr || opacity->Alpha() > 0.0f) && object.LossyScale() != glm::vec3(0.0f)) {
            glm::vec3 scale(1.0f);
            const std::vector<Engine::MeshVertex> vertices = Shape(mesh->Desc(), scale);
            const glm::mat4 model = object.LocalToWorld() * glm::scale(glm::mat4(1.0f), scale);
            for (const Engine::MeshVertex& vertex : vertices) {
                box.Add(glm::vec2(view.WorldToScreen(glm::vec3(model * glm::vec4(vertex.Position, 1.0f)), Screen)));
            }
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) AddMeshes(object.Child(i), view, box);
    }

    std::vector<const Engine::SceneObject*> _credited;
};

// Credits one after another, `FramesApart` frames apart (0: all in one
// frame), the stick held as `Stick` all along.
struct Burst {
    std::string Name;
    std::vector<ReceivedResourcesInfo> Credits;
    int FramesApart;
    glm::vec2 Stick;
    // Every pop-up's text is wholly on the picture and no part of it above
    // the picture's top (an icon may be cut at the picture's sides).
    bool OnThePicture;
};

void PrintTo(const Burst& burst, std::ostream* out) { *out << burst.Name; }

std::vector<ReceivedResourcesInfo> Times(int count, ReceivedResourcesInfo credit) {
    return std::vector<ReceivedResourcesInfo>(static_cast<std::size_t>(count), credit);
}

class ReceivedAmountPopupsBurstTest : public ReceivedAmountPopupsTest, public testing::WithParamInterface<Burst> {};

TEST_P(ReceivedAmountPopupsBurstTest, NoPopUpCoversAnotherWhileTheyShow) {
    const Burst& burst = GetParam();
    StartLevel();
    Joystick.SetValue(burst.Stick);
    std::map<const Engine::SceneObject*, std::string> seen;
    std::string firstOverlap;
    std::string offThePicture;
    const auto look = [&] {
        for (const Drawn& drawn : DrawnPopups()) {
            if (!drawn.Text.empty()) seen[drawn.Popup] = drawn.Text;
            const bool textInside = drawn.TextBox.Empty() ||
                                    (drawn.TextBox.Min.x >= 0.0f && drawn.TextBox.Max.x <= Screen.x &&
                                     drawn.TextBox.Max.y <= Screen.y);
            const bool inside = textInside && drawn.Box.Min.y >= 0.0f;
            if (!inside && offThePicture.empty()) {
                std::ostringstream where;
                where << "\"" << drawn.Text << "\" " << drawn.Box << " at " << Loop.Time().TimeSeconds() << " s";
                offThePicture = where.str();
            }
        }
        if (firstOverlap.empty()) firstOverlap = Overlap();
    };
    for (const ReceivedResourcesInfo& credit : burst.Credits) {
        ASSERT_NE(Credit(credit), nullptr);
        for (int frame = 0; frame < burst.FramesApart; ++frame) {
            Loop.RunFrames(1);
            look();
        }
    }
    for (int frame = 0; frame < 120; ++frame) {
        Loop.RunFrames(1);
        look();
    }
    EXPECT_TRUE(DrawnPopups().empty()) << "all over 2 s on";
    EXPECT_EQ(firstOverlap, "");
    if (burst.OnThePicture) {
        EXPECT_EQ(offThePicture, "");
    }
    // Each credit showed its own amount.
    std::vector<std::string> shown;
    for (const auto& [popup, text] : seen) shown.push_back(text);
    std::vector<std::string> credited;
    for (const ReceivedResourcesInfo& credit : burst.Credits) credited.push_back("+" + std::to_string(credit.Amount));
    std::sort(shown.begin(), shown.end());
    std::sort(credited.begin(), credited.end());
    EXPECT_EQ(shown, credited);
}

// Standing still: one credit, bursts a frame apart and in one frame, of
// every width; a trickle that outlasts the first pop-ups.
std::vector<Burst> StandingBursts() {
    return {Burst{"One", {{ResourceType::Coin, 1}}, 1, {0.0f, 0.0f}, true},
            Burst{"Three", Times(3, {ResourceType::Crystal, 1}), 1, {0.0f, 0.0f}, true},
            Burst{"Eight", Times(8, {ResourceType::Crystal, 1}), 1, {0.0f, 0.0f}, true},
            Burst{"EightInOneFrame", Times(8, {ResourceType::Crystal, 1}), 0, {0.0f, 0.0f}, true},
            Burst{"MixedWidthsAndTypes",
                  {{ResourceType::Coin, 1},
                   {ResourceType::Coin, 20},
                   {ResourceType::Block, 1},
                   {ResourceType::Crystal, 20},
                   {ResourceType::Block, 300},
                   {ResourceType::Coin, 1},
                   {ResourceType::Block, 20}},
                  1,
                  {0.0f, 0.0f},
                  true},
            Burst{"ATrickle", Times(10, {ResourceType::Crystal, 1}), 6, {0.0f, 0.0f}, false}};
}

// Crystals picked up on the run, every second frame and every fifth, in
// each of eight ways: the camera follows, and pop-ups left behind at other
// depths move against the new ones on the picture. Such a run may send
// pop-ups off the picture.
std::vector<Burst> RunningBursts() {
    struct Way {
        const char* Name;
        glm::vec2 Stick;
    };
    static const Way ways[] = {{"Right", {1.0f, 0.0f}},          {"AwayRight", {0.7f, 0.7f}},
                               {"Away", {0.0f, 1.0f}},           {"AwayLeft", {-0.7f, 0.7f}},
                               {"Left", {-1.0f, 0.0f}},          {"TowardsLeft", {-0.7f, -0.7f}},
                               {"TowardsTheCamera", {0.0f, -1.0f}}, {"TowardsRight", {0.7f, -0.7f}}};
    std::vector<Burst> bursts;
    for (const Way& way : ways) {
        bursts.push_back({std::string(way.Name) + "EverySecondFrame", Times(12, {ResourceType::Crystal, 1}), 2, way.Stick, false});
        bursts.push_back({std::string(way.Name) + "EveryFifthFrame", Times(12, {ResourceType::Crystal, 1}), 5, way.Stick, false});
    }
    return bursts;
}

INSTANTIATE_TEST_SUITE_P(Standing, ReceivedAmountPopupsBurstTest, testing::ValuesIn(StandingBursts()),
                         [](const testing::TestParamInfo<Burst>& row) { return row.param.Name; });
INSTANTIATE_TEST_SUITE_P(Running, ReceivedAmountPopupsBurstTest, testing::ValuesIn(RunningBursts()),
                         [](const testing::TestParamInfo<Burst>& row) { return row.param.Name; });

// Only where a pop-up starts is chosen: from there it rises as any other,
// 2 units in 0.25 s, and shows as long; the first of a burst starts where a
// lone one does.
TEST_F(ReceivedAmountPopupsTest, APopUpRisesAndLastsAsALoneOneWhereverItStarts) {
    StartLevel();
    struct Life {
        const Engine::SceneObject* Popup;
        glm::vec3 Start;
        std::optional<glm::vec3> Risen;
        int Frames = 0;
    };
    const auto follow = [&](std::vector<Life>& lives, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Loop.RunFrames(1);
            for (Life& life : lives) {
                if (!life.Popup->IsActiveInHierarchy()) continue;
                ++life.Frames;
                if (life.Frames == 16) life.Risen = life.Popup->Position();  // 0.27 s after its start
            }
        }
    };
    const glm::vec3 spot = PlayerObject()->Position() + glm::vec3(0.0f, ReceivedAmountPopups::StartHeight, 0.0f);
    std::vector<Life> lone{{Credit({ResourceType::Coin, 5}), {}, {}, 0}};
    ASSERT_NE(lone[0].Popup, nullptr);
    lone[0].Start = lone[0].Popup->Position();
    EXPECT_EQ(lone[0].Start, spot);
    follow(lone, 90);
    ASSERT_TRUE(lone[0].Risen);
    EXPECT_EQ(lone[0].Frames, 65) << "put back in the frame 1.1 s after it was shown";
    ForgetCredited();

    std::vector<Life> burst;
    for (int i = 0; i < 5; ++i) {
        const Engine::SceneObject* popup = Credit({i % 2 == 0 ? ResourceType::Coin : ResourceType::Block, 1 + 10 * i});
        ASSERT_NE(popup, nullptr);
        burst.push_back({popup, popup->Position(), {}, 0});
        follow(burst, 1);
    }
    follow(burst, 90);
    EXPECT_EQ(burst[0].Start, spot);
    const glm::vec3 feet = PlayerObject()->Position();
    for (const Life& life : burst) {
        EXPECT_GE(life.Start.y, feet.y) << "none starts below the player's feet";
        if (life.Start.y < spot.y) {
            EXPECT_GT(std::abs(life.Start.x - spot.x), 0.5f) << "only beside the player";
        }
        ASSERT_TRUE(life.Risen);
        EXPECT_NEAR(glm::length(*life.Risen - life.Start - (*lone[0].Risen - lone[0].Start)), 0.0f, 1e-5f);
        EXPECT_EQ(life.Frames, lone[0].Frames);
    }
    EXPECT_NE(burst[1].Start, burst[0].Start) << "kept apart";
}

// A steady flow of bursts reaches no higher as it goes on, and after a
// pause the next pop-up starts over the player again; the pools stop
// making pop-ups once they hold enough.
TEST_F(ReceivedAmountPopupsTest, SpotsAreUsedAgainOncePopUpsEnd) {
    StartLevel();
    const glm::vec3 spot = PlayerObject()->Position() + glm::vec3(0.0f, ReceivedAmountPopups::StartHeight, 0.0f);
    // The highest start of each round, over the player's spot.
    std::vector<float> highest;
    std::size_t earlyMade = 0;
    // Four crystals and a coin every 0.5 s for 30 s.
    for (int round = 0; round < 60; ++round) {
        highest.push_back(0.0f);
        for (int i = 0; i < 5; ++i) {
            const Engine::SceneObject* popup =
                Credit(i == 4 ? ReceivedResourcesInfo{ResourceType::Coin, 25} : ReceivedResourcesInfo{ResourceType::Crystal, 1});
            ASSERT_NE(popup, nullptr);
            highest.back() = std::max(highest.back(), popup->Position().y - spot.y);
            Loop.RunFrames(1);
        }
        ForgetCredited();
        Loop.RunFrames(25);
        if (round == 9) earlyMade = Player->Popups()->Made(ResourceType::Crystal);
    }
    const float earlyHighest = *std::max_element(highest.begin(), highest.begin() + 10);
    const float lateHighest = *std::max_element(highest.end() - 10, highest.end());
    EXPECT_GT(earlyHighest, 0.0f) << "the bursts did stack";
    EXPECT_LE(lateHighest, earlyHighest + 1e-4f) << "no higher after 30 s than in the first 5 s";
    EXPECT_EQ(Player->Popups()->Made(ResourceType::Crystal), earlyMade);
    Loop.Advance(1.2);
    const Engine::SceneObject* next = Credit({ResourceType::Crystal, 1});
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Position(), spot);
}

// Once the pools and the placing have room for a burst, showing it again
// takes no memory.
TEST_F(ReceivedAmountPopupsTest, ShowingABurstAgainAllocatesNothing) {
    StartLevel();
    const auto burst = [&](std::size_t& allocations) {
        for (int i = 0; i < 6; ++i) {
            const ReceivedResourcesInfo credit{i % 3 == 0 ? ResourceType::Coin : ResourceType::Crystal, i == 3 ? 20 : 1};
            Testing::AllocationCounter counter;
            Player->OnResourcesReceived().Invoke(credit);
            allocations += counter.Count();
            Loop.RunFrames(1);
        }
        Loop.Advance(1.5);
    };
    std::size_t first = 0;
    burst(first);
    EXPECT_GT(first, 0u) << "the first burst makes its pop-ups";
    std::size_t again = 0;
    burst(again);
    EXPECT_EQ(again, 0u);
}

}  // namespace
