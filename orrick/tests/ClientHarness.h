// The character-card dialog on the shared headless host, seated at a
// three-chair table through the frame with a link that records every
// request (tctest::TableHarness).
#pragma once

#include "orrick/app/GameClientDlg.h"
#include "platform/frame/testing/TableHarness.h"

#ifndef ORRICK_APP_DIR
#error "ORRICK_APP_DIR names the folder of the built program"
#endif

namespace orrick::apptest {

using tctest::Data;
using tctest::kReady;
using tctest::kSwitch;
using tctest::SentRequest;
using tctest::TableOptions;

class ClientHarness : public tctest::TableHarness<CGameClientApp, CGameClientDlg> {
 public:
  explicit ClientHarness(const TableOptions& options = {})
      : TableHarness({"orrick", ORRICK_APP_DIR, ""}, options) {}
  CGameClientView& View() { return dlg->m_GameClientView; }
};

}  // namespace orrick::apptest
