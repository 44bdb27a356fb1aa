// The *.GBM game record: a 10-byte header (version 2, save time, step count)
// followed by the steps, 1609 bytes each. Readers treat the file as outside
// input: the length is checked in 64 bits and every step before anything is
// handed back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rivvel/rules/GameRules.h"

namespace rivvel {

constexpr uint16_t kRecordVersion = 2;
constexpr std::size_t kRecordHeaderSize = 10;

#pragma pack(push, 1)
struct tagRecordHeader {
  uint16_t wVersion;
  uint32_t dwSaveTime;
  uint32_t dwStepCount;
};
#pragma pack(pop)
static_assert(sizeof(tagRecordHeader) == kRecordHeaderSize);

enum class RecordError { None, CannotOpen, CannotCreate, BadFormat, BadVersion, BadLength };

// The message box text for an error (UTF-8); empty for None.
const char* RecordErrorText(RecordError error);

// Parses a whole file image. `steps` is replaced only on success.
RecordError ParseRecord(const uint8_t* data, std::size_t size, std::vector<tagStepRecord>& steps);
RecordError ReadRecordFile(const std::string& path, std::vector<tagStepRecord>& steps);

// The file image of `steps` saved at `saveTime` (seconds since 1970).
std::vector<uint8_t> BuildRecord(const std::vector<tagStepRecord>& steps, uint32_t saveTime);
// Creates or truncates the file and writes the record; CannotCreate when the
// file cannot be created or fully written.
RecordError WriteRecordFile(const std::string& path, const std::vector<tagStepRecord>& steps, uint32_t saveTime);

}  // namespace rivvel
