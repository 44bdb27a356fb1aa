// Sotterby's dialog on the shared headless host, seated as chair 0 (or
// watching) at a two-chair table through the frame with a link that records
// every request (tctest::TableHarness).
#pragma once

#include <vector>

#include "platform/frame/testing/Program.h"
#include "platform/frame/testing/TableHarness.h"
#include "sotterby/app/GameClientDlg.h"

namespace sotterby::apptest {

using tctest::SentRequest;
using tctest::TableOptions;

constexpr WORD kMe = 0;
constexpr WORD kOther = 1;

class ClientHarness : public tctest::TableHarness<CGameClientApp, CGameClientDlg> {
 public:
  explicit ClientHarness(bool watching = false, int screenWidth = 1920)
      : TableHarness(tctest::Program(), TableOptions{.screenWidth = screenWidth, .screenHeight = 1080, .meChair = kMe,
                                                     .watching = watching, .names = {"玩家", "对手"}}) {}
  explicit ClientHarness(const TableOptions& options) : TableHarness(tctest::Program(), options) {}
  CGameClientView& View() { return dlg->m_GameClientView; }
  bool Message(WORD sub, const void* data, WORD size) { return dlg->OnGameCommand(sub, data, size); }
  template <class T>
  bool Message(WORD sub, const T& r) {
    return Message(sub, &r, sizeof(r));
  }
  // Requests of one sub-command sent since the last TakeRequests.
  std::vector<SentRequest> Sent(WORD sub) {
    std::vector<SentRequest> v;
    for (const SentRequest& r : requests)
      if (r.kind == SentRequest::kData && r.sub == sub) v.push_back(r);
    return v;
  }
  // Ticks until the table rests (at most `ms` of virtual time).
  void RunUntilRest(int ms = 30000) {
    for (int t = 0; t < ms && (dlg->m_BallTable.m_bMoving || dlg->m_cbGameState == kStateRunning); t += 100)
      host.RunFor(100);
  }
};

}  // namespace sotterby::apptest
