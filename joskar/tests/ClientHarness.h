// Joskar's dialog on the shared headless host, seated as chair 1 at a
// three-chair table through the frame with a link that records every request
// (tctest::TableHarness), and the records the tests send it.
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "joskar/app/GameClientDlg.h"
#include "platform/frame/testing/Program.h"
#include "platform/frame/testing/TableHarness.h"

namespace joskar::apptest {

using tctest::SentRequest;
using tctest::TableOptions;

constexpr WORD kMe = 1;

inline TableOptions Options(bool watching = false, WORD tableKind = 0, int screenWidth = 1920, int screenHeight = 1080) {
  TableOptions o{.screenWidth = screenWidth, .screenHeight = screenHeight, .meChair = kMe, .watching = watching};
  o.tableKind = tableKind;
  o.genders = {1, 2, 1};
  return o;
}

class ClientHarness : public tctest::TableHarness<CGameClientApp, CGameClientDlg> {
 public:
  explicit ClientHarness(bool watching = false, WORD tableKind = 0)
      : TableHarness(tctest::Program(), Options(watching, tableKind)) {}
  explicit ClientHarness(const TableOptions& options) : TableHarness(tctest::Program(), options) {}
  CGameClientView& View() { return dlg->m_GameClientView; }
  CCardControl& OwnHand() { return View().m_HandCards[kMeSeat]; }
  bool Message(WORD sub, const void* data, std::size_t size) {
    return dlg->OnGameCommand(sub, data, static_cast<WORD>(size));
  }
  template <class T>
  bool Message(WORD sub, const T& r) {
    return Message(sub, &r, sizeof(r));
  }
  bool Message(WORD sub, const std::vector<std::uint8_t>& bytes) { return Message(sub, bytes.data(), bytes.size()); }
  template <class T>
  bool SceneOf(BYTE status, const T& r, bool watching = false) {
    return dlg->OnGameScene(status, watching, &r, sizeof(r));
  }
  // Data requests of one sub-command sent since the last TakeRequests.
  std::vector<SentRequest> Sent(WORD sub) const {
    std::vector<SentRequest> v;
    for (const SentRequest& r : requests)
      if (r.kind == SentRequest::kData && r.sub == sub) v.push_back(r);
    return v;
  }
  // Lets `ms` of virtual time pass.
  void Run(std::uint64_t ms) { host.RunFor(ms); }
};

// Records.
inline std::vector<std::uint8_t> OutCard(WORD chair, WORD next, std::initializer_list<BYTE> cards,
                                         std::initializer_list<BYTE> concrete) {
  CMD_S_OutCardHead head{};
  head.cbCardCount = static_cast<BYTE>(cards.size());
  head.wNextChair = next;
  head.wOutCardChair = chair;
  std::copy(cards.begin(), cards.end(), head.cbCardData);
  std::vector<std::uint8_t> bytes(sizeof(head));
  std::memcpy(bytes.data(), &head, sizeof(head));
  bytes.insert(bytes.end(), concrete.begin(), concrete.end());
  return bytes;
}

inline CMD_S_PassCard Pass(BYTE newRound, WORD chair, WORD next) { return {newRound, chair, next}; }

// A play scene: chair 1 the banker with `own`, chairs 0 and 2 with 17 hidden
// cards, the fives wild, `current` to act and `table` on the table from `tableChair`.
inline tagStatusPlay PlayScene(std::initializer_list<BYTE> own, WORD current,
                               std::initializer_list<BYTE> table = {}, WORD tableChair = INVALID_CHAIR) {
  tagStatusPlay r{};
  r.wBankerChair = kMe;
  r.wTimes = 1;
  r.lBaseValue[0] = 10;
  r.cbBankerCall = 3;
  r.wTurnChair = tableChair;
  r.wCurrentChair = current;
  r.cbBackCard[0] = 0x25;
  r.cbBackCard[1] = 0x26;
  r.cbBackCard[2] = 0x2D;
  std::copy(own.begin(), own.end(), r.cbCardData[kMe]);
  r.cbCardCount[0] = r.cbCardCount[2] = 17;
  r.cbCardCount[kMe] = static_cast<BYTE>(own.size());
  r.cbTurnCardCount = static_cast<BYTE>(table.size());
  std::copy(table.begin(), table.end(), r.cbTurnCardData);
  r.cbWildCard = 0x05;
  return r;
}

}  // namespace joskar::apptest
