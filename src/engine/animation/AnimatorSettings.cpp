/*
 * Turns an animator's JSON parameters into settings and checks them in two passes.
 * ParseAnimatorSettings walks the top-level keys, hands single motions to ParseMotion and the two
 * tables to ParseParameters, and reports a bad field by its dotted path, such as
 * "bools.IsMoving.height". CheckAnimatorSettings then looks at the finished settings for rules
 * that span fields, such as a name used in both tables. It needs no JSON, so settings built in
 * code can go through the same check.
 */
#include "engine/animation/AnimatorSettings.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/animation/AnimatorParameter.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

// The type is tested first because get<double> on a string would throw the JSON library's own
// error, which does not carry the field's path. Zero is refused: LoopOffset divides by the period.
double PositiveNumber(const Json& value, const std::string& field) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || !(value.get<double>() > 0.0)) {
        throw ComponentParameterError(field, "expected a positive number");
    }
    return value.get<double>();
}

double NonNegativeNumber(const Json& value, const std::string& field) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0) {
        throw ComponentParameterError(field, "expected a number of at least 0");
    }
    return value.get<double>();
}

// {"motion": "bob", "height": 0.05, "period": 1.2}, {"motion": "squash",
// "amount": 0.2, "duration": 0.25}, {"motion": "pop", "duration": 0.3}, or
// {} for no motion.
AnimatorMotionSettings ParseMotion(const Json& entry, const std::string& field) {
    if (!entry.is_object()) throw ComponentParameterError(field, "expected an object");
    AnimatorMotionSettings motion;
    if (!entry.contains("motion")) {
        // An empty object is a valid "no motion", but {"height": 0.1} is an error, since without a
        // motion the field would be silently ignored.
        if (!entry.empty()) throw ComponentParameterError(field + ".motion", "required with motion fields");
        return motion;
    }
    const Json& name = entry.at("motion");
    // A "motion" that is no string becomes an empty kind, which matches no name below and so ends
    // in the same error as an unknown name.
    const std::string kind = name.is_string() ? name.get<std::string>() : std::string();
    if (kind == "bob" || kind == "bounce") {
        // The defaults go in before the fields are read, so each field given replaces just its own
        // value: {"motion": "bounce", "height": 0.2} keeps the period of 0.35.
        motion = {kind == "bob" ? AnimatorMotion::Bob : AnimatorMotion::Bounce, kind == "bob" ? 0.05f : 0.15f,
                  kind == "bob" ? 1.5 : 0.35};
    } else if (kind == "squash") {
        motion = {AnimatorMotion::Squash, 0.2f, 0.25};
    } else if (kind == "pop") {
        motion = {AnimatorMotion::Pop, 0.0f, 0.3};
    } else {
        throw ComponentParameterError(field + ".motion", "expected \"bob\", \"bounce\", \"squash\" or \"pop\"");
    }
    // Decides which fields are allowed: "height" and "period" for loops, "duration" for one-shots,
    // and "amount" for a squash alone. A "duration" on a bob therefore falls through to the
    // unknown-field error.
    const bool loop = IsLoopMotion(motion.Motion);
    for (const auto& [key, value] : entry.items()) {
        const std::string at = field + "." + key;
        if (key == "motion") continue;
        if (loop && key == "height") {
            motion.Amount = static_cast<float>(NonNegativeNumber(value, at));
        } else if (loop && key == "period") {
            motion.Seconds = PositiveNumber(value, at);
        } else if (!loop && key == "duration") {
            motion.Seconds = PositiveNumber(value, at);
        } else if (motion.Motion == AnimatorMotion::Squash && key == "amount") {
            const double amount = NonNegativeNumber(value, at);
            // At an amount of 1 the visual would be flattened to height 0 halfway through, where
            // OneShotScale gives 1 - amount.
            if (amount >= 1.0) throw ComponentParameterError(at, "expected a fraction below 1");
            motion.Amount = static_cast<float>(amount);
        } else {
            throw ComponentParameterError(at, "unknown field for motion \"" + kind + "\"");
        }
    }
    return motion;
}

// Reads one table, with `loops` telling which kind of motion its entries may play. The ordered
// JSON type hands the entries over in their listed order and the vector keeps it, which matters
// for bools because the first listed wins.
std::vector<AnimatorParameterSettings> ParseParameters(const Json& table, const std::string& field, bool loops) {
    if (!table.is_object()) throw ComponentParameterError(field, "expected an object of parameter names");
    std::vector<AnimatorParameterSettings> parsed;
    for (const auto& [name, entry] : table.items()) {
        const std::string at = field + "." + name;
        if (name.empty()) throw ComponentParameterError(field, "a parameter needs a name");
        AnimatorParameterSettings parameter{name, ParseMotion(entry, at)};
        // None is let through in both tables, since a parameter may be recorded without playing
        // anything. It has to be tested first: IsLoopMotion is false for None, so a bool with {}
        // would otherwise be refused.
        if (parameter.Motion.Motion != AnimatorMotion::None && IsLoopMotion(parameter.Motion.Motion) != loops) {
            throw ComponentParameterError(at + ".motion", loops ? "a bool plays a loop (\"bob\" or \"bounce\")"
                                                                : "a trigger plays a one-shot (\"squash\" or \"pop\")");
        }
        parsed.push_back(std::move(parameter));
    }
    return parsed;
}

}  // namespace

// None is neither a loop nor a one-shot, so a false result here does not mean a one-shot; callers
// handle None before they compare.
bool IsLoopMotion(AnimatorMotion motion) { return motion == AnimatorMotion::Bob || motion == AnimatorMotion::Bounce; }

bool IsOneShotMotion(AnimatorMotion motion) {
    return motion == AnimatorMotion::Squash || motion == AnimatorMotion::Pop;
}

AnimatorSettings ParseAnimatorSettings(const Json& parameters) {
    if (!parameters.is_object()) throw ComponentParameterError("", "expected an object");
    // Starts from the defaults of AnimatorSettings, so a key left out keeps its default and an
    // empty object is valid.
    AnimatorSettings settings;
    for (const auto& [key, value] : parameters.items()) {
        if (key == "visual") {
            if (!value.is_string()) throw ComponentParameterError(key, "expected a child path");
            settings.Visual = value.get<std::string>();
        } else if (key == "speed") {
            settings.Speed = static_cast<float>(NonNegativeNumber(value, key));
        } else if (key == "blend") {
            settings.BlendSeconds = NonNegativeNumber(value, key);
        } else if (key == "idle") {
            settings.Idle = ParseMotion(value, key);
            if (settings.Idle.Motion != AnimatorMotion::None && !IsLoopMotion(settings.Idle.Motion)) {
                throw ComponentParameterError("idle.motion", "the idle plays a loop (\"bob\" or \"bounce\")");
            }
        } else if (key == "bools") {
            settings.Bools = ParseParameters(value, key, true);
        } else if (key == "triggers") {
            settings.Triggers = ParseParameters(value, key, false);
        } else {
            // Unknown keys are errors, so a misspelt "blend" is reported instead of leaving the
            // default in force unnoticed.
            throw ComponentParameterError(key, "unknown parameter");
        }
    }
    // Rules across the whole settings are checked once all keys are read, because "bools" and
    // "triggers" may come in either order. The error is rethrown as a ComponentParameterError so
    // that callers meet one type; its field is empty, and the message itself says what is wrong.
    try {
        CheckAnimatorSettings(settings);
    } catch (const std::invalid_argument& error) {
        throw ComponentParameterError("", error.what());
    }
    return settings;
}

void CheckAnimatorSettings(const AnimatorSettings& settings) {
    // Written as !(x >= 0) rather than x < 0 so that NaN, which fails every comparison, is refused
    // too. The checks of the blend time and the motion length below use the same form.
    if (!(settings.Speed >= 0.0f) || !std::isfinite(settings.Speed)) {
        throw std::invalid_argument("the speed must be at least 0");
    }
    if (!(settings.BlendSeconds >= 0.0)) throw std::invalid_argument("the blend time must be at least 0");
    auto checkMotion = [](const AnimatorMotionSettings& motion, bool loop, const std::string& what) {
        if (motion.Motion == AnimatorMotion::None) return;
        if (IsLoopMotion(motion.Motion) != loop) throw std::invalid_argument(what + " plays the wrong kind of motion");
        if (!(motion.Seconds > 0.0)) throw std::invalid_argument(what + " needs a positive length");
    };
    checkMotion(settings.Idle, true, "the idle");
    // Both sets are shared by the two tables, so a name may appear once in all, either as a bool
    // or as a trigger.
    std::set<std::string> names;
    std::set<std::uint32_t> ids;
    auto declare = [&](const AnimatorParameterSettings& parameter, bool loop) {
        checkMotion(parameter.Motion, loop, "parameter \"" + parameter.Name + "\"");
        // Names are compared before numbers: a repeated name also has the same hash, and would
        // otherwise be reported as two names sharing a number.
        if (!names.insert(parameter.Name).second) {
            throw std::invalid_argument("parameter \"" + parameter.Name + "\" is declared twice");
        }
        // AnimatorParameter compares by Id alone, so two names with one hash could not be told
        // apart when a parameter is set.
        if (!ids.insert(AnimatorParameter::Hash(parameter.Name)).second) {
            throw std::invalid_argument("parameter \"" + parameter.Name + "\" shares its number with another");
        }
    };
    for (const auto& parameter : settings.Bools) declare(parameter, true);
    for (const auto& parameter : settings.Triggers) declare(parameter, false);
}

}  // namespace Engine
