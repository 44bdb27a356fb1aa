// Inside the toolkit: the profile's INI text, read and written whole.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace wnd {

struct Profile {
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  std::vector<Section> sections;

  // Takes what it can; false when some lines were not understood (skipped).
  bool Parse(const std::string& text);
  std::string Write() const;
  Section& Find(const std::string& name, bool create);
  const std::string* Get(const std::string& section, const std::string& key) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
};

bool ProfileTextAllowed(const std::string& s, bool isName);
Profile LoadProfile();
bool SaveProfile(const Profile& p);
// The program file's name without folder (from /proc/self/exe).
std::string ProgramExecutableName();

}  // namespace wnd
