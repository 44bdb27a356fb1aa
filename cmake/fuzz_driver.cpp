// Runs a libFuzzer entry point without libFuzzer: every file of the seed
// folders given on the command line, each seed mutated, then pseudo-random
// buffers. Deterministic, so a failure reproduces.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Defined by the fuzz target this driver is linked with; C linkage gives it the unmangled name
// both sides agree on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void RunOne(const std::vector<uint8_t>& input) {
  // Copy into an exact-size heap block so the sanitizers see overreads.
  std::vector<uint8_t> exact(input);
  exact.shrink_to_fit();
  // An empty vector goes in as a null pointer with size 0, so a target that reads a byte before
  // checking the size fails at once.
  LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
}

// A file that cannot be opened gives an empty vector, which still becomes a seed and is run and
// mutated.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::vector<uint8_t>> seeds;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path root(argv[i]);
    if (std::filesystem::is_regular_file(root)) {
      seeds.push_back(ReadFile(root));
    } else if (std::filesystem::is_directory(root)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file()) seeds.push_back(ReadFile(entry.path()));
    }
  }
  // One generator with a fixed start serves the mutations and the random buffers, so adding,
  // removing or reordering seeds changes the inputs that come after.
  std::mt19937 rng(12345);
  for (const auto& seed : seeds) {
    RunOne(seed);
    for (int round = 0; round < 200; ++round) {
      std::vector<uint8_t> mutated(seed);
      int edits = 1 + static_cast<int>(rng() % 4);
      for (int e = 0; e < edits; ++e) {
        switch (rng() % 4) {
          case 0:
            if (!mutated.empty()) mutated[rng() % mutated.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
          case 1:
            if (!mutated.empty()) mutated[rng() % mutated.size()] = static_cast<uint8_t>(rng());
            break;
          case 2:
            // Cuts to a length from 0 to size - 1. Once the buffer is empty, the first three edits
            // do nothing until an insertion adds a byte.
            if (!mutated.empty()) mutated.resize(rng() % mutated.size());
            break;
          default:
            // Inserts before an existing byte, never after the last; the empty test keeps the
            // modulo from dividing by zero.
            mutated.insert(mutated.begin() + (mutated.empty() ? 0 : rng() % mutated.size()),
                           static_cast<uint8_t>(rng()));
            break;
        }
      }
      RunOne(mutated);
    }
  }
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> input(rng() % 1024);
    for (auto& byte : input) byte = static_cast<uint8_t>(rng());
    RunOne(input);
  }
  std::printf("fuzz driver: %zu seeds, %zu mutations, 3000 random inputs\n", seeds.size(), seeds.size() * 200);
  return 0;
}
