#pragma once

namespace Engine {

// The second analytics service the game ships with. It gathers what it
// gathers by itself; the game only starts it, once, when the scene starts,
// and reports no events of its own to it. Main thread only.
class ISecondAnalytics {
public:
    virtual ~ISecondAnalytics() = default;

    virtual void Initialize() = 0;
};

}  // namespace Engine
