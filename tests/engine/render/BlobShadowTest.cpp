#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/render/BlobShadow.h"

namespace {

using Engine::BlobSide;
using Engine::CastBlobShadow;
using Engine::ShadowCaster;

TEST(BlobShadowTest, TheRimGrowsWithTheCasterUpToAMetreOnEachEnd) {
    const struct {
        float Side;
        float Blob;
    } cases[] = {
        {0.0f, 0.3f},     // a point still leaves a small soft spot
        {0.3f, 0.675f},   // a post: a quarter larger, and the smallest rim
        {2.0f, 2.8f},
        {8.0f, 10.3f},    // the last side whose rim is still a quarter of it
        {12.0f, 14.3f},   // from here on a metre and the smallest rim per end
        {44.0f, 46.3f},   // an island's border wall
    };
    for (const auto& c : cases) EXPECT_NEAR(BlobSide(c.Side), c.Blob, 1e-4f) << c.Side;
}

// The wall along the south shore of the first island: 44 m long, its
// corners at x = -14 and 30. Its blob may pass the corners by no more than
// its rim, where the disc has all but faded out.
TEST(BlobShadowTest, ABorderWallsBlobEndsAboutWhereTheWallDoes) {
    const Engine::RenderSettings settings;
    const auto blob = CastBlobShadow(ShadowCaster{.Centre = {8.0f, 0.0f, -14.0f},
                                                  .Extent = {44.0f, 0.8f, 0.3f},
                                                  .Forward = {0.0f, 0.0f, 1.0f},
                                                  .Alpha = 1.0f},
                                     settings);
    ASSERT_TRUE(blob);
    EXPECT_FLOAT_EQ(blob->Centre.x, 8.0f) << "a caster on the ground drops its blob right under it";
    const float west = blob->Centre.x - 0.5f * blob->Size.x;
    const float east = blob->Centre.x + 0.5f * blob->Size.x;
    EXPECT_GT(west, -14.0f - 1.2f);
    EXPECT_LT(east, 30.0f + 1.2f);
    EXPECT_LT(blob->Size.y, 1.0f) << "a thin wall leaves a thin strip";
}

TEST(BlobShadowTest, LightDropsTheBlobOfARaisedCasterAwayAndFadesIt) {
    const Engine::RenderSettings settings;
    const glm::vec3 light = glm::normalize(settings.LightDirection);
    const struct {
        const char* What;
        glm::vec3 Centre;
        float Height;  // of the caster
        bool Casts;
        float Alpha;   // of the blob, when cast
    } cases[] = {
        {"standing on the ground", {1.0f, 0.5f, 2.0f}, 1.0f, true, settings.ShadowStrength},
        {"floating 4 m up, halfway to the fade height", {1.0f, 4.5f, 2.0f}, 1.0f, true, 0.5f * settings.ShadowStrength},
        {"floating at the fade height", {1.0f, 8.5f, 2.0f}, 1.0f, false, 0.0f},
        {"sunk below the ground", {1.0f, -0.1f, 2.0f}, 1.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto blob = CastBlobShadow(
            ShadowCaster{.Centre = c.Centre, .Extent = {1.0f, c.Height, 1.0f}, .Forward = {0, 0, 1}, .Alpha = 1.0f},
            settings);
        ASSERT_EQ(blob.has_value(), c.Casts);
        if (!blob) continue;
        const float drop = c.Centre.y / -light.y;
        EXPECT_NEAR(blob->Centre.x, c.Centre.x + light.x * drop, 1e-4f);
        EXPECT_NEAR(blob->Centre.z, c.Centre.z + light.z * drop, 1e-4f);
        EXPECT_FLOAT_EQ(blob->Centre.y, Engine::BlobShadowHeight);
        EXPECT_NEAR(blob->Alpha, c.Alpha, 1e-4f);
    }
}

TEST(BlobShadowTest, TheBlobTurnsWithItsCasterAndFadesWithIt) {
    const Engine::RenderSettings settings;
    const auto blob = CastBlobShadow(ShadowCaster{.Centre = {0.0f, 0.5f, 0.0f},
                                                  .Extent = {4.0f, 1.0f, 0.5f},
                                                  .Forward = {1.0f, 0.0f, 0.0f},
                                                  .Alpha = 0.4f},
                                     settings);
    ASSERT_TRUE(blob);
    EXPECT_NEAR(blob->Yaw, 0.5f * std::numbers::pi_v<float>, 1e-5f);
    EXPECT_NEAR(blob->Size.x, BlobSide(4.0f), 1e-5f);
    EXPECT_NEAR(blob->Size.y, BlobSide(0.5f), 1e-5f);
    EXPECT_NEAR(blob->Alpha, 0.4f * settings.ShadowStrength, 1e-5f);
    // Turned a quarter about y, the blob's long side lies along world z.
    const glm::vec4 end = Engine::BlobShadowModel(*blob) * glm::vec4(0.5f, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(std::abs(end.z - blob->Centre.z), 0.5f * BlobSide(4.0f), 1e-4f);
    EXPECT_NEAR(end.x - blob->Centre.x, 0.0f, 1e-4f);
}

}  // namespace
