/*
 * Passes the events of a hand into one CGameRecord and answers seat queries from it. The recording
 * flag gates draws, discards, claims, play-on wins and saving, while header values, users and the
 * hand's end are stored regardless. A successful load switches the flag on, so a loaded record can
 * be extended or saved again.
 */
#include "morvane/rules/HandRecorder.h"

#include "win/textcodec.h"

namespace morvane {

void CHandRecorder::Init(bool recording, const std::filesystem::path& programFolder) {
  m_bRecording = recording;
  m_ProgramFolder = programFolder;
}

void CHandRecorder::RecordGameStart(uint32_t gameType, uint16_t banker) {
  m_Record.Header().dwGameType = gameType;
  m_Record.Header().wBankerUser = banker;
}

void CHandRecorder::RecordUser(int viewSeat, const tagRecordUser* user) { m_Record.SetUser(viewSeat, user); }

// Reset comes first so that the dice and base score written after it stay in the record.
void CHandRecorder::RecordHandStart(uint8_t dieA, uint8_t dieB, int64_t baseScore) {
  m_Record.Reset();
  m_Record.Header().cbDieA = dieA;
  m_Record.Header().cbDieB = dieB;
  m_Record.Header().lBaseScore = baseScore;
}

void CHandRecorder::RecordExchangeCode(uint16_t code) { m_Record.Header().wExchangeCode = code; }

void CHandRecorder::RecordOutCard(uint16_t chair, uint8_t tile) {
  if (m_bRecording) m_Record.AddOutCard(chair, tile);
}

void CHandRecorder::RecordSendCard(uint8_t wallEnd, uint8_t actionMask, uint8_t tile, uint16_t chair) {
  if (m_bRecording) m_Record.AddSendCard(wallEnd, actionMask, tile, chair);
}

void CHandRecorder::RecordOperate(uint8_t action, uint8_t tile, uint16_t operateChair, uint16_t provideChair) {
  if (m_bRecording) m_Record.AddOperate(action, tile, operateChair, provideChair);
}

void CHandRecorder::RecordHu(std::span<const uint8_t> record) {
  if (m_bRecording) m_Record.AddHu(record);
}

void CHandRecorder::RecordGameEnd(std::span<const uint8_t> record) { m_Record.SetGameEnd(record); }

// The field size is passed along to bound the conversion of the fixed-length name.
std::string CHandRecorder::GetSeatName(int viewSeat) const {
  const tagRecordUser* user = m_Record.GetUser(viewSeat);
  return user ? textcodec::GbkFieldToUtf8(user->szName, sizeof user->szName) : std::string();
}

uint32_t CHandRecorder::GetSeatLevel(int viewSeat) const {
  const tagRecordUser* user = m_Record.GetUser(viewSeat);
  return user ? user->dwLevel : 1;
}

uint16_t CHandRecorder::GetSeatFace(int viewSeat) const {
  const tagRecordUser* user = m_Record.GetUser(viewSeat);
  return user ? user->wFaceID : 1;
}

// The loop stays below RECORD_SEATS, so the pointer needs no null test here. The lowest matching
// seat wins when two slots hold the same chair.
uint16_t CHandRecorder::FindSeatOfChair(uint16_t chair) const {
  for (int seat = 0; seat < RECORD_SEATS; ++seat)
    if (m_Record.GetUser(seat)->wChairID == chair) return static_cast<uint16_t>(seat);
  return NO_SEAT;
}

bool CHandRecorder::SaveRecord(std::string_view windowTitle, const RecordTime& time) {
  if (!m_bRecording) return false;
  return SaveRecordFile(m_Record, m_ProgramFolder, windowTitle, time);
}

bool CHandRecorder::LoadRecord(const std::string& path) {
  // Load takes no argument and reads the path stored here, so this has to come first. The new path
  // stays set even when loading fails.
  m_Record.SetPath(path);
  const bool loaded = m_Record.Load();
  // A failed load leaves the flag as it was.
  if (loaded) m_bRecording = true;
  return loaded;
}

}  // namespace morvane
