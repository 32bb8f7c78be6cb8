# Our own code builds without a single warning; third-party headers come in
# through imported targets, which CMake treats as system headers.
function(heapfield_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wimplicit-fallthrough
    # Part of -Wall, named for what it guards: a switch over one of the
    # game's enums lists every member and has no default, so a new member
    # fails the build until each switch handles it. -Wswitch-enum stays
    # off: it would also demand every member of SDL's event enums where a
    # default is the point.
    -Wswitch
    # g++ 12 at -O3 reports false overlaps inside std::string concatenation
    # (clang has no such warning and refuses the option).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()
# -Wnull-dereference is left out: with optimisation and the thread sanitizer
# g++ 12 reports it inside gtest and nlohmann-json code inlined into ours.
