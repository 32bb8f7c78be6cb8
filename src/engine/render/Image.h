#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {

// An RGBA picture, 8 bits a channel, rows top to bottom.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // Width * Height * 4

    glm::u8vec4 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
        return {Pixels[i], Pixels[i + 1], Pixels[i + 2], Pixels[i + 3]};
    }
};

// Throws std::runtime_error naming the file on failure.
void WritePng(const Image& image, const std::filesystem::path& file);
Image ReadPng(const std::filesystem::path& file);
// A PNG file's bytes; throws std::runtime_error naming `name` when they are
// not a picture.
Image DecodePng(std::string_view bytes, const std::string& name);

}  // namespace Engine
