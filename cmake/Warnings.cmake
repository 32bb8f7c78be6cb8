# Our own code builds without a single warning; third-party headers come in
# through imported targets, which CMake treats as system headers.
function(heapfield_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wimplicit-fallthrough
    # g++ 12 at -O3 reports false overlaps inside std::string concatenation.
    -Wno-restrict)
endfunction()
# -Wnull-dereference is left out: with optimisation and the thread sanitizer
# g++ 12 reports it inside gtest and nlohmann-json code inlined into ours.
