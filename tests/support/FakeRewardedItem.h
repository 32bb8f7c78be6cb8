#pragma once

#include <string>

#include "content/IRewardedTrigger.h"

namespace Testing {

// A rewarded item that is nothing but its placement: what the popups and the
// ads policy hand on and compare by identity.
class FakeRewardedItem final : public Tidewren::IRewardedTrigger {
public:
    explicit FakeRewardedItem(std::string placement) : _placement(std::move(placement)) {}
    const std::string& AdPlacement() const override { return _placement; }

private:
    std::string _placement;
};

}  // namespace Testing
