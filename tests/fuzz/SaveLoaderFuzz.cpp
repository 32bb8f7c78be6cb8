// Fuzz target for the save loader: any bytes read as a save file must end in
// a record or in one of the loader's errors, never in a crash, and a record
// read must survive a write and a read unchanged.
//
// Built with libFuzzer when the compiler offers it; otherwise the main()
// below is a small mutation fuzzer of its own: it starts from the seed files,
// applies random byte flips, insertions, deletions and splices, and runs a
// given number of inputs (deterministic for a given seed).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ILog.h"
#include "save/GameSaveDataJson.h"
#include "save/SaveMigration.h"
#include "save/SaveText.h"

namespace {

class SilentLog final : public Engine::ILog {
public:
    void Write(Engine::LogLevel, std::string_view) override {}
};

void LoadOnce(const std::string& bytes) {
    SilentLog log;
    Tidewren::GameSaveData record;
    try {
        const auto json = nlohmann::ordered_json::parse(Tidewren::DecodeSaveText(bytes));
        Tidewren::FromSaveJson(json, record, log);
    } catch (const nlohmann::json::exception&) {
        return;
    } catch (const Tidewren::SaveDamagedError&) {
        return;
    } catch (const std::runtime_error&) {
        return;  // text its encoding cannot hold
    }
    Tidewren::GameSaveData again;
    Tidewren::FromSaveJson(nlohmann::ordered_json::parse(Tidewren::ToSaveJson(record).dump()), again, log);
    if (!(again == record)) {
        std::fprintf(stderr, "a record changed over a write and a read\n");
        std::abort();
    }
    try {
        Tidewren::SaveMigration("0.3.2", log).MigrateToCurrentVersion(record);
    } catch (const Tidewren::SaveMigrationError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadOnce(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

#ifndef HEAPFIELD_LIBFUZZER
namespace {

std::string Mutate(std::string input, const std::vector<std::string>& seeds, std::mt19937_64& random) {
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
        const auto at = [&](std::size_t size) { return size == 0 ? 0 : static_cast<std::size_t>(random() % size); };
        switch (random() % 6) {
            case 0:
                if (!input.empty()) input[at(input.size())] ^= static_cast<char>(1u << (random() % 8));
                break;
            case 1: input.insert(input.begin() + static_cast<std::ptrdiff_t>(at(input.size() + 1)), static_cast<char>(random())); break;
            case 2:
                if (!input.empty()) input.erase(at(input.size()), 1 + at(8));
                break;
            case 3: {  // a token the parser cares about
                static const char* tokens[] = {"{", "}", "[", "]", ",", ":", "\"", "null", "-1", "1e999", "18446744073709551616", "\\u0000", "\xEF\xBB\xBF", "\xFF\xFE"};
                input.insert(at(input.size() + 1), tokens[random() % std::size(tokens)]);
                break;
            }
            case 4: {  // splice another seed in
                const std::string& other = seeds[random() % seeds.size()];
                const std::size_t from = at(other.size());
                input.insert(at(input.size() + 1), other.substr(from, at(other.size() - from + 1)));
                break;
            }
            default:
                if (input.size() > 1) input.resize(at(input.size()));
                break;
        }
    }
    return input;
}

}  // namespace

// heapfield_fuzz_save SEED_FOLDER EXECUTIONS [RANDOM_SEED]
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER EXECUTIONS [RANDOM_SEED]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        seeds.push_back(bytes.str());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seed files in %s\n", argv[1]);
        return 2;
    }
    const long long executions = std::atoll(argv[2]);
    std::mt19937_64 random(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
    for (const auto& seed : seeds) LoadOnce(seed);
    std::string current = seeds.front();
    for (long long i = 0; i < executions; ++i) {
        current = Mutate(random() % 8 == 0 ? seeds[random() % seeds.size()] : current, seeds, random);
        if (current.size() > 4096) current.resize(4096);
        LoadOnce(current);
    }
    std::printf("%lld executions, no crash\n", executions);
    return 0;
}
#endif
