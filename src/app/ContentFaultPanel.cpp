/*
 * Wraps the fault lines of refused content into a bounded list of text rows and paints them as a
 * panel. DrawContentFaultPanel works out how many bytes fit in a row, has ContentFaultRows build
 * the rows and sizes the panel by their number. AddFault wraps one fault, with RowEnd choosing
 * each cut. Nothing is kept between calls, so the rows are built again at each draw.
 */
#include "app/ContentFaultPanel.h"

#include <algorithm>
#include <string_view>

#include "engine/render/DrawList2D.h"

namespace Heapfield {
namespace {

constexpr float FontSize = 15.0f;
constexpr float RowHeight = 19.0f;
constexpr float Margin = 8.0f;
constexpr float Padding = 10.0f;
// DejaVu Sans averages under half its height a character.
constexpr float CharacterWidth = FontSize * 0.5f;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where a row of at most `rowBytes` bytes from the start of `text` ends:
// after the last space that fits, or else at the last character boundary.
std::size_t RowEnd(std::string_view text, std::size_t rowBytes) {
    if (text.size() <= rowBytes)
        return text.size();
    // The search includes index rowBytes itself, so a word that just fills the row stays whole:
    // "abcd ef" with 4 bytes finds the space at 4 and gives "abcd".
    const std::size_t space = text.rfind(' ', rowBytes);
    if (space != std::string_view::npos && space > 0)
        return space;
    // Steps back while the byte that would start the next row continues a character. It stops at
    // 1, so a row always takes something and AddFault moves on.
    std::size_t end = rowBytes;
    while (end > 1 && IsContinuationByte(text[end])) --end;
    return end;
}

void AddFault(std::string_view fault, std::size_t rowBytes, std::vector<std::string>& rows) {
    for (std::size_t row = 0; row < RowsPerContentFault && !fault.empty(); ++row) {
        const bool last = row + 1 == RowsPerContentFault;
        const std::string_view indent = row == 0 ? "" : "    ";
        // At least 4, so that room - 3 leaves a byte of text before the dots. The panel passes 8
        // or more, and 8 less the indent of 4 is just that.
        const std::size_t room = rowBytes > indent.size() + 3 ? rowBytes - indent.size() : 4;
        if (last && fault.size() > room) {
            const std::size_t end = RowEnd(fault, room - 3);
            rows.push_back(std::string(indent) + std::string(fault.substr(0, end)) + "...");
            return;
        }
        const std::size_t end = RowEnd(fault, room);
        rows.push_back(std::string(indent) + std::string(fault.substr(0, end)));
        // The space at the cut is still in front of the rest; dropping it keeps the next row in
        // line with its indent.
        fault.remove_prefix(end);
        while (!fault.empty() && fault.front() == ' ') fault.remove_prefix(1);
    }
}

}  // namespace

std::vector<std::string> ContentFaultRows(const std::vector<std::string>& faults, std::size_t rowBytes) {
    std::vector<std::string> rows;
    if (faults.empty())
        return rows;
    rows.push_back("The content has " + std::to_string(faults.size()) +
                   (faults.size() == 1 ? " fault" : " faults") + "; the level plays on as it was:");
    const std::size_t shown = std::min(faults.size(), ShownContentFaults);
    for (std::size_t i = 0; i < shown; ++i) AddFault(faults[i], rowBytes, rows);
    if (faults.size() > shown)
        rows.push_back("+" + std::to_string(faults.size() - shown) + " more");
    return rows;
}

void DrawContentFaultPanel(Engine::DrawList2D& out, const std::vector<std::string>& faults, float scale,
                           glm::vec2 canvas) {
    const float width = canvas.x - 2.0f * Margin;
    // The lower bound comes before the cast, since converting a negative float to an unsigned type
    // is undefined. A canvas 1280 wide leaves 1244 units of text, at 7.5 each 165 bytes.
    const auto rowBytes = static_cast<std::size_t>(std::max(8.0f, (width - 2.0f * Padding) / CharacterWidth));
    const std::vector<std::string> rows = ContentFaultRows(faults, rowBytes);
    if (rows.empty())
        return;
    const float height = 2.0f * Padding + RowHeight * static_cast<float>(rows.size());
    const auto at = [scale](float x, float y) { return glm::vec2(x, y) * scale; };
    out.Rect(at(Margin, Margin), at(Margin + width, Margin + height), {0.30f, 0.04f, 0.04f, 0.94f},
             10.0f * scale);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float baseline = Margin + Padding + RowHeight * static_cast<float>(i + 1) - 4.0f;
        const glm::vec4 color = i == 0 ? glm::vec4(1.0f, 0.82f, 0.4f, 1.0f) : glm::vec4(1.0f);
        out.Text(rows[i], at(Margin + Padding, baseline), FontSize * scale, color);
    }
}

}  // namespace Heapfield
