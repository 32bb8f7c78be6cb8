/*
 * Writes pictures as PNG files and reads them back from a file or from memory through the stb
 * libraries, whose bodies are compiled into this unit by the macros below. Both readers ask for
 * four channels, so a grey or palette PNG also arrives in Image's RGBA layout.
 */
#include "engine/render/Image.h"

#include <limits>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace Engine {

void WritePng(const Image& image, const std::filesystem::path& file) {
    if (image.Width <= 0 || image.Height <= 0) throw std::runtime_error("cannot write an empty image to " + file.string());
    // The last argument is the length of a row in bytes: rows are packed without padding, so a
    // picture 10 wide has rows of 40.
    if (stbi_write_png(file.string().c_str(), image.Width, image.Height, 4, image.Pixels.data(), image.Width * 4) == 0) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

Image ReadPng(const std::filesystem::path& file) {
    int width = 0, height = 0, channels = 0;
    // `channels` receives the count the file itself has; the buffer holds four per pixel whatever
    // it says.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) throw std::runtime_error("cannot read " + file.string() + ": " + stbi_failure_reason());
    Image image{width, height, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
    stbi_image_free(data);
    return image;
}

Image DecodePng(std::string_view bytes, const std::string& name) {
    // stb takes the length as an int, which the cast below would wrap for a larger buffer.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::runtime_error("cannot read " + name + ": too large");
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (data == nullptr) throw std::runtime_error("cannot read " + name + ": " + stbi_failure_reason());
    Image image{width, height, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
    stbi_image_free(data);
    return image;
}

}  // namespace Engine
