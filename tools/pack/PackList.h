// The pack tool's entry list: which files go into a resource pack and under
// which names. One entry a line, "NAME PATH": NAME is the name inside the
// pack ('/' between folders, no "..", no '\'), PATH the file to store (the
// rest of the line; relative paths start at the list's folder). Blank lines
// and lines starting with '#' are skipped.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace packlist {

struct PackEntry {
  int line = 0;
  std::string name;
  std::string path;
};

// Parses a list; on failure returns false with "line N: what is wrong" and
// leaves `out` empty. Names are unique without regard to case (the engine
// finds them that way).
bool ParsePackList(std::string_view text, const std::string& baseDir, std::vector<PackEntry>* out,
                   std::string* error);

// Reads every entry's file; on failure returns false naming the line and file.
bool ReadPackFiles(const std::vector<PackEntry>& entries,
                   std::vector<std::pair<std::string, std::string>>* out, std::string* error);

// The password is the first line of its file: printable ASCII, not empty.
// The error never repeats the password.
bool ParsePassword(std::string_view text, std::string* password, std::string* error);

}  // namespace packlist
