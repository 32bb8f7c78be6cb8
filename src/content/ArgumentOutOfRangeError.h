#pragma once

#include <stdexcept>
#include <string>

namespace Tidewren {

// A caller passed a value the function has no answer for. The message starts
// with the parameter's name.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(std::string paramName, const std::string& message)
        : std::out_of_range(paramName + ": " + message), _paramName(std::move(paramName)) {}

    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

}  // namespace Tidewren
