// Entry-list and password readers of the pack tool.

#include "tools/pack/PackList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace packlist {

namespace {

// Reads the pack tool's two text inputs, the entry list and the password file, and loads the
// listed files. ParsePackList yields entries with a checked name, a resolved path and a line
// number, and ReadPackFiles uses that line number when a file cannot be read. Both build their
// result in a local vector and hand it over only when everything succeeded, so out is empty after
// a failure.
constexpr std::size_t kNameMax = 255;

bool Fail(std::string* error, int line, const std::string& what) {
  *error = "line " + std::to_string(line) + ": " + what;
  return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Why a name cannot stand in a pack, or empty when it can.
std::string NameProblem(const std::string& name) {
  if (name.size() > kNameMax) return "name longer than 255 characters";
  for (char c : name) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed, and would
    // compare wrongly.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x21 || u > 0x7E) return "name '" + name + "' has a character that is not printable ASCII";
    if (c == '\\') return "name '" + name + "' has a '\\' (folders are separated by '/')";
  }
  std::size_t start = 0;
  // The piece after the last slash is tested too, so "/a", "a//b" and "a/" all fail. Dots are
  // refused only as a whole part: "a..b" passes.
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty()) return "name '" + name + "' has an empty folder or file part";
    if (part == "." || part == "..") return "name '" + name + "' has a '.' or '..' part";
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return {};
}

std::string Lower(std::string s) {
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

bool ParsePackList(std::string_view text, const std::string& baseDir, std::vector<PackEntry>* out,
                   std::string* error) {
  out->clear();
  std::vector<PackEntry> entries;
  std::set<std::string> seen;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // This runs before comments are skipped, so a zero byte fails the list even there.
    if (line.find('\0') != std::string_view::npos) return Fail(error, lineNo, "a zero byte");
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] == '#') continue;
    // The name ends at the first blank, while the path may contain blanks: "gfx/a.png  my
    // art/a.png" splits into "gfx/a.png" and "my art/a.png".
    std::size_t nameEnd = i;
    while (nameEnd < line.size() && !IsBlank(line[nameEnd])) ++nameEnd;
    PackEntry e;
    e.line = lineNo;
    e.name.assign(line.substr(i, nameEnd - i));
    std::size_t p = nameEnd;
    while (p < line.size() && IsBlank(line[p])) ++p;
    std::size_t q = line.size();
    while (q > p && IsBlank(line[q - 1])) --q;
    if (p == q) return Fail(error, lineNo, "entry '" + e.name + "' names no file");
    e.path.assign(line.substr(p, q - p));
    if (std::string why = NameProblem(e.name); !why.empty()) return Fail(error, lineNo, why);
    // Only the lookup key is lowered, and the entry keeps its spelling. "A.png" after "a.png" is a
    // duplicate.
    if (!seen.insert(Lower(e.name)).second) return Fail(error, lineNo, "name '" + e.name + "' is listed twice");
    std::filesystem::path path(e.path);
    // With an empty baseDir a relative path stays as written and is resolved against the working
    // directory.
    if (path.is_relative() && !baseDir.empty()) e.path = (std::filesystem::path(baseDir) / path).string();
    entries.push_back(std::move(e));
  }
  if (entries.empty()) {
    *error = "the list names no file";
    return false;
  }
  *out = std::move(entries);
  return true;
}

bool ReadPackFiles(const std::vector<PackEntry>& entries,
                   std::vector<std::pair<std::string, std::string>>* out, std::string* error) {
  out->clear();
  std::vector<std::pair<std::string, std::string>> data;
  for (const PackEntry& e : entries) {
    std::error_code ec;
    // Turns away folders and missing files. With ec passed in, a file system error gives false
    // instead of an exception.
    if (!std::filesystem::is_regular_file(e.path, ec)) return Fail(error, e.line, "cannot read " + e.path);
    std::ifstream in(e.path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The test is on in, which reports a failed open. Copying an empty file sets the fail bit on
    // bytes, so testing that stream would refuse empty files.
    if (!in) return Fail(error, e.line, "cannot read " + e.path);
    data.emplace_back(e.name, bytes.str());
  }
  *out = std::move(data);
  return true;
}

bool ParsePassword(std::string_view text, std::string* password, std::string* error) {
  std::size_t end = text.find('\n');
  // Without a line break end is npos, and substr takes the whole text.
  std::string_view line = text.substr(0, end);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) {
    *error = "the password file's first line is empty";
    return false;
  }
  for (char c : line) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Spaces are allowed here, unlike in names, and those at either end remain part of the
    // password.
    if (u < 0x20 || u > 0x7E) {
      *error = "the password has a character that is not printable ASCII";
      return false;
    }
  }
  password->assign(line);
  return true;
}

}  // namespace packlist
