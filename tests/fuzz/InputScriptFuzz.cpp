// Fuzz target for input scripts (--input-script files): any text must end in
// a script or in InputScriptError, never in a crash or another exception,
// and a script read must write out as JSON that reads back as the same
// script.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::InputScript script;
    try {
        script = Engine::InputScript::Parse(text);
    } catch (const Engine::InputScriptError&) {
        return 0;
    }
    const nlohmann::json written = script.ToJson();
    const Engine::InputScript again = Engine::InputScript::Parse(written.dump());
    if (again.ToJson() != written) {
        std::fprintf(stderr, "a script changed over a write and a read\n");
        std::abort();
    }
    return 0;
}
