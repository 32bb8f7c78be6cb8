/*
 * Checks that the resident memory figure of the process rises once a large block has been written,
 * and that platforms other than Linux report no figure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/platform/ProcessMemory.h"

namespace {

TEST(ProcessMemoryTest, ResidentBytesGrowByWhatIsTouched) {
#if defined(__linux__)
    const auto before = Engine::ResidentBytes();
    ASSERT_TRUE(before);
    EXPECT_GT(*before, 0u);
    constexpr std::size_t Block = 64u << 20;
    auto block = std::make_unique<char[]>(Block);
    std::memset(block.get(), 1, Block);
    const auto after = Engine::ResidentBytes();
    ASSERT_TRUE(after);
    // Three quarters of 64 MiB is 48 MiB; the slack allows for other memory given back in between.
    EXPECT_GE(*after, *before + Block / 4 * 3) << "the touched block is resident";
    EXPECT_EQ(block[Block - 1], 1);
#else
    EXPECT_FALSE(Engine::ResidentBytes()) << "no platform figure, none made up";
#endif
}

}  // namespace
