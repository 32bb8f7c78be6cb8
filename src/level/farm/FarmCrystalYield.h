#pragma once

#include <cstdint>

namespace Tidewren {

// The crystals of one batch: the ceiling of animal coefficient × animals ×
// food × generating coefficient, multiplied in single precision in that
// order, within [0, maxCrystals]. The bounds are applied to the product
// before it becomes an integer, so a product beyond every integer (or not a
// number) yields the cap or nothing instead of an undefined conversion.
std::int32_t CrystalYield(float animalCrystalCoef, std::int32_t animals, std::int32_t food,
                          float crystalGeneratingCoef, std::int32_t maxCrystals);

}  // namespace Tidewren
