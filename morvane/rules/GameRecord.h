// The record of one hand: header, the four seated users, every draw,
// discard, claim and play-on win in the order the server sent them, and the
// hand's end. Saved as and loaded from an XML record file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "morvane/rules/RecordXmlDocument.h"

namespace morvane {

constexpr int RECORD_SEATS = 4;
constexpr int RECORD_NAME_LEN = 32;
constexpr int RECORD_TEXT_LEN = 100;
constexpr int RECORD_HAND = 14;

// Kinds of a timeline item.
constexpr uint32_t TIMELINE_SEND_CARD = 2;
constexpr uint32_t TIMELINE_OUT_CARD = 3;
constexpr uint32_t TIMELINE_OPERATE = 4;
constexpr uint32_t TIMELINE_HU = 5;
constexpr uint32_t TIMELINE_GAME_END = 6;

#pragma pack(push, 1)
struct tagRecordHeader {
  uint16_t wBankerUser;
  uint32_t dwGameType;
  int64_t lBaseScore;
  uint8_t cbDieA;
  uint8_t cbDieB;
  uint16_t wExchangeCode;  // 1 to 6: the direction the exchanged tiles went
};

// One view seat's user at the start of the hand; zeros for an empty seat.
struct tagRecordUser {
  uint16_t wChairID;
  char szName[RECORD_NAME_LEN];  // GBK, zero-terminated, at most 31 bytes used
  int64_t lValue;
  uint32_t dwLevel;
  uint16_t wFaceID;
};

struct tagTimelineItem {
  uint32_t dwKind;
  uint32_t dwIndex;
};

// SC_SEND_CARD as received.
struct tagSendCardItem {
  uint8_t cbTile;
  uint8_t cbActionMask;
  uint16_t wCurrentUser;
  uint8_t cbWallEnd;
};
static_assert(sizeof(tagSendCardItem) == 5);

struct tagOutCardItem {
  uint16_t wOutUser;
  uint8_t cbTile;
};
static_assert(sizeof(tagOutCardItem) == 3);

// SC_OPERATE_RESULT as received.
struct tagOperateItem {
  uint16_t wOperateUser;
  uint16_t wProvideUser;
  uint8_t cbAction;
  uint8_t cbTile;
};
static_assert(sizeof(tagOperateItem) == 6);

// SC_PLAYER_HU as received: a chair won and play goes on.
struct tagHuRecord {
  uint8_t cbHuTile;
  uint8_t cbWinner[4];
  uint16_t wUnusedA[4];
  uint16_t wUnusedB[4];
  int64_t lScoreChange[4];
  uint16_t wProvideUser;
  uint16_t wShowUser;  // the chair whose discard pile shows the winning tile
  char szHuText[4][RECORD_TEXT_LEN];
  uint16_t wHuCode[4];
  uint8_t cbRobFill;
};
static_assert(sizeof(tagHuRecord) == 466);

// The first 594 bytes of SC_GAME_END.
struct tagGameEndRecord {
  uint16_t wUnusedA[4];
  uint16_t wStatus[4];
  int64_t lScore[4];
  uint16_t wUnusedB[4];
  uint8_t cbHandCount[4];
  uint8_t cbHand[4][RECORD_HAND];
  char szText[4][RECORD_TEXT_LEN];
  int64_t lUnused;
  uint8_t cbHeaderKind;
  uint8_t cbFlag;
  uint8_t cbDealt[4][RECORD_HAND];
  uint8_t cbExchanged[4][3];
};
static_assert(sizeof(tagGameEndRecord) == 594);
#pragma pack(pop)

constexpr size_t GAME_END_MESSAGE_SIZE = 596;

class CGameRecord {
 public:
  CGameRecord();

  void SetMessageSink(MessageSink sink) { m_Document.SetMessageSink(std::move(sink)); }

  void Reset();
  tagRecordHeader& Header() { return m_Header; }
  const tagRecordHeader& Header() const { return m_Header; }

  // A missing user (nullptr) leaves the slot alone; the name is cut to 31
  // bytes on a character boundary.
  void SetUser(int viewSeat, const tagRecordUser* user);
  const tagRecordUser* GetUser(int viewSeat) const;

  void AddSendCard(uint8_t wallEnd, uint8_t actionMask, uint8_t tile, uint16_t chair);
  void AddOutCard(uint16_t chair, uint8_t tile);
  void AddOperate(uint8_t action, uint8_t tile, uint16_t operateChair, uint16_t provideChair);
  // The 466-byte SC_PLAYER_HU record; anything else is ignored.
  void AddHu(std::span<const uint8_t> record);
  // The SC_GAME_END record (at least 594 bytes); anything shorter is ignored.
  void SetGameEnd(std::span<const uint8_t> record);

  size_t GetTimelineCount() const { return m_Timeline.size(); }
  size_t GetSendCardCount() const { return m_SendCards.size(); }
  size_t GetOutCardCount() const { return m_OutCards.size(); }
  size_t GetOperateCount() const { return m_Operates.size(); }
  size_t GetHuCount() const { return m_HuRecords.size(); }
  bool GetTimelineItem(size_t position, tagTimelineItem& item) const;
  bool GetSendCard(size_t position, tagSendCardItem& item) const;
  bool GetOutCard(size_t position, tagOutCardItem& item) const;
  bool GetOperate(size_t position, tagOperateItem& item) const;
  bool GetHu(size_t position, tagHuRecord& item) const;
  void GetGameEnd(tagGameEndRecord& end) const { end = m_GameEnd; }

  void SetPath(const std::string& path) { m_Path = path; }
  const std::string& GetPath() const { return m_Path; }

  // Writes the record file; true when the file was written.
  bool Save(const std::string& path);
  // Reads the file at the path set. False, with the record unchanged, when
  // the file cannot be read or holds a chair, count, tile or index that does
  // not fit its place (each with its message).
  bool Load();

 private:
  template <typename T>
  static void Append(std::vector<T>& list, const T& item);
  void AddTimeline(uint32_t kind, size_t index);

  void WriteUsers(TiXmlElement* parent);
  void WriteGameEnd(TiXmlElement* root);
  void ReadHeader();
  void ReadUsers();
  void ReadTimeline();
  void ReadLists();
  void ReadGameEnd();
  // Every chair, tile, count and timeline index inside its range; the name
  // of the element of the first one that is not.
  const char* FindDataError() const;

  tagRecordHeader m_Header{};
  tagRecordUser m_Users[RECORD_SEATS]{};
  tagGameEndRecord m_GameEnd{};
  std::vector<tagTimelineItem> m_Timeline;
  std::vector<tagSendCardItem> m_SendCards;
  std::vector<tagOutCardItem> m_OutCards;
  std::vector<tagOperateItem> m_Operates;
  std::vector<tagHuRecord> m_HuRecords;
  std::string m_Path;
  CRecordXmlDocument m_Document;
};

// Splits text at "|", skipping empty pieces, each read as a decimal byte;
// false when there were more pieces than `target` holds (it is filled).
bool ParseByteList(std::string_view text, std::span<uint8_t> target);

}  // namespace morvane
