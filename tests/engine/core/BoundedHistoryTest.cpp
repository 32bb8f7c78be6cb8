/*
 * Pushes counting numbers into a history of fixed capacity and checks which are kept and in what
 * order, through iteration, indexing, front, back and at.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/BoundedHistory.h"

namespace {

std::vector<int> Listed(const Engine::BoundedHistory<int>& history) {
    return std::vector<int>(history.begin(), history.end());
}

// Entries pushed, and what is kept then, oldest first, in a history of 3.
TEST(BoundedHistoryTest, KeepsTheNewestOldestFirstAcrossEveryWrap) {
    // Pushed values count up from 0, so Kept follows from the count: five pushes into three places
    // drop 0 and 1 and leave 2, 3, 4.
    struct Case {
        int Pushed;
        std::vector<int> Kept;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {0}}, Case{3, {0, 1, 2}}, Case{4, {1, 2, 3}}, Case{5, {2, 3, 4}},
                          Case{6, {3, 4, 5}}, Case{10, {7, 8, 9}}}) {
        SCOPED_TRACE(c.Pushed);
        Engine::BoundedHistory<int> history(3);
        for (int i = 0; i < c.Pushed; ++i) history.push_back(i);
        EXPECT_EQ(Listed(history), c.Kept);
        ASSERT_EQ(history.size(), c.Kept.size());
        EXPECT_EQ(history.empty(), c.Kept.empty());
        for (std::size_t i = 0; i < c.Kept.size(); ++i) EXPECT_EQ(history[i], c.Kept[i]) << i;
        if (!c.Kept.empty()) {
            EXPECT_EQ(history.front(), c.Kept.front());
            EXPECT_EQ(history.back(), c.Kept.back());
        }
        // The bound is the number of entries held, not the capacity: with one entry in a history
        // of three, at(1) must throw.
        EXPECT_THROW(history.at(c.Kept.size()), std::out_of_range);
    }
}

TEST(BoundedHistoryTest, ClearedItStartsOverFromTheOldest) {
    Engine::BoundedHistory<int> history(2);
    for (int i = 0; i < 5; ++i) history.push_back(i);
    // Five pushes have already gone round the two places, so an old position surviving the clear
    // could show in the order below.
    history.clear();
    EXPECT_TRUE(history.empty());
    history.push_back(7);
    history.push_back(8);
    history.push_back(9);
    EXPECT_EQ(Listed(history), (std::vector<int>{8, 9}));
}

TEST(BoundedHistoryTest, KeepingNothingIsRefused) {
    EXPECT_THROW(Engine::BoundedHistory<int>(0), std::invalid_argument);
}

}  // namespace
