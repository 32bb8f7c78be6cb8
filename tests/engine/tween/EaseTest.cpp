/*
 * Compares the engine's easing curves with formulas written out here, and checks their end points,
 * the default curve and their names. One table pairs each listed curve with its formula, and three
 * of the four tests loop over it, so a curve without a row is missed by them. The formulas work in
 * double, while the engine's Evaluate is given a float, so they are compared within a tolerance.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using Engine::Ease;

constexpr double Pi = 3.14159265358979323846;

// The curves written out independently of the library, in the usual closed
// forms.
double BounceOut(double t) {
    // Here n is d squared, so the first parabola reaches exactly 1 at t = 1/d, where the next one
    // takes over.
    const double n = 7.5625;
    const double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    // Each later arc is the same parabola moved along and raised so that it is 1 at both ends. For
    // t = 0.5, which lies between 1/2.75 and 2/2.75, this gives about 0.0156 + 0.75 = 0.7656.
    if (t < 2.0 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

double InOut(double t, const std::function<double(double)>& in) {
    return t < 0.5 ? in(2.0 * t) / 2.0 : 1.0 - in(2.0 - 2.0 * t) / 2.0;
}

constexpr double Back = 1.70158;
// InOut halves the height of the curve, and with it the dip below zero. The larger constant makes
// the dip about 0.2 before halving, so it ends up near 0.1, as deep as InBack's.
constexpr double BackInOut = Back * 1.525;
constexpr double ElasticPeriod = 0.3;
// InOut runs its curve at double speed, so this period covers only 0.225 of the whole tween.
constexpr double ElasticInOutPeriod = 0.45;

double ElasticIn(double t, double period) {
    // A quarter period of shift puts the sine at -1 when t is 1, so the negated product ends at
    // exactly 1 there.
    const double shift = period / 4.0;
    return -std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.0 - shift) * 2.0 * Pi / period);
}

struct Case {
    Ease Curve;
    std::function<double(double)> Formula;
};

// Unset has no row, because it has no formula of its own; the tests below deal with it separately.
const Case Cases[] = {
    {Ease::Linear, [](double t) { return t; }},
    {Ease::InSine, [](double t) { return 1.0 - std::cos(t * Pi / 2.0); }},
    {Ease::OutSine, [](double t) { return std::sin(t * Pi / 2.0); }},
    {Ease::InOutSine, [](double t) { return -(std::cos(Pi * t) - 1.0) / 2.0; }},
    {Ease::InQuad, [](double t) { return t * t; }},
    {Ease::OutQuad, [](double t) { return 1.0 - (1.0 - t) * (1.0 - t); }},
    {Ease::InOutQuad, [](double t) { return InOut(t, [](double u) { return u * u; }); }},
    {Ease::InCubic, [](double t) { return std::pow(t, 3.0); }},
    {Ease::OutCubic, [](double t) { return 1.0 - std::pow(1.0 - t, 3.0); }},
    {Ease::InOutCubic, [](double t) { return InOut(t, [](double u) { return std::pow(u, 3.0); }); }},
    {Ease::InQuart, [](double t) { return std::pow(t, 4.0); }},
    {Ease::OutQuart, [](double t) { return 1.0 - std::pow(1.0 - t, 4.0); }},
    {Ease::InOutQuart, [](double t) { return InOut(t, [](double u) { return std::pow(u, 4.0); }); }},
    {Ease::InQuint, [](double t) { return std::pow(t, 5.0); }},
    {Ease::OutQuint, [](double t) { return 1.0 - std::pow(1.0 - t, 5.0); }},
    {Ease::InOutQuint, [](double t) { return InOut(t, [](double u) { return std::pow(u, 5.0); }); }},
    {Ease::InExpo, [](double t) { return std::pow(2.0, 10.0 * t - 10.0); }},
    {Ease::OutExpo, [](double t) { return 1.0 - std::pow(2.0, -10.0 * t); }},
    {Ease::InOutExpo, [](double t) { return InOut(t, [](double u) { return std::pow(2.0, 10.0 * u - 10.0); }); }},
    {Ease::InCirc, [](double t) { return 1.0 - std::sqrt(1.0 - t * t); }},
    {Ease::OutCirc, [](double t) { return std::sqrt(1.0 - (t - 1.0) * (t - 1.0)); }},
    {Ease::InOutCirc, [](double t) { return InOut(t, [](double u) { return 1.0 - std::sqrt(1.0 - u * u); }); }},
    {Ease::InBack, [](double t) { return (Back + 1.0) * t * t * t - Back * t * t; }},
    {Ease::OutBack,
     [](double t) { return 1.0 + (Back + 1.0) * std::pow(t - 1.0, 3.0) + Back * std::pow(t - 1.0, 2.0); }},
    {Ease::InOutBack,
     [](double t) {
         return InOut(t, [](double u) { return (BackInOut + 1.0) * u * u * u - BackInOut * u * u; });
     }},
    {Ease::InElastic, [](double t) { return ElasticIn(t, ElasticPeriod); }},
    {Ease::OutElastic, [](double t) { return 1.0 - ElasticIn(1.0 - t, ElasticPeriod); }},
    {Ease::InOutElastic, [](double t) { return InOut(t, [](double u) { return ElasticIn(u, ElasticInOutPeriod); }); }},
    {Ease::InBounce, [](double t) { return 1.0 - BounceOut(1.0 - t); }},
    {Ease::OutBounce, [](double t) { return BounceOut(t); }},
    {Ease::InOutBounce, [](double t) { return InOut(t, [](double u) { return 1.0 - BounceOut(1.0 - u); }); }},
};

TEST(EaseTest, EveryCurveMatchesItsFormulaAtSamplePoints) {
    for (const Case& c : Cases) {
        const std::string name(Engine::EaseName(c.Curve));
        // The samples stay clear of 0 and 1, where some formulas are slightly off, and include
        // 0.5, where the in-out curves change halves.
        for (const double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            EXPECT_NEAR(Engine::Evaluate(c.Curve, static_cast<float>(t)), c.Formula(t), 2e-5) << name << " at " << t;
        }
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const Case& c : Cases) {
        const std::string name(Engine::EaseName(c.Curve));
        // Compared with constants and not with the table: the InExpo formula gives 2^-10, about
        // 0.001, at t = 0, but the engine must return exactly 0.
        EXPECT_EQ(Engine::Evaluate(c.Curve, 0.0f), 0.0f) << name;
        EXPECT_EQ(Engine::Evaluate(c.Curve, 1.0f), 1.0f) << name;
        // Outside the range the progress is clamped first.
        EXPECT_EQ(Engine::Evaluate(c.Curve, -0.5f), 0.0f) << name;
        EXPECT_EQ(Engine::Evaluate(c.Curve, 1.5f), 1.0f) << name;
    }
}

TEST(EaseTest, UnsetEasesAsTheDocumentedDefault) {
    EXPECT_EQ(Engine::DefaultEase, Ease::OutQuad);
    for (const float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        EXPECT_EQ(Engine::Evaluate(Ease::Unset, t), Engine::Evaluate(Ease::OutQuad, t)) << t;
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
    // Unset isn't in the table, so the loop would miss that its name can be parsed as well.
    EXPECT_EQ(Engine::ParseEase("Unset"), Ease::Unset);
    for (const Case& c : Cases) {
        EXPECT_EQ(Engine::ParseEase(Engine::EaseName(c.Curve)), c.Curve) << Engine::EaseName(c.Curve);
    }
    EXPECT_EQ(Engine::EaseName(Ease::OutElastic), "OutElastic");
    // Names must match in full and in case; anything else gives an empty optional, not a default
    // curve.
    EXPECT_FALSE(Engine::ParseEase("outquad").has_value());
    EXPECT_FALSE(Engine::ParseEase("").has_value());
    EXPECT_FALSE(Engine::ParseEase("Elastic").has_value());
}

}  // namespace
