# HEAPFIELD_SANITIZE: "address" (AddressSanitizer + UndefinedBehaviorSanitizer),
# "thread" (ThreadSanitizer) or empty. Applied to every target of the build.
set(HEAPFIELD_SANITIZE "" CACHE STRING "address, thread or empty")
if(HEAPFIELD_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(HEAPFIELD_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT HEAPFIELD_SANITIZE STREQUAL "")
  message(FATAL_ERROR "HEAPFIELD_SANITIZE must be address, thread or empty")
endif()
