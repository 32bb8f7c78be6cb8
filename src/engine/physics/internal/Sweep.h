#pragma once

#include <box2d/b2_math.h>

namespace Engine::Sweep {

// Where a moving circle first touches an obstacle on the plane.
struct Hit {
    float T = 1.0f;   // fraction of the motion travelled before touching
    b2Vec2 Normal;    // from the obstacle towards the circle, unit length
};

// A circle of `radius` starting at `start` and moved by `motion`, against a
// circle obstacle, or against a box (a core rectangle of half extents `core`
// rounded by `rounding`, placed by `xf`). True on contact within the motion.
// A circle that starts touching or inside the obstacle hits it at T = 0 only
// when the motion goes further in; moving along or away is free, so a
// controller caught inside something can always leave it.
bool AgainstCircle(const b2Vec2& start, float radius, const b2Vec2& motion, const b2Vec2& centre,
                   float obstacleRadius, Hit& hit);
bool AgainstBox(const b2Vec2& start, float radius, const b2Vec2& motion, const b2Transform& xf, const b2Vec2& core,
                float rounding, Hit& hit);

}  // namespace Engine::Sweep
