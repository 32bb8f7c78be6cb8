/*
 * Reads the sources below src/ line by line and fails when an include crosses one of the two walls
 * described below. IncludedPath reduces a line to the path it includes, the two Includes...
 * predicates judge that path by its prefix, and FindViolations combines the verdict with where the
 * file lies. The first test checks the predicates on literal lines, so a broken pattern shows up
 * there and not as a silent pass of the second test, which scans the real tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The engine keeps SDL (SDL2_mixer too), OpenGL ES, EGL, Box2D and stb to itself: only files
// under src/engine/ include them, and never in a public header (one outside a
// folder named internal/). Nothing outside the engine includes an engine
// internal header. An Android build swaps what sits behind these walls.
namespace {

namespace fs = std::filesystem;

// The path of an #include line, or empty for any other line. (std::regex is
// avoided: g++ 12 warns inside it under optimisation.)
std::string IncludedPath(const std::string& line) {
    // For `#  include "SDL_opengl.h"` the '#' is at 0, the word at 3 and the quote at 11, so the
    // result is SDL_opengl.h. A commented-out include starts with '/' and stops here.
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    // An include through a macro has neither opener and gives an empty path, which matches no
    // prefix.
    i = line.find_first_of("<\"", i + 7);
    if (i == std::string::npos) return {};
    const char close = line[i] == '<' ? '>' : '"';
    const std::size_t end = line.find(close, i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The comparison is case-sensitive, so "GL/" does not catch glm/vec3.hpp. "SDL" has no slash
// because it must cover SDL.h, SDL_mixer.h and SDL2/ alike.
bool IncludesPlatformLibrary(const std::string& line) {
    const std::string path = IncludedPath(line);
    for (const char* prefix : {"SDL", "GL/", "GLES", "EGL/", "KHR/", "box2d/", "stb/", "stb_"}) {
        if (StartsWith(path, prefix)) return true;
    }
    return false;
}

bool IncludesEngineInternal(const std::string& line) {
    const std::string path = IncludedPath(line);
    return StartsWith(path, "engine/") && path.find("/internal/") != std::string::npos;
}

struct Violation {
    std::string File;
    std::string Line;
};

// Returns one entry per offending line. A missing src folder makes the iterator throw, so a wrong
// root fails the test instead of yielding an empty list.
std::vector<Violation> FindViolations(const fs::path& root) {
    std::vector<Violation> found;
    const fs::path src = root / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const fs::path path = entry.path();
        const std::string ext = path.extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp") continue;
        // The generic form has forward slashes on every platform, which the "engine/" and
        // "/internal/" searches below rely on.
        const std::string relative = fs::relative(path, src).generic_string();
        const bool inEngine = relative.rfind("engine/", 0) == 0;
        const bool internal = relative.find("/internal/") != std::string::npos;
        // Inside the engine only these headers are barred from the platform libraries; its .cpp
        // files and internal headers may include them.
        const bool publicEngineHeader = inEngine && !internal && ext != ".cpp";
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            if (IncludesPlatformLibrary(line) && (!inEngine || publicEngineHeader)) {
                found.push_back({relative, line});
            }
            if (!inEngine && IncludesEngineInternal(line)) found.push_back({relative, line});
        }
    }
    return found;
}

TEST(IncludeRulesTest, PatternsRecogniseTheWalledOffLibraries) {
    struct Case {
        const char* Line;
        bool Platform;
    };
    const Case cases[] = {
        {"#include <SDL.h>", true},           {"#include <SDL2/SDL_video.h>", true},
        {"#  include \"SDL_opengl.h\"", true}, {"#include <GLES3/gl3.h>", true},
        {"#include <EGL/egl.h>", true},        {"#include <box2d/box2d.h>", true},
        {"#include <stb/stb_image.h>", true},  {"#include \"stb_truetype.h\"", true},
        {"#include <SDL_mixer.h>", true},      {"#include <SDL2/SDL_mixer.h>", true},
        {"#include <glm/vec3.hpp>", false},    {"#include <nlohmann/json.hpp>", false},
        {"#include \"engine/loop/MainLoop.h\"", false}, {"// #include <SDL.h> in a comment", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IncludesPlatformLibrary(c.Line), c.Platform) << c.Line;
    EXPECT_TRUE(IncludesEngineInternal("#include \"engine/render/internal/GlApi.h\""));
    EXPECT_FALSE(IncludesEngineInternal("#include \"engine/render/Renderer.h\""));
}

TEST(IncludeRulesTest, PlatformLibrariesStayInsideTheEngine) {
    const auto violations = FindViolations(HEAPFIELD_SOURCE_DIR);
    // Reports each offending file and line, so one run shows the whole list to mend.
    for (const auto& v : violations) ADD_FAILURE() << v.File << ": " << v.Line;
    EXPECT_TRUE(violations.empty());
}

}  // namespace
