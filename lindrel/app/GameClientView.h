// Lindrel's table view: the board window on the left and the side panel on
// the right, with the option dialog and the chat colour. It routes the
// panel's buttons to the board window and the main window, and keeps the
// seats' users for the board. The frame view's own drawing is not used.
#pragma once

#include "lindrel/app/OptionDialog.h"
#include "lindrel/controls/D3DWnd.h"
#include "lindrel/controls/MyListView.h"
#include "lindrel/rules/GameRules.h"
#include "lindrel/rules/GlobalOptions.h"
#include "platform/frame/GameFrameView.h"

namespace lindrel {

class CGameClientView : public CGameFrameView {
 public:
  CGameClientView();
  ~CGameClientView() override;

  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override {}

  // The user at a view seat (null: none); seat 2 is also the panel's own user.
  void SetUserInfo(WORD viewSeat, const tagUserData* user);
  void SetGlobalOptions(CGlobalOptions* options);

  CD3DWnd m_D3DWnd;
  CMyListView m_ListView;
  CGameRules m_GameRules;
  COptionDialog m_OptionDlg;

 protected:
  const MessageMap* GetMessageMap() const override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnLButtonDown(UINT, CPoint) override {}
  BOOL OnSetCursor(CWnd*, UINT, UINT) override;

  LRESULT OnStart(WPARAM, LPARAM);
  LRESULT OnPractice(WPARAM, LPARAM);
  LRESULT OnExit(WPARAM, LPARAM);
  LRESULT OnChatColour(WPARAM, LPARAM);
  LRESULT OnCompass(WPARAM, LPARAM);
  LRESULT OnShuffle(WPARAM, LPARAM);
  LRESULT OnBomb(WPARAM, LPARAM);
  LRESULT OnOption(WPARAM, LPARAM);
  LRESULT OnLinked(WPARAM, LPARAM);

 private:
  void RefillEmptyPractice();
  CGlobalOptions* m_pOptions = nullptr;
  HCURSOR m_hCursor = nullptr;
};

}  // namespace lindrel
