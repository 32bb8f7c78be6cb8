/*
 * Sweeps a moving circle against a circle or a rounded box. The circle is shrunk to its centre and
 * the obstacle grown by its radius, so a sweep becomes a ray, with t running from 0 to 1 over the
 * motion. Each sweep settles a start already in contact first, because the ray helpers expect to
 * begin outside. The hit is written only when the result is true.
 */
#include "engine/physics/internal/Sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Sweep {

namespace {

// Positions closer than this to touching count as touching.
constexpr float kTouchTolerance = 1e-5f;
// A motion whose component into a touched surface is below this is along it.
constexpr float kInwardTolerance = 1e-7f;

// The normal points out of the obstacle, so only a negative dot product goes deeper; a zero motion
// is never blocked.
bool BlocksFromContact(const b2Vec2& motion, const b2Vec2& normal, Hit& hit) {
    if (b2Dot(motion, normal) >= -kInwardTolerance) return false;
    hit.T = 0.0f;
    hit.Normal = normal;
    return true;
}

// Entry time of a ray from outside into a disc (m is start minus centre).
bool EnterDisc(const b2Vec2& m, const b2Vec2& d, float radius, float& t) {
    // Solves a*t*t + 2*b*t + c = 0 for its smaller root. With m (-5, 0), d (10, 0) and radius 1: a
    // = 100, b = -50, c = 24, the discriminant is 100 and t = 0.4.
    const float a = b2Dot(d, d);
    const float b = b2Dot(m, d);
    const float c = b2Dot(m, m) - radius * radius;
    // From outside, a motion that does not approach the centre cannot enter; testing a also keeps
    // the division below from zero.
    if (a <= 0.0f || b >= 0.0f) return false;
    const float discriminant = b * b - a * c;
    if (discriminant < 0.0f) return false;
    t = std::max((-b - std::sqrt(discriminant)) / a, 0.0f);
    return t <= 1.0f;
}

// Entry time of a ray from outside into an axis-aligned rectangle, and the
// outward normal of the face it enters through.
bool EnterRect(const b2Vec2& q, const b2Vec2& d, const b2Vec2& lo, const b2Vec2& hi, float& t, b2Vec2& normal) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    const float qs[2] = {q.x, q.y};
    const float ds[2] = {d.x, d.y};
    const float los[2] = {lo.x, lo.y};
    const float his[2] = {hi.x, hi.y};
    int enterAxis = -1;
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this pair of faces, the ray stays between them throughout or never gets
        // there, and dividing would blow up.
        if (std::abs(ds[axis]) < 1e-12f) {
            if (qs[axis] < los[axis] || qs[axis] > his[axis]) return false;
            continue;
        }
        const float t1 = (los[axis] - qs[axis]) / ds[axis];
        const float t2 = (his[axis] - qs[axis]) / ds[axis];
        const float nearT = std::min(t1, t2);
        const float farT = std::max(t1, t2);
        // The ray is inside only once it has entered both slabs, so the later entry counts and
        // names the face.
        if (nearT > enter) {
            enter = nearT;
            enterAxis = axis;
        }
        exit = std::min(exit, farT);
    }
    if (enterAxis < 0 || enter > exit || enter < 0.0f || enter > 1.0f) return false;
    t = enter;
    const float sign = ds[enterAxis] > 0.0f ? -1.0f : 1.0f;
    normal = enterAxis == 0 ? b2Vec2(sign, 0.0f) : b2Vec2(0.0f, sign);
    return true;
}

}  // namespace

bool AgainstCircle(const b2Vec2& start, float radius, const b2Vec2& motion, const b2Vec2& centre,
                   float obstacleRadius, Hit& hit) {
    const float reach = radius + obstacleRadius;
    const b2Vec2 m = start - centre;
    const float distance = m.Length();
    if (distance <= reach + kTouchTolerance) {
        b2Vec2 normal = distance > 1e-6f ? (1.0f / distance) * m : -motion;
        normal.Normalize();
        return BlocksFromContact(motion, normal, hit);
    }
    float t = 0.0f;
    if (!EnterDisc(m, motion, reach, t)) return false;
    b2Vec2 normal = m + t * motion;
    normal.Normalize();
    hit.T = t;
    hit.Normal = normal;
    return true;
}

bool AgainstBox(const b2Vec2& start, float radius, const b2Vec2& motion, const b2Transform& xf, const b2Vec2& core,
                float rounding, Hit& hit) {
    const float reach = radius + rounding;
    // In the box's own frame.
    const b2Vec2 q = b2MulT(xf, start);
    // A motion is a direction, so it takes the rotation without the translation.
    const b2Vec2 d = b2MulT(xf.q, motion);
    const b2Vec2 closest(std::clamp(q.x, -core.x, core.x), std::clamp(q.y, -core.y, core.y));
    const b2Vec2 offset = q - closest;
    const float distance = offset.Length();

    if (distance <= reach + kTouchTolerance) {
        b2Vec2 normal;
        // A centre inside the core leaves no offset to take a direction from. With core (2, 1) and
        // q (1.5, 0) the x face is 0.5 away and the y face 1, so the normal is +x.
        if (distance > 1e-6f) {
            normal = (1.0f / distance) * offset;
        } else if (core.x - std::abs(q.x) < core.y - std::abs(q.y)) {
            normal = b2Vec2(q.x >= 0.0f ? 1.0f : -1.0f, 0.0f);  // centre inside: out by the nearest face
        } else {
            normal = b2Vec2(0.0f, q.y >= 0.0f ? 1.0f : -1.0f);
        }
        return BlocksFromContact(motion, b2Mul(xf.q, normal), hit);
    }

    // The box grown by `reach` is two crossed rectangles and four corner discs.
    float best = 2.0f;
    b2Vec2 bestNormal(0.0f, 0.0f);
    float t = 0.0f;
    b2Vec2 normal;
    if (EnterRect(q, d, b2Vec2(-core.x - reach, -core.y), b2Vec2(core.x + reach, core.y), t, normal) && t < best) {
        best = t;
        bestNormal = normal;
    }
    if (EnterRect(q, d, b2Vec2(-core.x, -core.y - reach), b2Vec2(core.x, core.y + reach), t, normal) && t < best) {
        best = t;
        bestNormal = normal;
    }
    // Rectangle faces lying inside the grown box do no harm: a ray reaching one has entered
    // another piece earlier, and the smallest t wins.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            const b2Vec2 corner(sx * core.x, sy * core.y);
            if (EnterDisc(q - corner, d, reach, t) && t < best) {
                best = t;
                bestNormal = q + t * d - corner;
                bestNormal.Normalize();
            }
        }
    }
    if (best > 1.0f) return false;
    hit.T = best;
    // Only the normal needs turning back to the world; a fraction of the motion is the same in
    // both frames.
    hit.Normal = b2Mul(xf.q, bestNormal);
    return true;
}

}  // namespace Engine::Sweep
