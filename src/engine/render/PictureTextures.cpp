/*
 * Keeps one GL texture for each picture in use, keyed by the picture's address and watched through
 * a weak pointer, so the cache does not keep pictures alive. TextureFor uploads a picture when it
 * is first asked for; DropUnused frees the textures of pictures that have died. Before the upload,
 * colours are spread into the transparent pixels around a shape, because filtering and mipmaps mix
 * neighbours whatever their alpha. Everything but that spreading needs the GL context current, the
 * destructor included.
 */
#include "engine/render/internal/PictureTextures.h"

#include <array>
#include <vector>

namespace Engine {

namespace {

// Deep enough for the smallest mip level an icon is drawn at.
constexpr int BleedPasses = 4;

}  // namespace

// Each pass widens the coloured area by one pixel in all eight directions. Alpha is left alone, so
// a pixel that was fully transparent stays so and only its hidden colour changes.
Image BleedEdgeColours(const Image& picture) {
    Image out = picture;
    const int w = picture.Width, h = picture.Height;
    const auto cell = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
    const auto index = [&cell](int x, int y) { return cell(x, y) * 4; };
    // Filled: a pixel with alpha, or one given a colour by an earlier pass.
    std::vector<bool> filled(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) filled[cell(x, y)] = picture.Pixels[index(x, y) + 3] > 0;
    }
    for (int pass = 0; pass < BleedPasses; ++pass) {
        // Pixels coloured in this pass are marked in a copy; marked in `filled`, they would feed
        // their right and lower neighbours at once and smear the colour along the scan.
        std::vector<bool> next = filled;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (filled[cell(x, y)]) continue;
                std::array<int, 3> sum{0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !filled[cell(nx, ny)]) continue;
                        for (std::size_t c = 0; c < 3; ++c) sum[c] += out.Pixels[index(nx, ny) + c];
                        ++count;
                    }
                }
                // No coloured neighbour yet: a later pass may reach the pixel, otherwise it keeps
                // its own colour.
                if (count == 0) continue;
                // A plain average, rounded down: neighbours of 200 and 101 give 150.
                for (std::size_t c = 0; c < 3; ++c) out.Pixels[index(x, y) + c] = static_cast<std::uint8_t>(sum[c] / count);
                next[cell(x, y)] = true;
            }
        }
        filled = std::move(next);
    }
    return out;
}

PictureTextures::~PictureTextures() {
    for (auto& [key, entry] : _textures) _gl.DeleteTextures(1, &entry.Texture);
}

// The picture must not be null. The returned name stays good while the picture lives and this
// cache exists.
GLuint PictureTextures::TextureFor(const std::shared_ptr<const Image>& picture) {
    auto it = _textures.find(picture.get());
    // A dead picture's address may come back with another picture in it.
    if (it != _textures.end() && it->second.Picture.lock() != picture) {
        _gl.DeleteTextures(1, &it->second.Texture);
        _textures.erase(it);
        it = _textures.end();
    }
    if (it == _textures.end()) it = _textures.emplace(picture.get(), Entry{picture, Upload(*picture)}).first;
    return it->second.Texture;
}

void PictureTextures::DropUnused() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.Picture.expired()) {
            _gl.DeleteTextures(1, &it->second.Texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint PictureTextures::Upload(const Image& picture) {
    const Image bled = BleedEdgeColours(picture);
    GLuint texture = 0;
    _gl.GenTextures(1, &texture);
    _gl.BindTexture(GL_TEXTURE_2D, texture);
    _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bled.Width, bled.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bled.Pixels.data());
    // Has to follow the upload, since the smaller levels are computed from level 0; the mipmapped
    // minifying filter below needs them.
    _gl.GenerateMipmap(GL_TEXTURE_2D);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace Engine
