// Fuzz target for the replay timeline (--replay files): any text must end in
// a timeline or in InputTimelineError, never in a crash or another
// exception, and a timeline read must write out as text that reads back as
// the same timeline and writes out the same again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/InputTimeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::InputTimeline timeline;
    try {
        timeline = Engine::InputTimeline::Parse(text);
    } catch (const Engine::InputTimelineError&) {
        return 0;
    }
    const std::string written = timeline.ToText();
    const Engine::InputTimeline again = Engine::InputTimeline::Parse(written);
    if (!(again.Entries() == timeline.Entries()) || again.ToText() != written) {
        std::fprintf(stderr, "a timeline changed over a write and a read\n");
        std::abort();
    }
    return 0;
}
