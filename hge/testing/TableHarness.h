// An engine-drawn client's dialog on a headless host of its own, seated
// through the frame at a table whose chairs it names, with a link that
// records every request. The engine is one per program, so a test program
// seats one table for all its tests (SharedTable) and takes it down before
// exit (DropSharedTable). Frames run when a test asks for one; the rendered
// surface is the engine's back buffer. Leaves out what a client's table shows:
// its own harness seats it and sets its scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "hge/layer/HgeEngine.h"
#include "platform/frame/testing/TableHarness.h"
#include "platform/frame/testing/TempDir.h"
#include "platform/hgecore/testing.h"
#include "platform/host/HeadlessHost.h"
#include "win/winbase.h"

namespace hgetest {

// The program's surroundings on a headless host: sound to the capture sink,
// a 1920 x 1080 screen, the built program's folder and its pack in
// `<folder>/res`, the engine named as the program, and the profile
// "<name>.ini" in `scratch`.
inline void PrepareProgram(host::HeadlessHost& host, const tctest::TempDir& scratch, const tctest::ClientFolders& program,
                           hge::CHgeResourceEngine& engine) {
  audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
  wnd::SetHost(&host);
  host.SetScreen(1920, 1080);
  host.SetWorkArea(RECT{0, 0, 1920, 1040});
  SetProgramFolder(program.program);
  SetResourceRoot(program.resources.empty() ? program.program + "/res" : program.resources);
  engine.SetProgramName(program.name.c_str());
  wnd::SetProfilePath(scratch.File(program.name + ".ini"));
}

// Ends every sound of the engine and frees its voices: a table that takes
// many inputs in turn (a fuzz run) starts each one silent, and the mixer's
// voices do not pile up from one to the next.
inline void SilenceSounds() {
  HGE* hge = hgeCreate(HGE_VERSION);
  hge->Channel_StopAll();
  hge->Release();
}

template <class TApp, class TDlg>
class EngineTable {
 public:
  EngineTable(const tctest::ClientFolders& program, hge::CHgeResourceEngine& engine) : m_dir(program.name) {
    PrepareProgram(host, m_dir, program, engine);
    profile = m_dir.File(program.name + ".ini");
    app = std::make_unique<TApp>();
    dlg = tctest::OpenGameDialog<TDlg>(*app, &requests);
  }
  ~EngineTable() {
    tctest::CloseGameDialog(app, dlg, host);
    wnd::SetHost(nullptr);
  }
  EngineTable(const EngineTable&) = delete;
  EngineTable& operator=(const EngineTable&) = delete;

  // Seats users in the first `count` chairs of a table with a chair for
  // each of the options' names and the options' table kind and auto-ready
  // flag; user i shows face 5 i.
  void Seat(int count, const tctest::TableOptions& options) {
    tableframe::TableSetup setup;
    setup.attribute.wChairCount = static_cast<WORD>(options.names.size());
    setup.attribute.wTableKind = options.tableKind;
    setup.attribute.cbAutoReady = options.autoReady;
    setup.meChair = options.meChair;
    setup.watching = options.watching;
    for (WORD chair = 0; chair < count && chair < options.names.size(); ++chair) {
      tableframe::ScriptUser user;
      user.chair = chair;
      user.name = options.names[chair];
      user.gender = chair < options.genders.size() ? options.genders[chair] : 1;
      user.face = static_cast<WORD>(chair * 5);
      setup.users.push_back(tableframe::MakeUserData(user));
    }
    dlg->OnLinkTable(setup);
    host.Pump();
  }
  // One frame, as the frame pump asks the view for it.
  void Frame() { SendMessage(dlg->GetGameFrameView()->GetSafeHwnd(), hge::WM_RUN_HGE_FRAME, 0, 0); }
  // The view at the given size, laid out.
  void Layout(int width, int height) {
    dlg->GetGameFrameView()->MoveWindow(0, 0, width, height, TRUE);
    host.Pump();
  }
  std::uint32_t Pixel(int x, int y) const { return hgecore::BackBuffer()->At(x, y) & 0xFFFFFF; }
  // The engine's window, where the scene's mouse arrives.
  static HWND EngineWindow() {
    HGE* hge = hgeCreate(HGE_VERSION);
    HWND w = hge->System_GetStateHwnd(HGE_HWND);
    hge->Release();
    return w;
  }
  // A mouse message at (x, y) to the engine's window; the next frame sees it.
  static void SendMouse(UINT message, float x, float y) {
    SendMessage(EngineWindow(), message, 0, MAKELPARAM(static_cast<int>(x), static_cast<int>(y)));
  }
  template <class T>
  bool Message(WORD sub, const T& record) {
    return dlg->OnGameCommand(sub, &record, sizeof record);
  }
  std::vector<tctest::SentRequest> TakeRequests() {
    std::vector<tctest::SentRequest> out;
    out.swap(requests);
    return out;
  }
  // What an input left behind on a table that takes many in turn: its
  // sounds, requests, chat lines and the host's log.
  void ForgetInput() {
    SilenceSounds();
    requests.clear();
    dlg->ForgetLogs();
    if constexpr (requires { dlg->m_PlayedFiles; }) dlg->m_PlayedFiles.clear();
    host.ForgetHistory();
  }

  host::HeadlessHost host;
  std::unique_ptr<TApp> app;
  TDlg* dlg = nullptr;
  std::vector<tctest::SentRequest> requests;
  std::string profile;

 private:
  tctest::TempDir m_dir;
};

// The one table of a test program, made on first use.
template <class TTable>
std::unique_ptr<TTable>& SharedTableSlot() {
  static std::unique_ptr<TTable> table;
  return table;
}
template <class TTable>
TTable& SharedTable() {
  if (!SharedTableSlot<TTable>()) SharedTableSlot<TTable>() = std::make_unique<TTable>();
  return *SharedTableSlot<TTable>();
}
// Takes the table down before the program's static objects go.
template <class TTable>
void DropSharedTable() {
  SharedTableSlot<TTable>().reset();
}

}  // namespace hgetest
