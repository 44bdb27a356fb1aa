/*
 * Builds the folder and file path of a hand record from a window title and a time, then saves the
 * record there. MakeRecordPath is pure string and path work; only CreateRecordFolder and the final
 * save touch the disk. SaveRecordFile runs them in that order and stops before saving if the
 * folder can't be had.
 */
#include "morvane/rules/RecordPath.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "morvane/rules/GameRecord.h"

namespace morvane {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // Searching on from behind the inserted text keeps a replacement from being scanned again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// One part of the title as a single name: no separators, no control
// characters, no spaces; "." and ".." name nothing.
std::string CleanPart(std::string_view part) {
  std::string name;
  for (char c : part) {
    const auto byte = static_cast<unsigned char>(c);
    // Tested as unsigned: bytes from 0x80 up, as in Chinese text, would be negative in a signed
    // char and fall under 0x20.
    if (byte < 0x20 || byte == 0x7F || c == ' ' || c == '/' || c == '\\') continue;
    name += c;
  }
  if (name == "." || name == "..") name.clear();
  return name;
}

}  // namespace

std::string CleanRecordTitle(std::string_view title) {
  std::string text(title);
  ReplaceAll(text, "\xEF\xBC\xBB ", "_");  // full-width "[" and a space
  ReplaceAll(text, "\xEF\xBC\xBD", "_");   // full-width "]"
  ReplaceAll(text, "_", "");
  // Runs last, so a product title that was split by "_" is whole by now and goes too.
  ReplaceAll(text, PRODUCT_TITLE, "");
  return text;
}

RecordPath MakeRecordPath(const std::filesystem::path& programFolder, std::string_view title, const RecordTime& time) {
  const std::string text = CleanRecordTitle(title);
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t dash = text.find('-', start);
    // For the last part dash is npos, and substr cuts the huge length to what is left.
    parts.push_back(CleanPart(std::string_view(text).substr(start, dash - start)));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  RecordPath path;
  path.folder = programFolder / "Record" / PRODUCT_TITLE;
  // "Morvane-demo" cleans to "-demo": the empty first part adds no level and "demo" starts the
  // file name.
  for (size_t i = 0; i + 1 < parts.size(); ++i)
    if (!parts[i].empty()) path.folder /= parts[i];
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d_%02d%02d%02d_%08u.xml", time.year, time.month, time.day, time.hour,
                time.minute, time.second, time.tick);
  path.file = path.folder / (parts.back() + stamp);
  return path;
}

bool CreateRecordFolder(const std::filesystem::path& folder) {
  if (folder.native().size() > MAX_RECORD_FOLDER) return false;
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  std::filesystem::create_directories(folder, error);
  // Asks the disk again because create_directories also returns false when it had nothing to
  // create.
  return std::filesystem::is_directory(folder, error);
}

bool SaveRecordFile(CGameRecord& record, const std::filesystem::path& programFolder, std::string_view title,
                    const RecordTime& time) {
  const RecordPath path = MakeRecordPath(programFolder, title, time);
  if (!CreateRecordFolder(path.folder)) return false;
  return record.Save(path.file.string());
}

}  // namespace morvane
