// Morvane's dialog seated at a table of four with the player in chair 2 and
// every seat playing, for the tests and the client fuzz target. The program
// folder is TC_PROGRAM_DIR of the target (PROGRAM morvane).
#pragma once

#include <string>

#include "morvane/app/GameClientDlg.h"
#include "platform/frame/testing/TableHarness.h"

namespace morvane::test {

using tctest::Data;
using tctest::SentRequest;

inline constexpr WORD kMe = 2;

inline tctest::ClientFolders Folders() { return {"morvane", TC_PROGRAM_DIR, ""}; }

struct HarnessOptions {
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool watching = false;
  WORD tableKind = 0;
  BYTE autoReady = 0;
};

inline tctest::TableOptions FourSeats(const HarnessOptions& o) {
  tctest::TableOptions t;
  t.screenWidth = o.screenWidth;
  t.screenHeight = o.screenHeight;
  t.meChair = kMe;
  t.watching = o.watching;
  t.tableKind = o.tableKind;
  t.autoReady = o.autoReady;
  t.names = {"东家", "南家", "玩家", "北家"};
  t.genders = {1, 2, 1, 2};
  return t;
}

class Harness : public tctest::TableHarness<CGameClientApp, CGameClientDlg> {
 public:
  explicit Harness(const HarnessOptions& options = {}) : TableHarness(Folders(), FourSeats(options)) {
    for (WORD chair = 0; chair < 4; ++chair) dlg->OnLinkUserStatus(chair, US_PLAYING);
    host.Pump();
  }
  template <class T>
  bool Msg(WORD sub, const T& r) {
    return dlg->OnGameCommand(sub, &r, sizeof(r));
  }
  template <class T>
  bool Scene(BYTE status, const T& r) {
    return dlg->OnGameScene(status, dlg->IsLookonMode(), &r, sizeof(r));
  }
  CGameClientView& View() { return dlg->m_GameClientView; }
  std::string Chat() const {
    std::string all;
    for (const auto& run : dlg->GetChatLines()) all += run.text;
    return all;
  }
};

}  // namespace morvane::test
