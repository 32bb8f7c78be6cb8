#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace Testing {

struct ProcessResult {
    int ExitCode;
    std::string Output;
};

// Runs the game's executable with `arguments` (a shell word list) and
// returns its exit code and stdout; `stderrTo` is a shell redirection of
// stderr ("2>&1" to read it too, "2>/dev/null" to drop it).
inline ProcessResult RunGame(const std::string& arguments, const char* stderrTo = "2>&1") {
    const std::string command = std::string(HEAPFIELD_EXECUTABLE) + " " + arguments + " " + stderrTo;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, "popen failed"};
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace Testing
