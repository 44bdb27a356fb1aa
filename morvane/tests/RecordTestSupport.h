// A temporary folder per test and a record with every field filled.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "morvane/rules/GameRecord.h"

namespace recordtest {

// Owns a directory with a random number in its name under the system's temporary folder, made on
// construction and removed with its contents on destruction. Paths taken from it are of no use
// after the object is gone.
class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("morvane-test-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code error;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Copies the object's raw bytes, padding included, so it suits plain structs without pointers.
inline std::vector<uint8_t> Bytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  return {p, p + size};
}

// A hand as recorded live, with values that only survive an exact round trip.
inline void FillRecord(morvane::CGameRecord& record) {
  using namespace morvane;
  record.Reset();
  // 5000000000 doesn't fit 32 bits, so a narrowed field would show.
  record.Header() = {2, 1001, 5000000000LL, 3, 6, 4};
  tagRecordUser user{};
  user.wChairID = 1;
  std::snprintf(user.szName, sizeof user.szName, "%s", "\xd5\xc5\xc8\xfd player");  // GBK text
  user.lValue = -7000000000LL;
  user.dwLevel = 40;
  user.wFaceID = 12;
  // The first argument differs from wChairID here (0 and 1) and below (2 and 3), so mixing them up
  // shows.
  record.SetUser(0, &user);
  user.wChairID = 3;
  // As a signed decimal this is -16, which must read back as the same 32 bits.
  user.dwLevel = 0xFFFFFFF0u;  // a 32-bit field written as a signed decimal
  record.SetUser(2, &user);
  record.AddSendCard(1, 0x48, 0x15, 2);
  record.AddOutCard(2, 0x15);
  record.AddOperate(0x08, 0x15, 3, 2);
  tagHuRecord hu{};
  hu.cbHuTile = 0x27;
  hu.cbWinner[3] = 1;
  hu.lScoreChange[3] = 3000000000LL;
  hu.lScoreChange[1] = -3000000000LL;
  hu.wProvideUser = 1;
  hu.wShowUser = 1;
  std::snprintf(hu.szHuText[3], sizeof hu.szHuText[3], "%s", "\xc7\xe5\xd2\xbb\xc9\xab x2");
  hu.wHuCode[3] = 768;
  hu.cbRobFill = 1;
  record.AddHu(Bytes(&hu, sizeof hu));
  record.AddSendCard(0, 0, 0, 0);
  std::vector<uint8_t> end(GAME_END_MESSAGE_SIZE, 0);
  tagGameEndRecord e{};
  e.wStatus[0] = 2;
  // This is 2 to the 32nd: cut to 32 bits it would read as 0.
  e.lScore[0] = 4294967296LL;
  e.lScore[2] = -1;
  e.cbHandCount[0] = 13;
  // Runs 0x01 to 0x09, then 0x01 to 0x04 again.
  for (int i = 0; i < 13; ++i) e.cbHand[0][i] = static_cast<uint8_t>(0x01 + i % 9);
  for (int i = 0; i < 14; ++i) e.cbDealt[2][i] = 0x29;
  e.cbExchanged[1][0] = 0x11, e.cbExchanged[1][1] = 0x12, e.cbExchanged[1][2] = 0x13;
  std::snprintf(e.szText[1], sizeof e.szText[1], "%s", "end text");
  e.lUnused = 1LL << 40;
  e.cbHeaderKind = 1;
  e.wUnusedA[2] = 65535;
  e.wUnusedB[3] = 9;
  // The message is a zeroed buffer with the struct laid over its start, so the struct must not be
  // larger than GAME_END_MESSAGE_SIZE.
  std::memcpy(end.data(), &e, sizeof e);
  record.SetGameEnd(end);
}

}  // namespace recordtest
