#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include <glm/geometric.hpp>

#include "level/handover/HandOverSpotShape.h"

namespace {

using Tidewren::SpotStroke;

// Where a stroke lies, in its own axes: along its length and across it.
glm::vec2 InStroke(const SpotStroke& stroke, glm::vec2 point) {
    const glm::vec2 along{std::cos(stroke.Yaw), -std::sin(stroke.Yaw)};
    const glm::vec2 across{std::sin(stroke.Yaw), std::cos(stroke.Yaw)};
    const glm::vec2 d = point - stroke.Middle;
    return {glm::dot(d, along), glm::dot(d, across)};
}

bool Covers(const std::vector<SpotStroke>& strokes, float lineWidth, glm::vec2 point) {
    return std::any_of(strokes.begin(), strokes.end(), [&](const SpotStroke& stroke) {
        const glm::vec2 at = InStroke(stroke, point);
        return std::abs(at.x) <= stroke.Length * 0.5f && std::abs(at.y) <= lineWidth * 0.5f;
    });
}

struct OutlineRow {
    float Width, Length, LineWidth, CornerRadius;
};

void PrintTo(const OutlineRow& row, std::ostream* out) {
    *out << row.Width << " x " << row.Length << ", line " << row.LineWidth << ", corners " << row.CornerRadius;
}

class OutlineStrokesTest : public ::testing::TestWithParam<OutlineRow> {};

// The drawn line is the band just inside the footprint's rounded edge: every
// point well inside that band is covered, nothing clearly outside the
// footprint or inside the line's inner edge is. The corners are polygons of
// short strokes, hence the small margins.
TEST_P(OutlineStrokesTest, TheStrokesDrawTheBandInsideTheFootprintsEdge) {
    const OutlineRow& row = GetParam();
    const std::vector<SpotStroke> strokes =
        Tidewren::OutlineStrokes(row.Width, row.Length, row.LineWidth, row.CornerRadius);
    for (const SpotStroke& stroke : strokes) EXPECT_GT(stroke.Length, 0.0f) << "no empty stroke";
    const glm::vec2 half{row.Width * 0.5f, row.Length * 0.5f};
    const float r = row.CornerRadius;
    // Signed distance to the footprint's edge, negative inside.
    auto edge = [&](glm::vec2 p) {
        const glm::vec2 q = glm::abs(p) - (half - glm::vec2(r));
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
    int inBand = 0;
    constexpr float Step = 0.01f;
    for (float x = -half.x - 0.1f; x <= half.x + 0.1f; x += Step) {
        for (float z = -half.y - 0.1f; z <= half.y + 0.1f; z += Step) {
            const glm::vec2 p{x, z};
            const float d = edge(p);
            if (d <= -0.2f * row.LineWidth && d >= -0.8f * row.LineWidth) {
                ++inBand;
                ASSERT_TRUE(Covers(strokes, row.LineWidth, p)) << "a gap at " << x << ", " << z;
            } else if (d > 0.02f || d < -row.LineWidth - 0.02f) {
                ASSERT_FALSE(Covers(strokes, row.LineWidth, p)) << "a stroke strays to " << x << ", " << z;
            }
        }
    }
    EXPECT_GT(inBand, 100) << "the band was sampled";
}

INSTANTIATE_TEST_SUITE_P(Footprints, OutlineStrokesTest,
                         ::testing::Values(OutlineRow{3.5f, 2.0f, 0.12f, 0.45f},  // a farm's strip
                                           OutlineRow{2.6f, 1.8f, 0.12f, 0.4f},   // a trader's mat
                                           OutlineRow{2.0f, 1.0f, 0.1f, 0.0f},    // square corners
                                           OutlineRow{3.0f, 1.0f, 0.1f, 0.5f},    // a stadium
                                           OutlineRow{1.5f, 1.5f, 0.2f, 0.75f}));  // a circle

// Ticks are counted off clockwise from the top of the screen (+z), each on
// the ring's middle line, and apart from their neighbours.
TEST(RingStrokesTest, TicksRunClockwiseFromTheTopAndStayApart) {
    constexpr float Radius = 1.45f;
    constexpr float LineWidth = 0.22f;
    constexpr int Segments = 30;
    const std::vector<SpotStroke> ticks = Tidewren::RingStrokes(Radius, LineWidth, Segments);
    ASSERT_EQ(ticks.size(), static_cast<std::size_t>(Segments));
    float previousAngle = -1.0f;
    for (int i = 0; i < Segments; ++i) {
        const SpotStroke& tick = ticks[static_cast<std::size_t>(i)];
        EXPECT_NEAR(glm::length(tick.Middle), Radius - LineWidth * 0.5f, 1e-4f);
        // From +z towards +x: clockwise seen from above with +z up the screen.
        float angle = std::atan2(tick.Middle.x, tick.Middle.y);
        if (angle < 0.0f) angle += 2.0f * std::numbers::pi_v<float>;
        EXPECT_GT(angle, previousAngle) << "tick " << i;
        previousAngle = angle;
        const glm::vec2 along{std::cos(tick.Yaw), -std::sin(tick.Yaw)};
        EXPECT_NEAR(glm::dot(along, glm::normalize(tick.Middle)), 0.0f, 1e-4f) << "lies along the ring";
        const SpotStroke& next = ticks[static_cast<std::size_t>((i + 1) % Segments)];
        const glm::vec2 end = tick.Middle + along * tick.Length * 0.5f;
        EXPECT_FALSE(Covers({next}, LineWidth, end)) << "tick " << i << " touches the next";
        for (const float side : {-0.5f, 0.5f}) {
            const glm::vec2 across{std::sin(tick.Yaw), std::cos(tick.Yaw)};
            // Straight ticks on a circle: their outer corners stand out by a few mm.
            EXPECT_LE(glm::length(end + across * LineWidth * side), Radius + 0.01f) << "inside the radius";
        }
    }
    EXPECT_LT(previousAngle, 2.0f * std::numbers::pi_v<float>);
    EXPECT_GT(ticks[0].Middle.x, 0.0f) << "the first tick starts at the top and goes right";
    EXPECT_GT(ticks[Segments / 4].Middle.x, Radius * 0.8f) << "a quarter round is on the right";
}

}  // namespace
