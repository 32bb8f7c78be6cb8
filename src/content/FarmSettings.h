#pragma once

#include "engine/tween/Ease.h"
#include "content/ResourceType.h"

namespace Tidewren {

// Crystal production of the farms: ceiling of animal coefficient × animals ×
// food × CrystalGeneratingCoef, CrystalGenerateDelayTimer after the last
// feeding.
struct FarmSettings {
    float CrystalGenerateDelayTimer = 1.0f;
    float CrystalGeneratingCoef = 1.0f;
    float CrystalGenerationSpawnDuration = 0.5f;
    float CrystalGenerationSpawnPower = 2.0f;
    // Authored, but the crystals' flight does not use it.
    Engine::Ease CrystalGenerationSpawnEase = Engine::Ease::Unset;
    float PigCrystalCoef = 1.0f;
    float ChickenCrystalCoef = 1.0f;
    float PandaCrystalCoef = 1.0f;
    float FoxCrystalCoef = 1.0f;
    float DogCrystalCoef = 1.0f;
    float RabbitCrystalCoef = 1.0f;
    float CatCrystalCoef = 1.0f;
    float CowCrystalCoef = 1.0f;
    float CoalaCrystalCoef = 1.0f;

    // The coefficient of one of the nine animals. Anything else is the
    // caller's mistake: ArgumentOutOfRangeError naming "resourceType".
    float AnimalCrystalCoef(ResourceType resourceType) const;
};

}  // namespace Tidewren
