// The driver of a fuzz target where libFuzzer is not at hand (g++ builds):
// a small mutation fuzzer that starts from the seed files, applies random
// byte flips, insertions, deletions, tokens the loaders care about and
// splices of other seeds, and runs a given number of inputs through
// LLVMFuzzerTestOneInput, the same for a given random seed every time.
//
//   heapfield_fuzz_NAME SEED_FOLDER EXECUTIONS [RANDOM_SEED]
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Longer inputs are cut: the content seeds are the longest, at some 20 kB.
constexpr std::size_t LongestInput = 65536;

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string Mutate(std::string input, const std::vector<std::string>& seeds, std::mt19937_64& random) {
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
        const auto at = [&](std::size_t size) {
            return size == 0 ? 0 : static_cast<std::size_t>(random() % size);
        };
        switch (random() % 6) {
            case 0:
                if (!input.empty())
                    input[at(input.size())] ^= static_cast<char>(1u << (random() % 8));
                break;
            case 1:
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at(input.size() + 1)),
                             static_cast<char>(random()));
                break;
            case 2:
                if (!input.empty())
                    input.erase(at(input.size()), 1 + at(8));
                break;
            case 3: {  // a token the parsers care about
                static const char* tokens[] = {"{",
                                               "}",
                                               "[",
                                               "]",
                                               ",",
                                               ":",
                                               "\"",
                                               "null",
                                               "-1",
                                               "0",
                                               "1e999",
                                               "-0.0",
                                               "18446744073709551616",
                                               "2147483648",
                                               "\\u0000",
                                               "\n",
                                               "\xEF\xBB\xBF",
                                               "\xFF\xFE",
                                               "1e38",
                                               "3.5e38"};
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
                if (input.size() > 1)
                    input.resize(at(input.size()));
                break;
        }
    }
    return input;
}

}  // namespace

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
    for (const auto& seed : seeds) Run(seed);
    std::string current = seeds.front();
    for (long long i = 0; i < executions; ++i) {
        current = Mutate(random() % 8 == 0 ? seeds[random() % seeds.size()] : current, seeds, random);
        if (current.size() > LongestInput)
            current.resize(LongestInput);
        Run(current);
    }
    std::printf("%lld executions, no crash\n", executions);
    return 0;
}
