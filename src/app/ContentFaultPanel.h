#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace Engine {
class DrawList2D;
}

namespace Heapfield {

// The faults the panel lists; the rest are counted in a last row.
inline constexpr std::size_t ShownContentFaults = 8;
// The rows one fault may take; a longer one ends in "...".
inline constexpr std::size_t RowsPerContentFault = 3;

// The rows of the panel for `faults`: a heading with their number, then the
// first ShownContentFaults of them, each wrapped at spaces into rows of at
// most `rowBytes` bytes (a longer word is cut, never inside a UTF-8
// character), then "+N more" for the others. No rows for no faults.
std::vector<std::string> ContentFaultRows(const std::vector<std::string>& faults, std::size_t rowBytes);

// Draws the rows for `faults` on a dark panel across the top of a canvas of
// `canvas` units, `scale` window units to one (the UI's), over whatever was
// drawn before. Draws nothing for no faults.
void DrawContentFaultPanel(Engine::DrawList2D& out, const std::vector<std::string>& faults, float scale,
                           glm::vec2 canvas);

}  // namespace Heapfield
