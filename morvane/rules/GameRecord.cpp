/*
 * Holds one recorded hand in memory and moves it to and from an XML file. Draws, discards,
 * operations and wins each have a list of their own, and the timeline keeps their common order as
 * pairs of kind and index into those lists. Save writes everything under one-letter names and Load
 * reads it back by the same names, so the writing and reading halves must change together. Load
 * puts the old content back when the values do not fit. Both work through the shared m_Document.
 */
#include "morvane/rules/GameRecord.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "mahjong/rules/TileRules.h"
#include "win/textcodec.h"

namespace morvane {

namespace {

// Text of a fixed field: up to its first zero, at most maxBytes, cut on a
// GBK character boundary.
std::string_view FieldText(const char* field, size_t size, size_t maxBytes) {
  // strnlen stops at the field's size, so a field filled to the last byte without a zero is still
  // read within bounds.
  const std::string_view text(field, strnlen(field, size));
  return text.substr(0, textcodec::GbkCutLength(text, maxBytes));
}

// Keeps one byte for the ending zero and clears the rest of the field, so no bytes of a longer
// earlier text remain. The size must be at least 1, and text must not point into field, since the
// clearing comes before the copy.
void CopyText(std::string_view text, char* field, size_t size) {
  const std::string_view cut = text.substr(0, textcodec::GbkCutLength(text, size - 1));
  std::memset(field, 0, size);
  std::memcpy(field, cut.data(), cut.size());
}

// Every byte is written, zeros too: 17, 0, 5 becomes "17|0|5", which lets ParseByteList put each
// value back in its old slot.
std::string JoinBytes(const uint8_t* bytes, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i) text += '|';
    text += std::to_string(bytes[i]);
  }
  return text;
}

bool IsChair(uint16_t chair) { return chair < RECORD_SEATS; }
// 0 stands for no tile and passes; other values must be valid among the suit tiles.
bool IsTileOrNone(uint8_t tile) { return tile == 0 || mahjong::IsValidTile(tile, mahjong::SUIT_INDEX); }
template <size_t N>
bool AllTilesOrNone(const uint8_t (&tiles)[N]) {
  return std::all_of(tiles, tiles + N, IsTileOrNone);
}

// Next item of a list: the next sibling element.
TiXmlElement* Next(TiXmlElement* item) { return item->NextSiblingElement(); }

}  // namespace

// Fills target from the front and leaves the slots after the last number as they were. Empty
// pieces take no slot, so "17||5" gives 17 and 5. On too many numbers it returns false with target
// already full: "1|2|3|4" into three slots stores 1, 2, 3.
bool ParseByteList(std::string_view text, std::span<uint8_t> target) {
  size_t filled = 0;
  while (!text.empty()) {
    const size_t bar = text.find('|');
    const std::string piece(text.substr(0, bar));
    // Without a further bar the rest becomes empty, which ends the loop after this piece.
    text = bar == std::string_view::npos ? std::string_view{} : text.substr(bar + 1);
    if (piece.empty()) continue;
    if (filled == target.size()) return false;
    // Text that is no number gives 0, and larger numbers keep their low byte: 300 is stored as 44.
    target[filled++] = static_cast<uint8_t>(std::strtoll(piece.c_str(), nullptr, 10));
  }
  return true;
}

CGameRecord::CGameRecord() = default;

// Clears the recorded data but not the path. Load depends on this, because its readers append to
// the lists and leave fields without an entry in the file untouched.
void CGameRecord::Reset() {
  m_Header = {};
  std::memset(m_Users, 0, sizeof m_Users);
  m_GameEnd = {};
  m_Timeline.clear();
  m_SendCards.clear();
  m_OutCards.clear();
  m_Operates.clear();
  m_HuRecords.clear();
}

// A null user or a seat out of range is ignored. The struct is copied whole, then the name is
// written again so that it ends in a zero and is not cut inside a GBK character. user must not be
// the slot itself, as the name is cleared before it is copied.
void CGameRecord::SetUser(int viewSeat, const tagRecordUser* user) {
  if (!user || viewSeat < 0 || viewSeat >= RECORD_SEATS) return;
  tagRecordUser& slot = m_Users[viewSeat];
  slot = *user;
  CopyText(FieldText(user->szName, sizeof user->szName, RECORD_NAME_LEN - 1), slot.szName, sizeof slot.szName);
}

// The pointer leads into the record itself, so a later SetUser, Reset or Load changes what it
// shows.
const tagRecordUser* CGameRecord::GetUser(int viewSeat) const {
  return viewSeat >= 0 && viewSeat < RECORD_SEATS ? &m_Users[viewSeat] : nullptr;
}

template <typename T>
void CGameRecord::Append(std::vector<T>& list, const T& item) {
  // Grows a full list by an eighth of its size, but by at least 4 and at most 1024 items: an empty
  // list gets room for 4, one of 80 grows by 10, one of 10000 by 1024. The reserve may move the
  // items, so item must not refer into the same list.
  if (list.size() == list.capacity())
    list.reserve(list.size() + std::max<size_t>(4, std::min<size_t>(1024, list.size() / 8)));
  list.push_back(item);
}

// The index is a position in the list that belongs to kind. Callers append the item first and pass
// size() - 1, so the third discard is entered with index 2.
void CGameRecord::AddTimeline(uint32_t kind, size_t index) {
  Append(m_Timeline, tagTimelineItem{kind, static_cast<uint32_t>(index)});
}

void CGameRecord::AddSendCard(uint8_t wallEnd, uint8_t actionMask, uint8_t tile, uint16_t chair) {
  // The braces follow the field order of the struct, not that of the parameters; most of these are
  // small integers, so a swap would compile unnoticed.
  Append(m_SendCards, tagSendCardItem{tile, actionMask, chair, wallEnd});
  AddTimeline(TIMELINE_SEND_CARD, m_SendCards.size() - 1);
}

void CGameRecord::AddOutCard(uint16_t chair, uint8_t tile) {
  Append(m_OutCards, tagOutCardItem{chair, tile});
  AddTimeline(TIMELINE_OUT_CARD, m_OutCards.size() - 1);
}

void CGameRecord::AddOperate(uint8_t action, uint8_t tile, uint16_t operateChair, uint16_t provideChair) {
  Append(m_Operates, tagOperateItem{operateChair, provideChair, action, tile});
  AddTimeline(TIMELINE_OPERATE, m_Operates.size() - 1);
}

void CGameRecord::AddHu(std::span<const uint8_t> record) {
  // A win must have exactly the size of tagHuRecord, and any other size is dropped without a
  // timeline entry. The memcpy below allows bytes at any alignment.
  if (record.size() != sizeof(tagHuRecord)) return;
  tagHuRecord hu;
  std::memcpy(&hu, record.data(), sizeof hu);
  Append(m_HuRecords, hu);
  AddTimeline(TIMELINE_HU, m_HuRecords.size() - 1);
}

void CGameRecord::SetGameEnd(std::span<const uint8_t> record) {
  // Unlike a win, a longer record is accepted here and its front part taken; a shorter one is
  // ignored.
  if (record.size() < sizeof(tagGameEndRecord)) return;
  std::memcpy(&m_GameEnd, record.data(), sizeof m_GameEnd);
  // There is one game end and no list for it, so its index is 0, the value FindDataError asks for.
  AddTimeline(TIMELINE_GAME_END, 0);
}

namespace {
template <typename T>
bool GetAt(const std::vector<T>& list, size_t position, T& item) {
  // On a position past the end item keeps its old value, so callers must look at the result.
  if (position >= list.size()) return false;
  item = list[position];
  return true;
}
}  // namespace

bool CGameRecord::GetTimelineItem(size_t position, tagTimelineItem& item) const { return GetAt(m_Timeline, position, item); }
bool CGameRecord::GetSendCard(size_t position, tagSendCardItem& item) const { return GetAt(m_SendCards, position, item); }
bool CGameRecord::GetOutCard(size_t position, tagOutCardItem& item) const { return GetAt(m_OutCards, position, item); }
bool CGameRecord::GetOperate(size_t position, tagOperateItem& item) const { return GetAt(m_Operates, position, item); }
bool CGameRecord::GetHu(size_t position, tagHuRecord& item) const { return GetAt(m_HuRecords, position, item); }

// ---- Writing ----

bool CGameRecord::Save(const std::string& path) {
  CRecordXmlDocument& doc = m_Document;
  doc.NewDocument(path);
  TiXmlElement* root = doc.AddRoot("root");

  TiXmlElement* header = doc.AddElement(root, "a");
  // The unsigned value goes out as a signed number and ReadHeader casts it back, so values above
  // INT32_MAX survive the round trip.
  doc.SetInt(header, "a", static_cast<int32_t>(m_Header.dwGameType));
  doc.SetInt(header, "f", m_Header.wExchangeCode);
  doc.SetInt(header, "c", m_Header.wBankerUser);
  doc.SetInt64(header, "b", m_Header.lBaseScore);
  doc.SetByte(header, "d", m_Header.cbDieA);
  doc.SetByte(header, "e", m_Header.cbDieB);

  WriteUsers(doc.AddElement(root, "b"));

  TiXmlElement* timeline = doc.AddElement(root, "c");
  // Each list element has its length in attribute "a" and its items in child elements also named
  // "a". The readers use this count as an upper limit, so it has to match what the loop writes.
  doc.SetInt(timeline, "a", static_cast<int32_t>(m_Timeline.size()));
  for (const tagTimelineItem& item : m_Timeline) {
    TiXmlElement* e = doc.AddElement(timeline, "a");
    doc.SetInt(e, "a", static_cast<int32_t>(item.dwKind));
    doc.SetInt(e, "b", static_cast<int32_t>(item.dwIndex));
  }

  TiXmlElement* sends = doc.AddElement(root, "e");
  doc.SetInt(sends, "a", static_cast<int32_t>(m_SendCards.size()));
  for (const tagSendCardItem& item : m_SendCards) {
    TiXmlElement* e = doc.AddElement(sends, "a");
    doc.SetByte(e, "a", item.cbWallEnd);
    doc.SetByte(e, "b", item.cbActionMask);
    doc.SetByte(e, "c", item.cbTile);
    doc.SetInt(e, "d", item.wCurrentUser);
  }

  TiXmlElement* outs = doc.AddElement(root, "d");
  doc.SetInt(outs, "a", static_cast<int32_t>(m_OutCards.size()));
  for (const tagOutCardItem& item : m_OutCards) {
    TiXmlElement* e = doc.AddElement(outs, "a");
    doc.SetByte(e, "a", item.cbTile);
    doc.SetInt(e, "b", item.wOutUser);
  }

  TiXmlElement* operates = doc.AddElement(root, "f");
  doc.SetInt(operates, "a", static_cast<int32_t>(m_Operates.size()));
  for (const tagOperateItem& item : m_Operates) {
    TiXmlElement* e = doc.AddElement(operates, "a");
    doc.SetByte(e, "a", item.cbTile);
    doc.SetByte(e, "b", item.cbAction);
    doc.SetInt(e, "c", item.wOperateUser);
    doc.SetInt(e, "d", item.wProvideUser);
  }

  TiXmlElement* hus = doc.AddElement(root, "g");
  doc.SetInt(hus, "a", static_cast<int32_t>(m_HuRecords.size()));
  // One letter for each chair: chair 2 has its winner flag in "f", its code in "r", its text in
  // "n" and its score in "j". ReadLists holds the same tables, and both must stay equal.
  static const char* const kWinner[] = {"d", "e", "f", "g"};
  static const char* const kCode[] = {"p", "q", "r", "s"};
  static const char* const kText[] = {"l", "m", "n", "o"};
  static const char* const kScore[] = {"h", "i", "j", "k"};
  for (const tagHuRecord& item : m_HuRecords) {
    TiXmlElement* e = doc.AddElement(hus, "a");
    doc.SetByte(e, "c", item.cbRobFill);
    for (int c = 0; c < 4; ++c) doc.SetByte(e, kWinner[c], item.cbWinner[c]);
    for (int c = 0; c < 4; ++c) doc.SetInt(e, kCode[c], item.wHuCode[c]);
    // The stored text may lack its ending zero, so FieldText bounds it before it goes to the
    // document.
    for (int c = 0; c < 4; ++c) doc.SetString(e, kText[c], FieldText(item.szHuText[c], RECORD_TEXT_LEN, RECORD_TEXT_LEN - 1));
    for (int c = 0; c < 4; ++c) doc.SetInt64(e, kScore[c], item.lScoreChange[c]);
    doc.SetByte(e, "b", item.cbHuTile);
    doc.SetInt(e, "a", item.wShowUser);
    doc.SetInt(e, "t", item.wProvideUser);
  }

  WriteGameEnd(root);

  // The result is taken before Clear, which empties the document whether or not the file was
  // written.
  const bool saved = doc.SaveFile();
  doc.Clear();
  return saved;
}

void CGameRecord::WriteUsers(TiXmlElement* users) {
  CRecordXmlDocument& doc = m_Document;
  // All seats are written, unused ones too, because ReadUsers finds a seat by its place in the
  // list.
  doc.SetInt(users, "a", RECORD_SEATS);
  for (const tagRecordUser& user : m_Users) {
    TiXmlElement* e = doc.AddElement(users, "a");
    doc.SetInt(e, "b", static_cast<int32_t>(user.dwLevel));
    doc.SetInt(e, "c", user.wFaceID);
    doc.SetInt64(e, "e", user.lValue);
    doc.SetInt(e, "d", user.wChairID);
    doc.SetString(e, "a", FieldText(user.szName, RECORD_NAME_LEN, RECORD_NAME_LEN - 1));
  }
}

void CGameRecord::WriteGameEnd(TiXmlElement* root) {
  CRecordXmlDocument& doc = m_Document;
  TiXmlElement* end = doc.AddElement(root, "h");
  doc.SetInt(end, "a", RECORD_SEATS);
  doc.SetByte(end, "b", m_GameEnd.cbHeaderKind);
  doc.SetByte(end, "c", m_GameEnd.cbFlag);
  doc.SetInt64(end, "d", m_GameEnd.lUnused);
  for (int c = 0; c < RECORD_SEATS; ++c) {
    TiXmlElement* e = doc.AddElement(end, "a");
    doc.SetByte(e, "a", m_GameEnd.cbHandCount[c]);
    // The whole hand array is written and not just the counted tiles, so the count in "a" stays
    // the only sign of where the hand ends.
    doc.SetString(e, "b", JoinBytes(m_GameEnd.cbHand[c], RECORD_HAND));
    doc.SetString(e, "c", JoinBytes(m_GameEnd.cbDealt[c], RECORD_HAND));
    doc.SetString(e, "d", JoinBytes(m_GameEnd.cbExchanged[c], 3));
    doc.SetInt64(e, "e", m_GameEnd.lScore[c]);
    doc.SetString(e, "f", FieldText(m_GameEnd.szText[c], RECORD_TEXT_LEN, RECORD_TEXT_LEN - 1));
    doc.SetInt(e, "g", m_GameEnd.wUnusedB[c]);
    doc.SetInt(e, "h", m_GameEnd.wUnusedA[c]);
    doc.SetInt(e, "i", m_GameEnd.wStatus[c]);
  }
}

// ---- Reading ----

bool CGameRecord::Load() {
  // If the file cannot be loaded, nothing in the record has been touched yet.
  if (!m_Document.LoadFile(m_Path)) return false;
  // What the record held, in case the file's content does not fit.
  const auto kept = std::make_tuple(m_Header, m_GameEnd, m_Timeline, m_SendCards, m_OutCards, m_Operates, m_HuRecords);
  // The users are a plain array, which cannot be assigned through std::tie, so they are saved and
  // put back with memcpy.
  tagRecordUser keptUsers[RECORD_SEATS];
  std::memcpy(keptUsers, m_Users, sizeof m_Users);

  Reset();
  ReadHeader();
  ReadUsers();
  ReadTimeline();
  ReadLists();
  ReadGameEnd();

  // The check runs after all readers because timeline entries point into lists that are read
  // later. The message is built before the old values return.
  if (const char* element = FindDataError()) {
    m_Document.Report(NodeMessage(element));
    std::tie(m_Header, m_GameEnd, m_Timeline, m_SendCards, m_OutCards, m_Operates, m_HuRecords) = kept;
    std::memcpy(m_Users, keptUsers, sizeof m_Users);
    return false;
  }
  return true;
}

void CGameRecord::ReadHeader() {
  const TiXmlElement* header = m_Document.FindElement("a");
  if (!header) return;
  m_Header.dwGameType = static_cast<uint32_t>(m_Document.GetInt(header, "a"));
  m_Header.wExchangeCode = static_cast<uint16_t>(m_Document.GetInt(header, "f"));
  // Numbers are narrowed to the field's width here and their range is judged later: -1 becomes
  // 65535, which IsChair then refuses.
  m_Header.wBankerUser = static_cast<uint16_t>(m_Document.GetInt(header, "c"));
  m_Header.lBaseScore = m_Document.GetInt64(header, "b");
  m_Header.cbDieA = m_Document.GetByte(header, "d");
  m_Header.cbDieB = m_Document.GetByte(header, "e");
}

void CGameRecord::ReadUsers() {
  TiXmlElement* users = m_Document.FindChild("b");
  if (!users) return;
  const int32_t count = m_Document.GetInt(users, "a");
  if (count <= 0) return;
  TiXmlElement* item = m_Document.FindChildOf(users, "a");
  // Stops at whichever comes first: the last element, the stated count or the last seat. A count
  // of 2 leaves the other seats zeroed by Reset.
  for (int slot = 0; item && slot < count && slot < RECORD_SEATS; ++slot, item = Next(item)) {
    tagRecordUser& user = m_Users[slot];
    user.wFaceID = static_cast<uint16_t>(m_Document.GetInt(item, "c"));
    CopyText(m_Document.GetString(item, "a"), user.szName, sizeof user.szName);
    user.dwLevel = static_cast<uint32_t>(m_Document.GetInt(item, "b"));
    user.wChairID = static_cast<uint16_t>(m_Document.GetInt(item, "d"));
  }
}

void CGameRecord::ReadTimeline() {
  TiXmlElement* timeline = m_Document.FindChild("c");
  if (!timeline) return;
  const int32_t count = m_Document.GetInt(timeline, "a");
  if (count <= 0) return;
  TiXmlElement* item = m_Document.FindChildOf(timeline, "a");
  // A count larger than the file's real number of items does no harm, as the loop ends with the
  // last element; nothing is reserved from the count.
  for (int32_t i = 0; item && i < count; ++i, item = Next(item))
    Append(m_Timeline, tagTimelineItem{static_cast<uint32_t>(m_Document.GetInt(item, "a")),
                                       static_cast<uint32_t>(m_Document.GetInt(item, "b"))});
}

void CGameRecord::ReadLists() {
  CRecordXmlDocument& doc = m_Document;
  // Each list: its element, its count, then the items from the first "a".
  const auto forEach = [&doc](const char* name, const auto& read) {
    TiXmlElement* list = doc.FindChild(name);
    if (!list) return;
    const int32_t count = doc.GetInt(list, "a");
    if (count <= 0) return;
    TiXmlElement* item = doc.FindChildOf(list, "a");
    for (int32_t i = 0; item && i < count; ++i, item = Next(item)) read(item);
  };
  // A missing list or a count of 0 or less leaves its vector empty. The order of these four calls
  // is free, since the lists are compared with the timeline only afterwards.
  forEach("e", [&](TiXmlElement* e) {
    // The braces follow the struct and the letters follow the file, so "c", the tile, comes first
    // and "a", the wall end, last.
    Append(m_SendCards, tagSendCardItem{doc.GetByte(e, "c"), doc.GetByte(e, "b"),
                                        static_cast<uint16_t>(doc.GetInt(e, "d")), doc.GetByte(e, "a")});
  });
  forEach("d", [&](TiXmlElement* e) {
    Append(m_OutCards, tagOutCardItem{static_cast<uint16_t>(doc.GetInt(e, "b")), doc.GetByte(e, "a")});
  });
  forEach("f", [&](TiXmlElement* e) {
    Append(m_Operates, tagOperateItem{static_cast<uint16_t>(doc.GetInt(e, "c")), static_cast<uint16_t>(doc.GetInt(e, "d")),
                                      doc.GetByte(e, "b"), doc.GetByte(e, "a")});
  });
  forEach("g", [&](TiXmlElement* e) {
    static const char* const kWinner[] = {"d", "e", "f", "g"};
    static const char* const kCode[] = {"p", "q", "r", "s"};
    static const char* const kText[] = {"l", "m", "n", "o"};
    static const char* const kScore[] = {"h", "i", "j", "k"};
    // Starts from zeros, so bytes not set below hold no leftover memory.
    tagHuRecord hu{};
    hu.cbRobFill = doc.GetBool(e, "c");
    for (int c = 0; c < 4; ++c) {
      hu.cbWinner[c] = doc.GetBool(e, kWinner[c]);
      hu.wHuCode[c] = static_cast<uint16_t>(doc.GetInt(e, kCode[c]));
      CopyText(doc.GetString(e, kText[c]), hu.szHuText[c], RECORD_TEXT_LEN);
      hu.lScoreChange[c] = doc.GetInt64(e, kScore[c]);
    }
    hu.cbHuTile = doc.GetByte(e, "b");
    hu.wShowUser = static_cast<uint16_t>(doc.GetInt(e, "a"));
    hu.wProvideUser = static_cast<uint16_t>(doc.GetInt(e, "t"));
    Append(m_HuRecords, hu);
  });
}

void CGameRecord::ReadGameEnd() {
  CRecordXmlDocument& doc = m_Document;
  TiXmlElement* end = doc.FindChild("h");
  if (!end) return;
  const int32_t count = doc.GetInt(end, "a");
  // These three values belong to the whole game end and are read even when the chair count is 0.
  m_GameEnd.cbHeaderKind = doc.GetBool(end, "b");
  m_GameEnd.cbFlag = doc.GetBool(end, "c");
  m_GameEnd.lUnused = doc.GetInt64(end, "d");
  if (count <= 0) return;
  TiXmlElement* item = doc.FindChildOf(end, "a");
  for (int c = 0; item && c < count && c < RECORD_SEATS; ++c, item = Next(item)) {
    m_GameEnd.cbHandCount[c] = doc.GetByte(item, "a");
    // The result is not used: surplus numbers are dropped and missing ones stay 0 from Reset.
    ParseByteList(doc.GetString(item, "b"), m_GameEnd.cbHand[c]);
    ParseByteList(doc.GetString(item, "c"), m_GameEnd.cbDealt[c]);
    ParseByteList(doc.GetString(item, "d"), m_GameEnd.cbExchanged[c]);
    m_GameEnd.lScore[c] = doc.GetInt64(item, "e");
    CopyText(doc.GetString(item, "f"), m_GameEnd.szText[c], RECORD_TEXT_LEN);
    m_GameEnd.wUnusedB[c] = static_cast<uint16_t>(doc.GetInt(item, "g"));
    m_GameEnd.wUnusedA[c] = static_cast<uint16_t>(doc.GetInt(item, "h"));
    m_GameEnd.wStatus[c] = static_cast<uint16_t>(doc.GetInt(item, "i"));
  }
}

// Returns the name of the first element whose values do not fit, or null when all do; Load turns
// the name into the message. It guards the chairs, tiles and indexes that users of the record look
// things up with.
const char* CGameRecord::FindDataError() const {
  if (!IsChair(m_Header.wBankerUser)) return "a";
  for (const tagRecordUser& user : m_Users)
    if (!IsChair(user.wChairID)) return "b";
  for (const tagTimelineItem& item : m_Timeline) {
    const size_t index = item.dwIndex;
    // A kind outside the switch leaves this false, so unknown timeline entries are refused. With
    // three draws in the list, index 2 fits and index 3 gives "c".
    bool fits = false;
    switch (item.dwKind) {
      case TIMELINE_SEND_CARD: fits = index < m_SendCards.size(); break;
      case TIMELINE_OUT_CARD: fits = index < m_OutCards.size(); break;
      case TIMELINE_OPERATE: fits = index < m_Operates.size(); break;
      case TIMELINE_HU: fits = index < m_HuRecords.size(); break;
      case TIMELINE_GAME_END: fits = index == 0; break;
    }
    if (!fits) return "c";
  }
  for (const tagSendCardItem& item : m_SendCards)
    if (!IsChair(item.wCurrentUser) || !IsTileOrNone(item.cbTile)) return "e";
  for (const tagOutCardItem& item : m_OutCards)
    if (!IsChair(item.wOutUser) || !IsTileOrNone(item.cbTile)) return "d";
  for (const tagOperateItem& item : m_Operates)
    if (!IsChair(item.wOperateUser) || !IsChair(item.wProvideUser) || !IsTileOrNone(item.cbTile)) return "f";
  for (const tagHuRecord& item : m_HuRecords)
    if (!IsChair(item.wShowUser) || !IsChair(item.wProvideUser) || !IsTileOrNone(item.cbHuTile)) return "g";
  // The hand count is used as a length in cbHand, so it may not exceed the array. All slots are
  // checked, also those past the count.
  for (int c = 0; c < RECORD_SEATS; ++c)
    if (m_GameEnd.cbHandCount[c] > RECORD_HAND || !AllTilesOrNone(m_GameEnd.cbHand[c]) ||
        !AllTilesOrNone(m_GameEnd.cbDealt[c]) || !AllTilesOrNone(m_GameEnd.cbExchanged[c]))
      return "h";
  return nullptr;
}

}  // namespace morvane
