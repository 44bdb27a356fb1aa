// The engine-hosting view in a game dialog opened as the frame opens it: the
// window stays hidden until the first frame is on the engine's window.
#include <gtest/gtest.h>

#include "hge/client/HgeClientView.h"
#include "hge/testing/TableHarness.h"
#include "win/testing.h"

namespace {

// Notes whether the dialog's window was visible at each render.
class Scene : public hge::CHgeSceneHooks {
 public:
  HWND dialog = nullptr;
  int renders = 0;
  bool visibleAtFirstRender = true;
  bool OnFrame() override { return false; }
  bool OnRender() override {
    if (renders++ == 0) visibleAtFirstRender = ::IsWindowVisible(dialog) != FALSE;
    return false;
  }
  bool LoadSceneResources() override { return true; }
};

Scene g_Scene;
hge::CGameHgeEngine g_Engine;

class CDlg : public CGameFrameDlg {
 public:
  CDlg() : CGameFrameDlg(&m_View), m_View(g_Engine, &g_Scene) {}
  bool InitGameClient() override {
    g_Scene.dialog = GetSafeHwnd();
    return true;
  }
  void ResetGameClient() override {}
  bool OnGameCommand(WORD, const void*, WORD) override { return true; }
  bool OnGameScene(BYTE, bool, const void*, WORD) override { return true; }
  hge::CHgeClientView m_View;
};

class CApp : public CGameFrameApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new CDlg; }
};

TEST(HgeClientView, DialogShowsOnlyAfterTheFirstFrameIsDrawn) {
  hgetest::EngineTable<CApp, CDlg> table({"viewtest", testing::TempDir(), ""}, g_Engine);
  ASSERT_TRUE(table.dlg->m_View.EngineStarted());
  EXPECT_FALSE(table.dlg->IsWindowVisible()) << "shown before the engine drew anything";
  table.host.Pump();
  ASSERT_GE(g_Scene.renders, 1);
  EXPECT_FALSE(g_Scene.visibleAtFirstRender);
  EXPECT_TRUE(table.dlg->IsWindowVisible());
  // Shown once: a player's hiding it is kept by later frames.
  table.dlg->ShowWindow(SW_HIDE);
  table.Frame();
  EXPECT_FALSE(table.dlg->IsWindowVisible());
}

}  // namespace
