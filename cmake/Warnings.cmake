# Our own code builds without a single warning; third-party headers come in
# through imported targets, which CMake treats as system headers.
function(heapfield_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wnull-dereference -Wimplicit-fallthrough)
endfunction()
