#pragma once

#include <stdexcept>
#include <string>

namespace Tidewren {

// A content or save record the game cannot use, found while it runs: the
// object it describes is left out (logged, naming the record and the
// field) and play goes on. The only error game code catches as "refused";
// anything else thrown is a fault in the code (docs/conventions.md).
class ContentRecordRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tidewren
