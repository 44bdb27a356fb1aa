// The chat bar over the table's bottom right corner: the chat log, the
// target and input combos, and the send, emoticon, colour, bugle and clear
// buttons, and the item row it hosts. What it lets out is ChatRules.h's; a
// line goes out through the kernel, the too-fast warning into the owner's
// chat window. The item row's questions are forwarded to the kernel.
#pragma once

#include <memory>

#include "mabrel/chat/ChatRules.h"
#include "platform/frame/GameFrame.h"
#include "platform/glyphpad/Expression.h"
#include "platform/shopbar/PropertyBar.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinControls.h"
#include "win/afxcmn.h"
#include "win/afxwin.h"

namespace mabrel {

inline constexpr UINT IDD_CHAT_BAR = 430;
inline constexpr UINT IDC_CHAT_LOG = 1862;
inline constexpr UINT IDC_CHAT_SEND = 1863;
inline constexpr UINT IDC_CHAT_EMOTICON = 1864;
inline constexpr UINT IDC_CHAT_COLOUR = 1865;
inline constexpr UINT IDC_CHAT_TARGET = 1866;
inline constexpr UINT IDC_CHAT_BUGLE = 1868;
inline constexpr UINT IDC_CHAT_INPUT = 1869;
inline constexpr UINT IDC_CHAT_CLEAR = 1870;
inline constexpr COLORREF kWarningColour = 0x00FF0000;

// The item row as the chat bar hosts it.
class CGamePropertyBar : public shopbar::CPropertyBar {
 public:
  ~CGamePropertyBar() override;
};

class CChatBar : public CDialog, public shopbar::IPurchaseInfo {
 public:
  explicit CChatBar(CGameFrameDlg* owner);
  ~CChatBar() override;

  // ---- IPurchaseInfo: the item row's questions, forwarded to the kernel
  // with the caller's arguments (0, false or null without a kernel) ----
  // The dialog owns the bar: the row's release leaves it alone.
  void Release() override {}
  void* QueryInterface(const tableframe::ComponentId& id, std::uint32_t version) override;
  bool IsValid() override { return true; }
  // The room kind of the kernel's table record.
  WORD GetRoomKind() override;
  bool SendPropertyRequest(WORD item, WORD count, DWORD targetUserId) override;
  WORD GetTableID() override;
  WORD GetChairCount() override;
  DWORD Reserved7() override { return 0; }
  const tagUserData* SearchUserByUserID(DWORD userId) override;
  const tagUserData* GetUserInfo(WORD chair) override;
  const tagUserData* GetMeUserInfo() override;
  const tagUserData* SearchUserByGameID(DWORD gameId) override;

  // Made as a child of the owner, 190 x 175 at its top-left corner.
  bool CreateBar();
  void SetKernel(IClientKernel* kernel) { m_pKernel = kernel; }
  void RectifyControl(int width, int height);
  // The send button's path (Enter takes it too).
  void SendChat();

  CSkinComboBox& Input() { return m_ChatInput; }
  CSkinComboBox& Target() { return m_ChatObject; }
  CSkinRichEdit& Log() { return m_ChatMessage; }
  glyphpad::CExpression& Emoticons() { return m_Expression; }
  CToolTipCtrl& ToolTip() { return m_ToolTip; }
  CGamePropertyBar* PropertyBar() const { return m_pPropertyBar.get(); }
  CChatThrottle& Throttle() { return m_Throttle; }

  BOOL OnInitDialog() override;
  // The tooltip and the emoticon picker are pop-ups: they go with the bar.
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnSize(UINT type, int cx, int cy) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

 private:
  void OnEmoticonButton();
  void OnColourButton();
  void OnEmoticonPicked(int index);
  void OnBugleButton();

  bool m_bInitialised = false;
  CChatThrottle m_Throttle;
  CGameFrameDlg* m_pOwner;
  IClientKernel* m_pKernel = nullptr;
  tagEncircleInfo m_UpperInfo, m_LowerInfo;
  tagEncircleImage m_UpperFrame, m_LowerFrame;
  CPngImage m_ImageBack;
  CSkinComboBox m_ChatInput, m_ChatObject;
  CRgnButton m_btSend, m_btColour, m_btClear, m_btBugle, m_btEmoticon;
  glyphpad::CExpression m_Expression;
  CSkinRichEdit m_ChatMessage;
  CToolTipCtrl m_ToolTip;
  std::unique_ptr<CGamePropertyBar> m_pPropertyBar;
  DialogTemplate m_Template;
};

}  // namespace mabrel
