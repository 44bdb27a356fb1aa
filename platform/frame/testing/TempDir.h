// A folder of its own under the system's temporary folder for one test, one
// table or one fuzz run, removed with everything in it when it goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tctest {

class TempDir {
 public:
  // A new, empty folder named `prefix` and a random suffix.
  explicit TempDir(const std::string& prefix = "tc_test") {
    std::random_device seed;
    std::mt19937_64 pick((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::path candidate = base / (prefix + "_" + std::to_string(pick()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) {
        // Only its owner reads what a test keeps there (a profile, say).
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
        m_path = std::move(candidate);
        return;
      }
    }
    throw std::runtime_error("cannot make a temporary folder for " + prefix);
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // The path of `name` inside the folder, as a string.
  std::string File(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

}  // namespace tctest
