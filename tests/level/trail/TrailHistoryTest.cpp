/*
 * Pushes numbered points into history rings of several capacities and checks what is left and in
 * which order. Each number travels as the x of a point and is cast back to int on reading, so a
 * ring's contents compare as a plain list.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "level/trail/TrailHistory.h"

namespace {

using Tidewren::TrailHistory;

glm::vec3 Point(int n) {
    return {static_cast<float>(n), 0.0f, 0.0f};
}

std::vector<int> Contents(const TrailHistory& history) {
    std::vector<int> points;
    for (std::size_t i = 0; i < history.Count(); ++i) points.push_back(static_cast<int>(history[i].x));
    return points;
}

TEST(TrailHistoryTest, HoldsTheNewestPointsNewestFirst) {
    struct Case {
        std::size_t Capacity;
        int Pushes;
        std::vector<int> Expected;
    };
    const Case cases[] = {
        {3, 0, {}},        {3, 2, {2, 1}}, {3, 3, {3, 2, 1}},
        {3, 7, {7, 6, 5}}, {1, 4, {4}},    {0, 2, {2}},  // a ring of nothing still keeps the newest point
    };
    for (const Case& c : cases) {
        TrailHistory history(c.Capacity);
        // With capacity 3 and 7 pushes, the points go in as 1 to 7; the first four are pushed out
        // and indexes 0 to 2 read 7, 6, 5.
        for (int n = 1; n <= c.Pushes; ++n) history.PushFront(Point(n));
        EXPECT_EQ(Contents(history), c.Expected)
            << "capacity " << c.Capacity << ", " << c.Pushes << " pushes";
        EXPECT_EQ(history.Empty(), c.Expected.empty());
    }
}

}  // namespace
