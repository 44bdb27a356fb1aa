// Rivvel's small windows: CRequestDlg, which asks the player to answer the
// opponent's regret or draw request within a time and refuses by itself when
// it runs out, and CScoreWindow, the two players' scores at the end of a
// game. Leaves out what the answers and scores mean: the game dialog's.
#pragma once

#include <cstdint>

#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinDialog.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace rivvel {

class CRequestDlg : public CSkinDialogEx {
 public:
  static constexpr UINT IDD = 169;
  static constexpr UINT IDC_AGREE = 1000;
  static constexpr UINT IDC_TEXT = 1003;
  static constexpr UINT kTimer = 10;

  CRequestDlg();
  // What the window answers with (to the main window) and says, and how
  // many seconds it waits; set before Create.
  void SetRequest(UINT replyMessage, UINT seconds, const char* text);
  UINT SecondsLeft() const { return m_nSecondsLeft; }

  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  void OnOK() override {}  // Enter does nothing
  void OnCancel() override { Reply(false); }
  void OnClose() override { Reply(false); }
  const MessageMap* GetMessageMap() const override;

 private:
  void OnAgree() { Reply(true); }
  // Posts the answer and destroys the window.
  void Reply(bool yes);

  UINT m_uReplyMessage = 0;
  UINT m_nSeconds = 15;
  UINT m_nSecondsLeft = 0;
  CString m_strText;
};

#pragma pack(push, 1)
struct tagScoreEntry {
  std::int64_t lScore;
  char szName[32];  // GBK, zero-terminated unless it fills the field
};
#pragma pack(pop)

class CScoreWindow : public CDialog {
 public:
  static constexpr UINT IDD = 156;
  static constexpr UINT IDC_CLOSE = 1002;
  static constexpr UINT kCloseBitmap = 181;

  CScoreWindow();
  // Stores both entries (black chair first), repaints and shows the window.
  void SetScores(const tagScoreEntry entries[2]);
  const tagScoreEntry& Entry(int i) const { return m_Entries[i]; }

  BOOL OnInitDialog() override;
  void OnOK() override {}  // Enter and Escape do nothing
  void OnCancel() override {}
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  const MessageMap* GetMessageMap() const override;

 private:
  void OnButtonClose() { ShowWindow(SW_HIDE); }

  CPngImage m_ImageBack;
  CSkinButton m_btClose;
  tagScoreEntry m_Entries[2] = {};
};

}  // namespace rivvel
