// Inside the toolkit: the profile's INI text, read and written whole.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace wnd {

// Lines it does not understand (comments, blank lines, damaged lines and
// whatever follows a damaged section header) are kept as they stand and
// written back in their places: saving a key loses nothing of the file.
struct Profile {
  struct Line {
    std::string key, value;
    std::string kept;  // the line as it stood, when it is not a key
    bool IsKey() const { return !key.empty(); }
  };
  struct Section {
    std::string name;
    bool named = true;   // false: lines before the first header or under a damaged one
    std::string header;  // the header line as it stood; empty for a new section
    std::vector<Line> lines;
  };
  std::vector<Section> sections;

  // Takes what it can; false when some lines were not understood (kept).
  bool Parse(const std::string& text);
  std::string Write() const;
  Section& Find(const std::string& name, bool create);
  const std::string* Get(const std::string& section, const std::string& key) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // Removes a whole section, or one key of it.
  void Remove(const std::string& section);
  void Remove(const std::string& section, const std::string& key);
};

bool ProfileTextAllowed(const std::string& s, bool isName);
// The largest profile read.
inline constexpr std::size_t kProfileCap = 1u << 20;

// The profile, empty when there is none or it cannot be read. `writable` is
// false when a file is there that could not be read: writing would lose it.
Profile LoadProfile(bool* writable = nullptr);
bool SaveProfile(const Profile& p);
// The program file's name without folder (from /proc/self/exe).
std::string ProgramExecutableName();
// Reads or writes all `count` bytes unless the file ends or fails; the bytes
// done. `failed` tells a failure from the end of the file.
std::size_t TransferAll(int fd, void* buffer, std::size_t count, bool write, bool* failed);

}  // namespace wnd
