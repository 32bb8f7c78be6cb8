/*
 * Turns a farm's animals and food into a crystal count, rounding a fraction up and capping the
 * result.
 */
#include "level/farm/FarmCrystalYield.h"

#include <cmath>

namespace Tidewren {

std::int32_t CrystalYield(float animalCrystalCoef, std::int32_t animals, std::int32_t food,
                          float crystalGeneratingCoef, std::int32_t maxCrystals) {
    if (maxCrystals <= 0)
        return 0;
    const float product =
        animalCrystalCoef * static_cast<float>(animals) * static_cast<float>(food) * crystalGeneratingCoef;
    // A product of 2.1 gives 3 crystals, or 2 when maxCrystals is 2.
    const float count = std::ceil(product);
    // Written so that NaN also gives nothing.
    if (!(count > 0.0f))
        return 0;
    if (count >= static_cast<float>(maxCrystals))
        return maxCrystals;
    return static_cast<std::int32_t>(count);
}

}  // namespace Tidewren
