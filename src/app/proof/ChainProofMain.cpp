// heapfield_chain_proof HEAPFIELD ARGS...: runs the game's executable with
// ARGS (a headless autoplay with --levels N and --summary), reads the
// summary it prints and checks it against ChainFaults for the chain of the
// content folder the run plays (--content, or the built-in one). Without
// --data-dir in ARGS the run gets a fresh folder of its own, removed after.
// Prints each level and the verdict; exit code 0 when the run proves the
// chain, 1 when it does not, 2 for a command line it cannot use.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/ChainProof.h"
#include "content/ContentLoading.h"

namespace {

namespace fs = std::filesystem;

struct Run {
    int ExitCode;
    std::string Output;
};

// The value after `name` in `args` ("--levels 11" or "--levels=11").
std::optional<std::string> OptionValue(const std::vector<std::string>& args, const std::string& name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name && i + 1 < args.size()) return args[i + 1];
        if (args[i].starts_with(name + "=")) return args[i].substr(name.size() + 1);
    }
    return std::nullopt;
}

bool HasFlag(const std::vector<std::string>& args, const std::string& name) {
    return std::find(args.begin(), args.end(), name) != args.end();
}

// Runs `command` with its stdout read back and its stderr passed through.
Run RunCommand(const std::vector<std::string>& command) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {-1, ""};
    const pid_t child = fork();
    if (child < 0) return {-1, ""};
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::perror("heapfield_chain_proof: exec");
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return {-1, output};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

// The last line of `output` that is a JSON object, or null.
nlohmann::json LastSummary(const std::string& output) {
    nlohmann::json summary;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        nlohmann::json line = nlohmann::json::parse(output.substr(start, end - start), nullptr, false);
        if (line.is_object()) summary = std::move(line);
        start = end + 1;
    }
    return summary;
}

std::string TimeOf(const nlohmann::json& level, const char* field) {
    const auto it = level.find(field);
    return it != level.end() && it->is_number() ? fmt::format("{:.2f} s", it->get<double>()) : std::string("-");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: heapfield_chain_proof HEAPFIELD ARGS... (a headless autoplay with --levels N and "
                     "--summary)\n";
        return 2;
    }
    std::vector<std::string> command(argv + 1, argv + argc);
    const std::vector<std::string> args(command.begin() + 1, command.end());
    const std::optional<std::string> levels = OptionValue(args, "--levels");
    if (!levels || !HasFlag(args, "--summary") || !HasFlag(args, "--autoplay")) {
        std::cerr << "heapfield_chain_proof: the run needs --autoplay, --levels N and --summary\n";
        return 2;
    }
    const std::size_t completed = std::strtoul(levels->c_str(), nullptr, 10);
    const fs::path content = OptionValue(args, "--content").value_or(HEAPFIELD_CONTENT_DIR);
    std::size_t chainLength = 0;
    try {
        chainLength = Tidewren::LoadContentFolder(content).LevelDataChain.size();
    } catch (const std::exception& error) {
        std::cerr << "heapfield_chain_proof: " << content.string() << ": " << error.what() << '\n';
        return 2;
    }
    std::optional<fs::path> ownData;
    if (!OptionValue(args, "--data-dir")) {
        std::string pattern = (fs::temp_directory_path() / "heapfield-chain-proof-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("heapfield_chain_proof: mkdtemp");
            return 2;
        }
        ownData = pattern;
        command.insert(command.end(), {"--data-dir", pattern});
    }
    std::string shown;
    for (const std::string& word : command) shown += (shown.empty() ? "" : " ") + word;
    std::cout << "chain proof: " << shown << '\n' << std::flush;

    const Run run = RunCommand(command);
    if (ownData) fs::remove_all(*ownData);
    const nlohmann::json summary = LastSummary(run.Output);
    if (summary.contains("levels") && summary["levels"].is_array()) {
        std::size_t place = 0;
        for (const nlohmann::json& level : summary["levels"]) {
            const auto index = level.value("levelIndex", -1);
            std::cout << fmt::format("  level {:>3}  levelIndex {:>3}  chain position {}  began {:>10}  completed {:>10}\n",
                                     ++place, index, chainLength > 0 && index >= 0 ? index % static_cast<int>(chainLength) + 1 : 0,
                                     TimeOf(level, "startedAt"), TimeOf(level, "completedAt"));
        }
    }
    const std::vector<std::string> faults = Heapfield::ChainFaults(summary, run.ExitCode, completed, chainLength);
    for (const std::string& fault : faults) std::cout << "  fault: " << fault << '\n';
    std::cout << fmt::format("chain proof {}: {} levels completed of a chain of {}, exit code {}\n",
                             faults.empty() ? "passed" : "failed", completed, chainLength, run.ExitCode);
    return faults.empty() ? 0 : 1;
}
