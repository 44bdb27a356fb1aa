// Pendry's dialog on the shared headless host, seated as chair 2 at a
// five-chair table through the frame with a link that records every request
// (tctest::TableHarness).
#pragma once

#include <vector>

#include "pendry/app/GameClientDlg.h"
#include "platform/frame/testing/Program.h"
#include "platform/frame/testing/TableHarness.h"

namespace pendry::apptest {

using tctest::SentRequest;
using tctest::TableOptions;

constexpr WORD kMe = 2;

class ClientHarness : public tctest::TableHarness<CGameClientApp, CGameClientDlg> {
 public:
  explicit ClientHarness(bool watching = false)
      : TableHarness(tctest::Program(),
                     TableOptions{.screenWidth = 1920, .screenHeight = 1080, .meChair = kMe, .watching = watching, .names = {"甲", "乙", "玩家", "丁", "戊"}}) {}
  CGameClientView& View() { return dlg->m_GameClientView; }
  bool Message(WORD sub, const void* data, WORD size) { return dlg->OnGameCommand(sub, data, size); }
  template <class T>
  bool Message(WORD sub, const T& r) {
    return Message(sub, &r, sizeof(r));
  }
  // Requests of one sub-command sent since the last call of TakeRequests.
  std::vector<SentRequest> Sent(WORD sub) {
    std::vector<SentRequest> v;
    for (const SentRequest& r : requests)
      if (r.kind == SentRequest::kData && r.sub == sub) v.push_back(r);
    return v;
  }
};

}  // namespace pendry::apptest
