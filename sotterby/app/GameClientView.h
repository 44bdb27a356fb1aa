// Sotterby's table view: the table's screen geometry (scale, origin, play
// area), the cue control, the four buttons, the draw dialog and the score
// window, and the mouse: aiming, shooting and placing the cue ball. It draws
// nothing itself; CTablePainter paints on the frame's drawing thread from
// what the view and the dialog publish. Leaves out the game: the dialog sets
// the state, the table and the watcher flag, and answers the messages.
#pragma once

#include "platform/frame/GameFrame.h"
#include "platform/skin/SkinButton.h"
#include "sotterby/app/TablePainter.h"
#include "sotterby/controls/ControlMessages.h"
#include "sotterby/controls/CueControl.h"
#include "sotterby/controls/SmallWindows.h"

namespace sotterby {

// Children of the view.
inline constexpr UINT IDC_CUE_CONTROL = 100;
inline constexpr UINT IDC_START = 101;
inline constexpr UINT IDC_GIVE_UP = 102;
inline constexpr UINT IDC_OFFER_DRAW = 103;
inline constexpr UINT IDC_LET_PLAY = 104;
inline constexpr UINT IDC_SCORE = 105;

class CGameClientView : public CGameFrameView {
 public:
  // `screenWidth` fixes the scale: 0.75 below 1024 pixels, else 1.0.
  explicit CGameClientView(int screenWidth = 0);
  ~CGameClientView() override;

  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC*, int, int) override {}

  // ---- set by the dialog ----
  void SetGameState(BYTE state);
  BYTE GameState() const { return m_cbGameState; }
  // The model the cursor's placement is checked against (UI thread).
  void SetTable(const CBallTable* table) { m_pTable = table; }
  // A watcher's clicks and buttons send nothing.
  void SetWatcher(bool watcher) { m_bWatcher = watcher; }
  // Publishes the model and the dialog's state to the painter.
  void PublishFrame(const CBallTable& table, BYTE luckyPocket, CPoint opponentAim);

  // ---- geometry ----
  double Scale() const { return m_dScale; }
  CPoint Origin() const { return m_ptOrigin; }
  // A view point in table units, and back.
  void ViewToTable(CPoint point, double& x, double& y) const;
  CPoint TableToView(double x, double y) const;
  // Inside the play area; `release` uses the scaled margin of a release.
  bool InPlayArea(CPoint point, bool release = false) const;
  bool Aiming() const { return m_bAiming; }
  // Where the mouse was last seen over the view.
  CPoint Cursor() const { return m_ptCursor; }
  bool PlaceValid() const { return m_bPlaceValid; }

  CCueControl m_CueControl;
  CSkinButton m_btStart, m_btGiveUp, m_btOfferDraw, m_btLetPlay;
  CPeaceDlg m_PeaceDlg;
  CScoreWnd m_ScoreWnd;
  CTablePainter m_Painter;

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnDestroy() override;
  const MessageMap* GetMessageMap() const override;

 private:
  void OnStart();
  void OnGiveUp();
  void OnOfferDraw();
  void OnLetPlay();
  void Send(UINT message, WPARAM wp = 0, LPARAM lp = 0);
  void Publish();

  double m_dScale = 1.0;
  CPoint m_ptOrigin{0, 0};
  CRect m_rcClient{0, 0, 0, 0};
  BYTE m_cbGameState = kStateIdle;
  const CBallTable* m_pTable = nullptr;
  bool m_bWatcher = false;
  bool m_bAiming = false;
  bool m_bPlaceValid = true;
  CPoint m_ptCursor{0, 0};
  tagPaintState m_Frame;  // what the painter is given next
  HCURSOR m_hAimCursor = nullptr;
};

}  // namespace sotterby
