/*
 * Maps each ease to its content name and its tweeny curve through one constant table. Evaluate and
 * EaseName index that table by the enumerator's integer value, while ParseEase searches it by
 * name. A new ease therefore needs its entry at the same position in the table as in the
 * enumeration.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>

#include <tweeny/easing.h>

namespace Engine {

namespace {

using Curve = float (*)(float, float, float);

// The argument serves only to deduce the easing's type; the result is the address of its float
// instantiation, so different easing types fit one function pointer type.
template <class Easing>
constexpr Curve CurveOf(const Easing&) {
    return &Easing::template run<float>;
}

// Run takes progress, start value and end value. It is null for Unset, so that entry serves for
// names only.
struct Entry {
    Ease Value;
    std::string_view Name;
    Curve Run;
};

using E = tweeny::easing;

// In the order of the enumeration, so that an ease indexes its own entry.
const std::array<Entry, 32> Curves = {{
    {Ease::Unset, "Unset", nullptr},
    {Ease::Linear, "Linear", CurveOf(E::linear)},
    {Ease::InSine, "InSine", CurveOf(E::sinusoidalIn)},
    {Ease::OutSine, "OutSine", CurveOf(E::sinusoidalOut)},
    {Ease::InOutSine, "InOutSine", CurveOf(E::sinusoidalInOut)},
    {Ease::InQuad, "InQuad", CurveOf(E::quadraticIn)},
    {Ease::OutQuad, "OutQuad", CurveOf(E::quadraticOut)},
    {Ease::InOutQuad, "InOutQuad", CurveOf(E::quadraticInOut)},
    {Ease::InCubic, "InCubic", CurveOf(E::cubicIn)},
    {Ease::OutCubic, "OutCubic", CurveOf(E::cubicOut)},
    {Ease::InOutCubic, "InOutCubic", CurveOf(E::cubicInOut)},
    {Ease::InQuart, "InQuart", CurveOf(E::quarticIn)},
    {Ease::OutQuart, "OutQuart", CurveOf(E::quarticOut)},
    {Ease::InOutQuart, "InOutQuart", CurveOf(E::quarticInOut)},
    {Ease::InQuint, "InQuint", CurveOf(E::quinticIn)},
    {Ease::OutQuint, "OutQuint", CurveOf(E::quinticOut)},
    {Ease::InOutQuint, "InOutQuint", CurveOf(E::quinticInOut)},
    {Ease::InExpo, "InExpo", CurveOf(E::exponentialIn)},
    {Ease::OutExpo, "OutExpo", CurveOf(E::exponentialOut)},
    {Ease::InOutExpo, "InOutExpo", CurveOf(E::exponentialInOut)},
    {Ease::InCirc, "InCirc", CurveOf(E::circularIn)},
    {Ease::OutCirc, "OutCirc", CurveOf(E::circularOut)},
    {Ease::InOutCirc, "InOutCirc", CurveOf(E::circularInOut)},
    {Ease::InBack, "InBack", CurveOf(E::backIn)},
    {Ease::OutBack, "OutBack", CurveOf(E::backOut)},
    {Ease::InOutBack, "InOutBack", CurveOf(E::backInOut)},
    {Ease::InElastic, "InElastic", CurveOf(E::elasticIn)},
    {Ease::OutElastic, "OutElastic", CurveOf(E::elasticOut)},
    {Ease::InOutElastic, "InOutElastic", CurveOf(E::elasticInOut)},
    {Ease::InBounce, "InBounce", CurveOf(E::bounceIn)},
    {Ease::OutBounce, "OutBounce", CurveOf(E::bounceOut)},
    {Ease::InOutBounce, "InOutBounce", CurveOf(E::bounceInOut)},
}};

// The index is not checked: `ease` must be one of the declared enumerators.
const Entry& EntryOf(Ease ease) { return Curves[static_cast<std::size_t>(ease)]; }

}  // namespace

float Evaluate(Ease ease, float t) {
    // Must come before the lookup, since Unset has no curve to call.
    if (ease == Ease::Unset) ease = DefaultEase;
    // The ends are exact whatever rounding the curve's formula carries (the
    // exponential curves miss them by about 2^-10), so a tween lands on its
    // end value.
    if (!(t > 0.0f)) return 0.0f;
    // NaN does not get this far: it fails the comparison above and gives 0.
    if (t >= 1.0f) return 1.0f;
    // Start 0 and end 1 make the result a plain fraction: OutQuad at t = 0.5 gives 0.75.
    return EntryOf(ease).Run(t, 0.0f, 1.0f);
}

std::string_view EaseName(Ease ease) { return EntryOf(ease).Name; }

// The match is exact and case-sensitive, so "outquad" gives nullopt, while "Unset" is a valid name
// and gives Ease::Unset.
std::optional<Ease> ParseEase(std::string_view name) {
    const auto it = std::find_if(Curves.begin(), Curves.end(), [name](const Entry& e) { return e.Name == name; });
    if (it == Curves.end()) return std::nullopt;
    return it->Value;
}

}  // namespace Engine
