#pragma once

#include <string>

namespace Tidewren {

// A world object that pays out for a rewarded video.
class IRewardedTrigger {
public:
    virtual ~IRewardedTrigger() = default;
    // The ad placement it reports: "Coins", "Food" or "Animals".
    virtual const std::string& AdPlacement() const = 0;
};

}  // namespace Tidewren
