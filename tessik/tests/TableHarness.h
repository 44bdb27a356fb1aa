// Tessik's dialog on the headless host, seated at a three-chair table
// through the frame, with a link that records every request. The engine is
// one per program, so a test program seats one table for all its tests
// (SharedTable) and takes it down before exit (DropSharedTable). Frames run
// when a test asks for one; the rendered surface is the engine's back buffer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "platform/frame/testing/TableHarness.h"
#include "platform/frame/testing/TempDir.h"
#include "platform/hgecore/testing.h"
#include "platform/host/HeadlessHost.h"
#include "tessik/app/GameClientDlg.h"
#include "win/winbase.h"

#ifndef TESSIK_APP_DIR
#error "TESSIK_APP_DIR names the folder of the built program"
#endif

namespace tessik::test {

using tctest::SentRequest;

// The program's surroundings on a headless host: sound to the capture sink,
// a 1920 x 1080 screen, the built program's folder and pack, and a profile
// in `scratch`.
inline void PrepareProgram(host::HeadlessHost& host, const tctest::TempDir& scratch) {
  audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
  wnd::SetHost(&host);
  host.SetScreen(1920, 1080);
  host.SetWorkArea(RECT{0, 0, 1920, 1040});
  SetProgramFolder(TESSIK_APP_DIR);
  SetResourceRoot(std::string(TESSIK_APP_DIR) + "/res");
  g_HgeEngine.SetProgramName("tessik");
  wnd::SetProfilePath(scratch.File("tessik.ini"));
}

class Table {
 public:
  Table() {
    PrepareProgram(host, m_dir);
    profile = m_dir.File("tessik.ini");

    app = std::make_unique<CGameClientApp>();
    dlg = tctest::OpenGameDialog<CGameClientDlg>(*app, &requests);
    Seat(3);
  }
  ~Table() {
    tctest::CloseGameDialog(app, dlg, host);
    wnd::SetHost(nullptr);
  }

  // Seats `count` users in chairs 0 up; the player sits in chair 1.
  void Seat(int count, bool watching = false) {
    tableframe::TableSetup setup;
    setup.attribute.wChairCount = 3;
    setup.meChair = 1;
    setup.watching = watching;
    const char* names[3] = {"东家", "玩家", "西家"};
    for (WORD chair = 0; chair < count; ++chair) {
      tableframe::ScriptUser user;
      user.chair = chair;
      user.name = names[chair];
      user.gender = chair == 1 ? 2 : 1;
      user.face = static_cast<WORD>(chair * 5);
      setup.users.push_back(tableframe::MakeUserData(user));
    }
    dlg->OnLinkTable(setup);
    host.Pump();
  }
  // Lays the table out for a view of the given size and runs one frame.
  void Frame() { SendMessage(dlg->m_GameClientView.GetSafeHwnd(), hge::WM_RUN_HGE_FRAME, 0, 0); }
  void Layout(int width, int height) {
    dlg->m_GameClientView.MoveWindow(0, 0, width, height, TRUE);
    host.Pump();
  }
  std::uint32_t Pixel(int x, int y) const { return hgecore::BackBuffer()->At(x, y) & 0xFFFFFF; }
  template <class T>
  bool Message(WORD sub, const T& record) {
    return dlg->OnGameCommand(sub, &record, sizeof record);
  }
  std::vector<SentRequest> TakeRequests() {
    std::vector<SentRequest> out;
    out.swap(requests);
    return out;
  }

  host::HeadlessHost host;
  std::unique_ptr<CGameClientApp> app;
  CGameClientDlg* dlg = nullptr;
  std::vector<SentRequest> requests;
  std::string profile;

 private:
  tctest::TempDir m_dir{"tessik"};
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

inline std::unique_ptr<Table>& SharedTableSlot() {
  static std::unique_ptr<Table> table;
  return table;
}
inline Table& SharedTable() {
  if (!SharedTableSlot()) SharedTableSlot() = std::make_unique<Table>();
  return *SharedTableSlot();
}
// Takes the table down before the program's static objects go.
inline void DropSharedTable() { SharedTableSlot().reset(); }

}  // namespace tessik::test
