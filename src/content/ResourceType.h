#pragma once

#include <cstdint>

namespace Tidewren {

// Every resource of the game. The numbers are part of the game's data and
// never change; gaps leave room between the groups.
enum class ResourceType : std::int32_t {
    None = 0,
    Block = 1,
    Coin = 2,
    Crystal = 3,
    Cow = 10,
    Fox = 11,
    Rabbit = 12,
    Chicken = 13,
    Pig = 14,
    Dog = 15,
    Cat = 16,
    Panda = 17,
    Coala = 18,
    Apple = 20,
    Orange = 21,
    Berry = 22,
    Pumpkin = 23,
};

}  // namespace Tidewren
