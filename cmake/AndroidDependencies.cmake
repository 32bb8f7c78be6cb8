# The libraries that a desktop build takes from Debian (scripts/deps.sh),
# for an Android build, which has no Debian to take them from: each release
# archive at the version Debian has, fetched by CMake on the builder's
# machine and checked against its SHA-256, and made into the very targets
# the desktop's find_package and pkg-config give, so that no other
# CMakeLists of the game knows which it got. Nothing of them is kept in the
# source tree. The Gradle build hands over SDL2's sources, which it fetched
# itself for SDL's Java activity (FETCHCONTENT_SOURCE_DIR_SDL2).
include(FetchContent)
cmake_policy(SET CMP0135 NEW)  # archives' files dated when unpacked

# Debian's SDL2 is 2.26.5+dfsg: this release with files Debian may not ship
# taken out.
FetchContent_Declare(SDL2
  URL https://github.com/libsdl-org/SDL/releases/download/release-2.26.5/SDL2-2.26.5.tar.gz
  URL_HASH SHA256=ad8fea3da1be64c83c45b1d363a6b4ba8fd60f5bde3b23ec73855709ec5eabf7)
FetchContent_Declare(box2d
  URL https://github.com/erincatto/box2d/archive/refs/tags/v2.4.1.tar.gz
  URL_HASH SHA256=d6b4650ff897ee1ead27cf77a5933ea197cbeef6705638dd181adc2e816b23c2)
FetchContent_Declare(fmt
  URL https://github.com/fmtlib/fmt/archive/refs/tags/9.1.0.tar.gz
  URL_HASH SHA256=5dea48d1fcddc3ec571ce2058e13910a0d4a6bab4cc09a809d8b1dd1c88ae6f2)
FetchContent_Declare(spdlog
  URL https://github.com/gabime/spdlog/archive/refs/tags/v1.10.0.tar.gz
  URL_HASH SHA256=697f91700237dbae2326b90469be32b876b2b44888302afbc7aceb68bcfe8224)
# Header-only: only unpacked (no CMakeLists at SOURCE_SUBDIR), their targets
# made below.
FetchContent_Declare(glm
  URL https://github.com/g-truc/glm/archive/refs/tags/0.9.9.8.tar.gz
  URL_HASH SHA256=7d508ab72cb5d43227a3711420f06ff99b0a0cb63ee2f93631b162bfe1fe9592
  SOURCE_SUBDIR headers-only)
FetchContent_Declare(nlohmann_json
  URL https://github.com/nlohmann/json/archive/refs/tags/v3.11.2.tar.gz
  URL_HASH SHA256=d69f9deb6a75e2580465c6c4c5111b89c4dc2fa94e3a85fcd2ffcd9a143d9273
  SOURCE_SUBDIR headers-only)
# Debian's stb is the snapshot of 2022-09-08, commit 8b5f1f3.
FetchContent_Declare(stb
  URL https://github.com/nothings/stb/archive/8b5f1f37b5b75829fc72d38e7b5d4bcbf8a26d55.tar.gz
  URL_HASH SHA256=c47cf5abe21e1d620afccd159c23fe71dfa86eb270015a7646a4f79e9bfd5503
  SOURCE_SUBDIR headers-only)
# Debian has Tweeny 3; 3.1.0 is the release after it with the same easing
# functions (the only part of it the game uses), and the one whose archive
# digest is pinned here.
FetchContent_Declare(tweeny
  URL https://github.com/mobius3/tweeny/archive/refs/tags/v3.1.0.tar.gz
  URL_HASH SHA256=ba201a2338023a44d966d8779b61e53f709dc5c4c55f6e0f01adac5ed7ea8cc7
  SOURCE_SUBDIR headers-only)

set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_DOCS OFF CACHE BOOL "" FORCE)
set(FMT_INSTALL OFF CACHE BOOL "" FORCE)
set(SPDLOG_FMT_EXTERNAL ON CACHE BOOL "" FORCE)  # as Debian builds it
set(SPDLOG_INSTALL OFF CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(SDL2 box2d fmt spdlog glm nlohmann_json stb tweeny)

if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2)
endif()
if(NOT TARGET box2d::box2d)
  add_library(box2d::box2d ALIAS box2d)
endif()

add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${glm_SOURCE_DIR}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${nlohmann_json_SOURCE_DIR}/include")

# stb and Tweeny are included as Debian installs them (<stb/stb_image.h>,
# <tweeny/easing.h>): their headers are laid out so in one folder, which
# the engine gets through the target pkg-config gives it for stb.
set(HEAPFIELD_FETCHED_HEADERS "${CMAKE_BINARY_DIR}/fetched-headers")
file(GLOB STB_HEADERS "${stb_SOURCE_DIR}/*.h")
file(COPY ${STB_HEADERS} DESTINATION "${HEAPFIELD_FETCHED_HEADERS}/stb")
file(COPY "${tweeny_SOURCE_DIR}/include/" DESTINATION "${HEAPFIELD_FETCHED_HEADERS}/tweeny")
add_library(PkgConfig::STB INTERFACE IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${HEAPFIELD_FETCHED_HEADERS}")

# The NDK's own OpenGL ES 3 and EGL.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
set_target_properties(PkgConfig::GLES PROPERTIES INTERFACE_LINK_LIBRARIES "GLESv3;EGL")
