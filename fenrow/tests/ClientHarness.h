// The flower client's dialog on the shared headless host, seated at a
// three-chair table through the frame with a link that records every
// request (tctest::TableHarness), and its table scripts played through the
// program (tctest::TableRun). ClientHarness seats the three-jing dialog,
// TClientHarness<TGameClientDlg<Build>> another build's; TableRun plays the
// three-jing program, TTableRun<Dialog> another build's.
#pragma once

#include <string>

#include "fenrow/app/GameClientDlg.h"
#include "fenrow/controls/ControlMessages.h"
#include "fenrow/protocol/RecordChecks.h"
#include "platform/frame/testing/Program.h"
#include "platform/frame/testing/TableHarness.h"
#include "platform/frame/testing/TableRun.h"

namespace fenrow::apptest {

using tctest::Data;
using tctest::SentRequest;
using tctest::TableOptions;

// The built program the test is wired to, its profile named `name`.
inline tctest::ClientFolders Client(const std::string& name = TC_PROGRAM_NAME) { return tctest::Program(name); }

template <class Dialog>
class TClientHarness : public tctest::TableHarness<common::TGameClientApp<Dialog>, Dialog> {
 public:
  explicit TClientHarness(const TableOptions& options = {})
      : tctest::TableHarness<common::TGameClientApp<Dialog>, Dialog>(Client(), options) {}
  auto& View() { return this->dlg->m_GameClientView; }
};

using ClientHarness = TClientHarness<CGameClientDlg>;

template <class Dialog>
class TTableRun : public tctest::TableRun<common::TGameClientApp<Dialog>, Dialog> {
 public:
  explicit TTableRun(const std::string& program = TC_PROGRAM_NAME)
      : tctest::TableRun<common::TGameClientApp<Dialog>, Dialog>(Client(program)) {}
};

using TableRun = TTableRun<CGameClientDlg>;

}  // namespace fenrow::apptest
