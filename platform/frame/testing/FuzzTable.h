// The table a client fuzz target drives for its whole run: a harness
// (TableHarness or one derived from it) seated once on a small screen, where
// the window is maximised and repaints cheaply, and never torn down, since
// the sound library it loaded, instrumented like the rest, must stay mapped
// while the fuzzer runs; ResetFuzzTable brings it back to a fresh table
// after each input. What a step does is common/testing/ClientFuzzSteps.h.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/frame/testing/TableHarness.h"

namespace tctest {

// The top-level windows the fuzz table of type Harness showed once seated.
template <class Harness>
std::vector<HWND>& SeatedWindows() {
  static std::vector<HWND> shown;
  return shown;
}

// Records the windows a just-seated table shows, which ResetFuzzTable
// leaves shown; a table not made by FuzzTable calls it once seated.
template <class Harness>
void RecordSeatedWindows(Harness& table) {
  table.host.Pump();
  SeatedWindows<Harness>() = table.host.ShownTopLevels();
}

// The one table of type Harness, made on first use from `options` (what the
// harness is made from, with screenWidth and screenHeight) on a `width` x
// `height` screen. `beforeExit`, when given, runs at exit before the
// libraries' own objects go (a music stream closes there).
template <class Harness, class Options = TableOptions>
Harness& FuzzTable(int width, int height, void (*beforeExit)(Harness&) = nullptr, Options options = {}) {
  static void (*const closing)(Harness&) = beforeExit;
  static Harness* const table = [&options, width, height] {
    options.screenWidth = width;
    options.screenHeight = height;
    auto* t = new Harness(options);
    t->app->m_pMainWnd = nullptr;
    RecordSeatedWindows(*t);
    if (closing) std::atexit([] { closing(*table); });
    return t;
  }();
  return *table;
}

// Brings the fuzz table back to a fresh table after an input, so that the
// next input's effect does not hang on this one's: the seat countdown
// stopped, the game status free, the client's and its view's between-games
// resets run (as the frame runs them when the player readies for a new hand),
// the windows shown since the table was seated hidden, then the harness's
// own OnNewTable(), when it has one, for what else its client keeps (a
// derived harness adds it); what that posted is handled, and the requests
// and logs it made are dropped. Called after EndClientInput.
template <class Harness>
void ResetFuzzTable(Harness& table) {
  auto& dlg = *table.dlg;
  dlg.KillGameTimer(0);
  dlg.SetGameStatus(GS_FREE);
  dlg.ResetGameClient();
  if (CGameFrameView* view = dlg.GetGameFrameView()) view->ResetTableView();
  const std::vector<HWND>& seated = SeatedWindows<Harness>();
  for (HWND shown : table.host.ShownTopLevels())
    if (std::find(seated.begin(), seated.end(), shown) == seated.end()) ::ShowWindow(shown, SW_HIDE);
  if constexpr (requires { table.OnNewTable(); }) table.OnNewTable();
  table.host.Pump();
  table.TakeRequests();
  dlg.ForgetLogs();
  table.host.ForgetHistory();
}

}  // namespace tctest
