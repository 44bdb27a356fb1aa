/*
 * Converts a step history to and from a record file: a header with version, save time and step
 * count, followed by the raw packed steps. Loading runs through CheckHeader and then ParseSteps,
 * whether the bytes come from memory in ParseRecord or from disk in ReadRecordFile. For saving,
 * BuildRecord makes the byte image and WriteRecordFile puts it on disk. The caller's vector
 * changes only when loading succeeds.
 */
#include "rivvel/rules/RecordFile.h"

#include <cstring>
#include <fstream>

namespace rivvel {

namespace {

// Expected file length for `count` steps; 64-bit so that no count wraps.
uint64_t RecordLength(uint32_t count) { return kRecordHeaderSize + uint64_t{sizeof(tagStepRecord)} * count; }

// `data` needs to hold just the header, while `fileSize` counts the whole file. The length must
// match exactly, so a truncated file and one with extra bytes both fail, and dwStepCount cannot
// ask ParseSteps for more than is there.
RecordError CheckHeader(const uint8_t* data, uint64_t fileSize, tagRecordHeader& header) {
  if (fileSize < kRecordHeaderSize) return RecordError::BadFormat;
  std::memcpy(&header, data, sizeof(header));
  // Tested before the length, so a file of another version is reported as such even when its size
  // does not fit.
  if (header.wVersion != kRecordVersion) return RecordError::BadVersion;
  if (fileSize != RecordLength(header.dwStepCount)) return RecordError::BadLength;
  return RecordError::None;
}

RecordError ParseSteps(const uint8_t* data, uint32_t count, std::vector<tagStepRecord>& steps) {
  // The steps go into a local vector first, because one malformed step refuses them all and must
  // leave the caller's vector as it was.
  std::vector<tagStepRecord> loaded(count);
  if (count > 0) std::memcpy(loaded.data(), data, uint64_t{sizeof(tagStepRecord)} * count);
  for (const tagStepRecord& step : loaded)
    if (!IsValidStep(step)) return RecordError::BadFormat;
  steps = std::move(loaded);
  return RecordError::None;
}

}  // namespace

const char* RecordErrorText(RecordError error) {
  switch (error) {
    case RecordError::None: return "";
    case RecordError::CannotOpen: return "无法打开文件，棋谱打开失败！";
    case RecordError::CannotCreate: return "无法创建文件，棋谱保存失败！";
    case RecordError::BadFormat: return "棋谱文件格式错误，棋谱打开失败！";
    case RecordError::BadVersion: return "棋谱文件版本错误，棋谱打开失败！";
    case RecordError::BadLength: return "棋谱文件长度错误，棋谱打开失败！";
  }
  return "";
}

RecordError ParseRecord(const uint8_t* data, std::size_t size, std::vector<tagStepRecord>& steps) {
  tagRecordHeader header;
  const RecordError error = CheckHeader(data, size, header);
  if (error != RecordError::None) return error;
  return ParseSteps(data + kRecordHeaderSize, header.dwStepCount, steps);
}

RecordError ReadRecordFile(const std::string& path, std::vector<tagStepRecord>& steps) {
  // Opening at the end makes tellg return the file size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return RecordError::CannotOpen;
  const std::streamoff end = in.tellg();
  if (end < 0) return RecordError::CannotOpen;
  const uint64_t fileSize = static_cast<uint64_t>(end);
  in.seekg(0);

  // Header first: the length check decides before the steps are read.
  uint8_t head[kRecordHeaderSize] = {};
  // A file shorter than the header is read only as far as it goes; CheckHeader then rejects it as
  // BadFormat, so it does not count as a read error.
  const std::size_t headSize = fileSize < kRecordHeaderSize ? static_cast<std::size_t>(fileSize) : kRecordHeaderSize;
  if (!in.read(reinterpret_cast<char*>(head), static_cast<std::streamsize>(headSize))) return RecordError::CannotOpen;
  tagRecordHeader header;
  const RecordError error = CheckHeader(head, fileSize, header);
  if (error != RecordError::None) return error;

  std::vector<uint8_t> body(static_cast<std::size_t>(fileSize - kRecordHeaderSize));
  if (!body.empty() && !in.read(reinterpret_cast<char*>(body.data()), static_cast<std::streamsize>(body.size())))
    return RecordError::CannotOpen;
  return ParseSteps(body.data(), header.dwStepCount, steps);
}

std::vector<uint8_t> BuildRecord(const std::vector<tagStepRecord>& steps, uint32_t saveTime) {
  tagRecordHeader header{kRecordVersion, saveTime, static_cast<uint32_t>(steps.size())};
  std::vector<uint8_t> image(kRecordHeaderSize + sizeof(tagStepRecord) * steps.size());
  std::memcpy(image.data(), &header, sizeof(header));
  if (!steps.empty()) std::memcpy(image.data() + kRecordHeaderSize, steps.data(), sizeof(tagStepRecord) * steps.size());
  return image;
}

RecordError WriteRecordFile(const std::string& path, const std::vector<tagStepRecord>& steps, uint32_t saveTime) {
  const std::vector<uint8_t> image = BuildRecord(steps, saveTime);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return RecordError::CannotCreate;
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  // Closing flushes the buffer, so a disk error may show only now; the test below comes after it
  // and covers the write as well.
  out.close();
  return out ? RecordError::None : RecordError::CannotCreate;
}

}  // namespace rivvel
