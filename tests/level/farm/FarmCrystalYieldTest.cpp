/*
 * Checks the crystal yield as a table: both coefficients, the animals and the food are multiplied,
 * rounded up and held between 0 and the cap.
 */
#include <gtest/gtest.h>

#include <limits>

#include "level/farm/FarmCrystalYield.h"

namespace {

TEST(FarmCrystalYieldTest, CeilingOfTheProductWithinTheCap) {
    // As a float this value rounds up to 2147483648, one past the integer range, so the rows with
    // the largest cap show that the limit is applied before the conversion to an integer.
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* Name;
        float AnimalCoef;
        std::int32_t Animals, Food;
        float GeneratingCoef;
        std::int32_t Max;
        std::int32_t Expected;
    };
    // 0.8f is stored slightly above 0.8, so the exact product of the third row lies just over 6
    // and would round up to 7; the expected 6 pins the float arithmetic.
    const Case cases[] = {
        {"whole product", 1.0f, 3, 2, 1.0f, 30, 6},
        {"just above a whole number", 1.0f, 1, 1, 6.01f, 30, 7},
        {"fractional coefficients", 0.8f, 5, 3, 0.5f, 30, 6},
        {"a coefficient of 0", 0.0f, 3, 2, 1.0f, 30, 0},
        {"no food", 1.0f, 3, 0, 1.0f, 30, 0},
        {"above the cap", 1.0f, 12, 5, 1.0f, 30, 30},
        {"exactly the cap", 1.0f, 6, 5, 1.0f, 30, 30},
        {"one below the cap", 1.0f, 29, 1, 1.0f, 30, 29},
        {"beyond every integer", 1e30f, most, most, 1e30f, 30, 30},
        {"infinite", inf, 1, 1, 1.0f, most, most},
        {"largest cap, huge product", 1.0f, most, most, 1.0f, most, most},
        {"negative coefficient", -2.0f, 3, 2, 1.0f, 30, 0},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 3, 2, 1.0f, 30, 0},
        {"no room", 1.0f, 3, 2, 1.0f, 0, 0},
        {"negative cap", 1.0f, 3, 2, 1.0f, -5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tidewren::CrystalYield(c.AnimalCoef, c.Animals, c.Food, c.GeneratingCoef, c.Max),
                  c.Expected)
            << c.Name;
    }
}

}  // namespace
