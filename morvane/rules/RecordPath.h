// Where a hand record is saved: "Record/Morvane/" under the program's folder,
// then one folder per "-"-separated part of the window title and the last
// part with the date, time and tick count as the file name. The title comes
// from the table, so every part is cleaned to a plain folder or file name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

class CGameRecord;

inline constexpr const char* PRODUCT_TITLE = "Morvane";
// Folder paths longer than this are not created (the save then fails).
constexpr size_t MAX_RECORD_FOLDER = 255;

struct RecordTime {
  int year, month, day, hour, minute, second;
  uint32_t tick;
};

struct RecordPath {
  std::filesystem::path folder;  // every level is created before saving
  std::filesystem::path file;
};

// The title with its brackets, "_" and the product title taken out.
std::string CleanRecordTitle(std::string_view title);
// The folder and file of a record saved under programFolder from this title.
RecordPath MakeRecordPath(const std::filesystem::path& programFolder, std::string_view title, const RecordTime& time);
// Creates every level of the folder; true when it exists as a folder.
bool CreateRecordFolder(const std::filesystem::path& folder);
// Builds the path, creates its folder and saves the record there.
bool SaveRecordFile(CGameRecord& record, const std::filesystem::path& programFolder, std::string_view title,
                    const RecordTime& time);

}  // namespace morvane
