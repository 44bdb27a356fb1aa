// The recording side of the replay window: the entry points the game dialog
// calls from its server-message handlers, the recording flag that gates the
// event records, the seat queries of the replay drawing, and the save and
// load of the record file. The replay window owns one and adds its window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "morvane/rules/GameRecord.h"
#include "morvane/rules/RecordPath.h"

namespace morvane {

constexpr uint16_t NO_SEAT = 0xFFFF;

class CHandRecorder {
 public:
  // Recording on or off; the record folder lies under programFolder.
  void Init(bool recording, const std::filesystem::path& programFolder);
  bool IsRecording() const { return m_bRecording; }
  void SetRecording(bool on) { m_bRecording = on; }

  CGameRecord& Record() { return m_Record; }
  const CGameRecord& Record() const { return m_Record; }

  void RecordGameStart(uint32_t gameType, uint16_t banker);
  void RecordUser(int viewSeat, const tagRecordUser* user);
  void RecordHandStart(uint8_t dieA, uint8_t dieB, int64_t baseScore);
  void RecordExchangeCode(uint16_t code);
  // The event records are kept only while recording is on.
  void RecordOutCard(uint16_t chair, uint8_t tile);
  void RecordSendCard(uint8_t wallEnd, uint8_t actionMask, uint8_t tile, uint16_t chair);
  void RecordOperate(uint8_t action, uint8_t tile, uint16_t operateChair, uint16_t provideChair);
  void RecordHu(std::span<const uint8_t> record);
  // Kept whatever the flag.
  void RecordGameEnd(std::span<const uint8_t> record);

  // Seat queries; a seat above 3 has an empty name, level 1 and face 1.
  std::string GetSeatName(int viewSeat) const;  // UTF-8
  uint32_t GetSeatLevel(int viewSeat) const;
  uint16_t GetSeatFace(int viewSeat) const;
  // The first view seat whose user sat on the chair, NO_SEAT when none did.
  uint16_t FindSeatOfChair(uint16_t chair) const;

  // Saves the record under the folder named after the window title; false
  // while recording is off or when the file cannot be written.
  bool SaveRecord(std::string_view windowTitle, const RecordTime& time);
  // Loads a record file for replay; recording is on again after a load.
  bool LoadRecord(const std::string& path);

 private:
  bool m_bRecording = false;
  std::filesystem::path m_ProgramFolder;
  CGameRecord m_Record;
};

}  // namespace morvane
