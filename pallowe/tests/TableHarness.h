// Pallowe's dialog on the headless host, seated at a four-chair table
// through the frame (hgetest::EngineTable): the player in chair 2, the
// bottom seat, so that a chair's view seat is its number. Helpers send the
// server's records and the engine window's mouse, and set up a table in the
// middle of a hand for the drawing tests and the frame benchmark.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "hge/testing/TableHarness.h"
#include "pallowe/app/GameClientDlg.h"
#include "platform/frame/testing/Program.h"

namespace pallowe::test {

using tctest::SentRequest;

inline constexpr WORD kMe = 2;

inline void PrepareProgram(host::HeadlessHost& host, const tctest::TempDir& scratch) {
  hgetest::PrepareProgram(host, scratch, tctest::Program(), g_HgeEngine);
}

class Table : public hgetest::EngineTable<CGameClientApp, CGameClientDlg> {
 public:
  Table() : EngineTable(tctest::Program(), g_HgeEngine) { Seat(false); }

  // Four users; the player in chair 2, or watching chair 2.
  void Seat(bool watching, std::vector<std::string> names = {"东家", "南家", "玩家", "北家"}) {
    tctest::TableOptions options;
    options.meChair = kMe;
    options.watching = watching;
    options.names = std::move(names);
    options.genders = {1, 2, 1, 2};
    EngineTable::Seat(4, options);
  }
  // One mouse message to the engine window and the frame that sees it.
  void Mouse(UINT message, float x, float y) {
    SendMouse(message, x, y);
    Frame();
  }
  void LeftClick(float x, float y) {
    Mouse(WM_MOUSEMOVE, x, y);
    Mouse(WM_LBUTTONDOWN, x, y);
    Mouse(WM_LBUTTONUP, x, y);
  }
  void RightClick(float x, float y) {
    Mouse(WM_MOUSEMOVE, x, y);
    Mouse(WM_RBUTTONDOWN, x, y);
    Mouse(WM_RBUTTONUP, x, y);
  }
};

inline Table& SharedTable() { return hgetest::SharedTable<Table>(); }
inline void DropSharedTable() { hgetest::DropSharedTable<Table>(); }

// ---- records ----

inline CMD_S_GameStart GameStart(WORD banker, WORD first, BYTE offer, std::initializer_list<BYTE> cards,
                                 std::int64_t multiplier = 2) {
  CMD_S_GameStart r{};
  r.lMultiplier = multiplier;
  r.wFirstUser = first;
  r.cbFirstOffer = offer;
  r.wBankerUser = banker;
  int i = 0;
  for (BYTE c : cards) r.cbCardData[i++] = c;
  return r;
}

inline CMD_S_Draw Draw(WORD chair, BYTE card, BYTE offer = 0, BYTE hold = 0) {
  CMD_S_Draw r{};
  r.cbCard = card;
  r.cbOffer = offer;
  r.wDrawUser = chair;
  r.cbHold = hold;
  return r;
}

inline CMD_S_Offer Offer(BYTE offer, BYTE card, BYTE hold = 0) {
  CMD_S_Offer r{};
  r.cbOffer = offer;
  r.cbCard = card;
  r.cbHold = hold;
  return r;
}

inline CMD_S_ActionResult Result(WORD actor, WORD provider, BYTE action, BYTE card, BYTE used = 0, BYTE upgrade = 0,
                                 WORD next = INVALID_CHAIR, BYTE nextOffer = 0) {
  return CMD_S_ActionResult{actor, provider, action, card, used, upgrade, next, nextOffer};
}

inline CMD_S_HandEnd HandEnd(std::initializer_list<std::uint32_t> kinds, std::initializer_list<std::int64_t> scores,
                             BYTE drawGame = 0) {
  CMD_S_HandEnd r{};
  int i = 0;
  for (std::uint32_t k : kinds) r.dwEndKind[i++] = k;
  i = 0;
  for (std::int64_t s : scores) r.lGameScore[i++] = s;
  r.cbDrawGame = drawGame;
  return r;
}

// A table in the middle of a hand at 1024 x 734: seven full columns, 24
// weaves of five, 60 discards, both panels, the marks and the result
// display over it.
inline void SetUpMidHand(Table& t) {
  t.Layout(CGameClientDlg::kWidth, CGameClientDlg::kHeight);
  CTableScene& s = g_TableScene;
  for (int c = 0; c < HAND_COLUMNS; ++c) {
    std::uint8_t cards[9];
    for (int i = 0; i < 9; ++i) cards[i] = static_cast<std::uint8_t>(i % 2 ? 0x13 : 0x21 + c);
    s.m_Columns[c].SetCards(cards, 9);
  }
  const std::uint8_t weave[5] = {0x15, 0x15, 0x05, 0x05, 0x05};
  for (CWeaveSlot& w : s.m_Weaves) {
    w.SetWeave(weave, 5);
    w.SetVisible(true);
  }
  s.m_Discards.Clear();
  for (int i = 0; i < 60; ++i) s.m_Discards.AddDiscard(static_cast<std::uint8_t>(1 + i % 10), i % 4, i % 4);
  s.SetStockCount(19);
  s.SetMultiplier(4);
  s.SetBankerViewChair(0);
  s.SetLastDiscard(1, 0x27);
  s.SetActionMark(3, ACTION_CHI);
  s.SetTurnFlags(true, false);
  FlowerCounts none = {};
  s.m_OperatePanel.ShowClaims(0x05, ACTION_PENG | ACTION_ZHAO | ACTION_HUA, none, none, false, false, false);
  tagResultRecord result{};
  for (int c = 0; c < 4; ++c) std::strcpy(result.szName[c], "player");
  result.dwEndKind[2] = 5;
  result.cbWinCard = 0x0A;
  s.m_Result.Reset();
  s.m_Result.SetEndResult(result);
  tagWinningHandRecord hand{};
  for (int g = 0; g < HU_GROUPS; ++g) {
    hand.Display.cbGroupSize[g] = 3;
    for (int i = 0; i < 3; ++i) hand.Display.cbCards[g][i] = static_cast<std::uint8_t>(1 + g);
  }
  s.m_Result.AddWinningHand(hand);
  s.m_Result.Show(true);
  t.dlg->SetGameTimer(kMe, IDI_TURN, 15);
}

}  // namespace pallowe::test
