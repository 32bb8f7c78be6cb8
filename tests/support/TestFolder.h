#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace Testing {

// An empty folder of the running test's own, under the build's test folder:
// ctest runs tests in parallel processes, so no two tests share one.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    const std::filesystem::path folder = std::filesystem::path(HEAPFIELD_TEST_BINARY_DIR) / "tmp" /
                                         (prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace Testing
