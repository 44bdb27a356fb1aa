// Tessik's dialog on the headless host, seated at a three-chair table
// through the frame (hgetest::EngineTable), and a table in the middle of a
// hand for the drawing tests and the frame benchmark.
#pragma once

#include <memory>
#include <string>

#include "hge/testing/TableHarness.h"
#include "platform/frame/testing/Program.h"
#include "tessik/app/GameClientDlg.h"

namespace tessik::test {

using tctest::SentRequest;

inline void PrepareProgram(host::HeadlessHost& host, const tctest::TempDir& scratch) {
  hgetest::PrepareProgram(host, scratch, tctest::Program(), g_HgeEngine);
}

class Table : public hgetest::EngineTable<CGameClientApp, CGameClientDlg> {
 public:
  Table() : EngineTable(tctest::Program(), g_HgeEngine) { Seat(3); }

  // Seats `count` users in chairs 0 up; the player sits in chair 1.
  void Seat(int count, bool watching = false) {
    tctest::TableOptions options;
    options.watching = watching;
    EngineTable::Seat(count, options);
  }
};

// A table in the middle of a hand at 1440 x 900: 21 own cards, both side
// hands face up, 21 laid groups of four, three full out-card rows, the
// stock, the seats, the operation panel and three choice panels.
inline void SetUpMidHand(Table& t) {
  t.Layout(1440, 900);
  CTableScene& s = g_TableScene;
  std::uint8_t hand[21];
  for (int i = 0; i < 21; ++i) hand[i] = static_cast<std::uint8_t>((i % 2 ? 0x10 : 0) | (1 + i % 10));
  s.m_HandCard.SetHandCards(hand, 21);
  s.m_HandCard.SetActive(true);
  s.m_HandCard.SetShow(true);
  s.m_SideHand[0].SetCardData(hand, 20);
  s.m_SideHand[1].SetCardData(hand, 20);
  std::uint8_t row[16];
  for (int i = 0; i < 16; ++i) row[i] = static_cast<std::uint8_t>(1 + i % 10);
  for (COutCardQueue& r : s.m_OutCards) r.SetCards(row, 16);
  for (CWeaveCardControl& w : s.m_Weaves) w.SetWeave(tagCardWeave{WEAVE_FOUR, 4, 0x13, {0x13, 0x13, 0x13, 0x13}});
  s.SetStockCount(19);
  s.m_StockPile.SetCardCount(19);
  s.SetBaseScore(500);
  s.SetRoundCount(3);
  s.SetHuPoints(0xFFFF, 12);
  s.SetCurrentCard(0, 0x17);
  s.SetUserAction(1, ACTION_CHI);
  s.m_OperatePanel.SetActions(0x07, 0x4A);
  s.m_OperatePanel.Show(1);
  tagChiOption options[6] = {};
  for (tagChiOption& o : options) {
    o.cbChiKind = 0x10;
    o.cbCardData[0][0] = 0x03;
    o.cbCardData[0][1] = 0x04;
    o.cbCardData[0][2] = 0x05;
  }
  for (CChoicePanel& panel : s.m_ChoicePanel) {
    panel.SetChoices(options, 6);
    panel.Show(true);
  }
  t.dlg->SetGameTimer(t.dlg->GetMeChairID(), IDI_OUT_CARD, 15);
}

inline Table& SharedTable() { return hgetest::SharedTable<Table>(); }
inline void DropSharedTable() { hgetest::DropSharedTable<Table>(); }

}  // namespace tessik::test
