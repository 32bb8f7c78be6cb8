/*
 * Turns faults into text: one line per fault, and an error whose what() puts a count above those
 * lines.
 */
#include "content/ContentFault.h"

namespace Tidewren {
namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text = "the content has " + std::to_string(lines.size()) + (lines.size() == 1 ? " fault" : " faults");
    for (const auto& line : lines) text += "\n" + line;
    return text;
}

}  // namespace

std::vector<std::string> FaultLines(const std::vector<ContentFault>& faults) {
    std::vector<std::string> lines;
    lines.reserve(faults.size());
    for (const auto& fault : faults) lines.push_back(fault.Line());
    return lines;
}

// The base is built before the member, so JoinLines still sees the lines before they are moved
// into _lines.
ContentError::ContentError(std::vector<std::string> lines)
    : std::runtime_error(JoinLines(lines)), _lines(std::move(lines)) {}

}  // namespace Tidewren
