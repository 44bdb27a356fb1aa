// The table view: creation of the board and the panel, and the routing of
// their messages.

#include "lindrel/app/GameClientView.h"

#include "lindrel/controls/ControlMessages.h"
#include "win/afxdlgs.h"
#include "win/textcodec.h"
#include "win/winuser.h"

namespace lindrel {

// Builds the table window from a board, a side panel and a hidden option dialog, and turns the
// panel's commands into calls on them. Commands arrive through the message map; the handlers act
// on the board or dialog directly and pass on to the main window what concerns it, with sends that
// return only once handled. A link reported by the board comes in through the same map, where an
// emptied practice board is dealt again.
CGameClientView::CGameClientView() : CGameFrameView(true, 24, nullptr) {
  m_hCursor = AfxGetApp() ? AfxGetApp()->LoadCursor(130) : nullptr;
}

CGameClientView::~CGameClientView() = default;

const MessageMap* CGameClientView::GetMessageMap() const {
  // Built once, on the first call, on top of the base view's map, so messages not listed here
  // still reach the base handlers.
  static const MessageMap map = MessageMap(CGameFrameView::GetMessageMap())
                                    .On(panel::IDM_START, &CGameClientView::OnStart)
                                    .On(panel::IDM_PRACTICE, &CGameClientView::OnPractice)
                                    .On(panel::IDM_EXIT, &CGameClientView::OnExit)
                                    .On(panel::IDM_CHAT_COLOUR, &CGameClientView::OnChatColour)
                                    .On(panel::IDM_COMPASS, &CGameClientView::OnCompass)
                                    .On(panel::IDM_SHUFFLE, &CGameClientView::OnShuffle)
                                    .On(panel::IDM_BOMB, &CGameClientView::OnBomb)
                                    .On(panel::IDM_OPTION, &CGameClientView::OnOption)
                                    .On(IDM_LINKED, &CGameClientView::OnLinked);
  return &map;
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  if (!m_D3DWnd.Create(this, 0)) return -1;
  m_D3DWnd.SetWindowText("00");
  if (!m_ListView.Create(this)) return -1;
  m_ListView.MoveWindow(789, 28, 235, 768);
  m_ListView.ShowWindow(SW_SHOW);
  // The board is this dialog's parent, so it has to exist by now. As in the steps above, -1 makes
  // the creation of the whole view fail.
  if (!m_OptionDlg.Create(COptionDialog::IDD, &m_D3DWnd)) return -1;
  m_OptionDlg.ShowWindow(SW_HIDE);
  return 0;
}

BOOL CGameClientView::OnSetCursor(CWnd*, UINT, UINT) {
  if (m_hCursor) ::SetCursor(m_hCursor);
  return TRUE;
}

void CGameClientView::ResetTableView() {
  m_D3DWnd.Reset();
  m_D3DWnd.ComposeScene();
}

void CGameClientView::LayoutTableView(int, int) {
  // A layout call may come before OnCreate has made the panel; there is nothing to move then.
  if (!m_ListView.GetSafeHwnd()) return;
  CRect rc;
  // The rectangle is in screen coordinates, so only its width and height are used; the position is
  // fixed.
  m_ListView.GetWindowRect(&rc);
  m_ListView.MoveWindow(788, 0, rc.Width(), rc.Height());
}

void CGameClientView::SetGlobalOptions(CGlobalOptions* options) {
  // Only the pointer is kept, and the panel gets the same one, so the options must outlive their
  // use by both.
  m_pOptions = options;
  m_ListView.SetGlobalOptions(options);
}

void CGameClientView::SetUserInfo(WORD viewSeat, const tagUserData* user) {
  if (viewSeat >= kViewSeats) return;
  CD3DWnd::SeatUser seat;
  if (user) {
    seat.present = true;
    // The board takes the name as UTF-8, while the panel below gets the GBK bytes themselves.
    seat.name = textcodec::GbkFieldToUtf8(user->szName, sizeof user->szName);
    seat.status = user->cbUserStatus;
  }
  m_D3DWnd.SetUser(viewSeat, seat);
  if (viewSeat == kLocalSeat) {
    if (user) {
      // The name may fill its field without a terminating zero, so strnlen bounds the read and the
      // copy supplies the zero that c_str() needs.
      const std::string name(
          user->szName,
          textcodec::GbkCutLength(std::string_view(user->szName, strnlen(user->szName, sizeof user->szName)),
                                  sizeof user->szName));
      m_ListView.SetOwnUser(name.c_str());
    } else {
      m_ListView.SetOwnUser(nullptr);
    }
  }
}

static void ToMain(UINT message, WPARAM wp, LPARAM lp) {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(message, wp, lp);
}

LRESULT CGameClientView::OnStart(WPARAM, LPARAM) {
  // Cleared before the main window hears of the start: the send is synchronous, so a reset after
  // it would wipe anything the main window had put on the board meanwhile.
  m_D3DWnd.Reset();
  m_D3DWnd.ComposeScene();
  ToMain(panel::IDM_START, 0, 0);
  m_ListView.EnableButton(panel::IDC_START, false);
  return 0;
}

LRESULT CGameClientView::OnPractice(WPARAM, LPARAM) {
  m_D3DWnd.MakePracticeBoard();
  m_ListView.SetItemCount(0, 3);
  m_ListView.SetItemCount(1, 3);
  m_ListView.RefreshItemButtons();
  ToMain(IDM_PLAY_SOUND, COptionDialog::IDS_MUSIC_ON, 0);
  return 0;
}

LRESULT CGameClientView::OnExit(WPARAM, LPARAM) {
  ToMain(panel::IDM_EXIT, 0, 0);
  return 0;
}

LRESULT CGameClientView::OnChatColour(WPARAM, LPARAM) {
  CColorDialog dialog(m_pOptions ? m_pOptions->m_crChatTX : 0, CC_FULLOPEN, this);
  // Without options the dialog still opens, starting from colour 0, but the choice is dropped.
  if (dialog.DoModal() == IDOK && m_pOptions) m_pOptions->m_crChatTX = dialog.GetColor();
  return 0;
}

LRESULT CGameClientView::OnCompass(WPARAM, LPARAM) {
  m_D3DWnd.UseCompass();
  return 0;
}

LRESULT CGameClientView::OnShuffle(WPARAM, LPARAM) {
  m_D3DWnd.ShuffleBoard();
  return 0;
}

void CGameClientView::RefillEmptyPractice() {
  // The local seat is a valid index, so GetBoard does not return null here and the span covers one
  // whole board.
  if (m_D3DWnd.IsPractice() && !m_GameRules.IsBoardNotEmpty(ConstBoard(std::span<const std::uint8_t, kBoardCells>(
                                   m_D3DWnd.GetBoard(kLocalSeat), kBoardCells))))
    m_D3DWnd.MakePracticeBoard();
}

LRESULT CGameClientView::OnBomb(WPARAM, LPARAM) {
  m_D3DWnd.UseBomb();
  // A bomb that links has already sent IDM_LINKED, and OnLinked has refilled an emptied board;
  // this second check then finds tiles and does nothing.
  RefillEmptyPractice();
  return 0;
}

LRESULT CGameClientView::OnOption(WPARAM, LPARAM) {
  m_OptionDlg.Show(&m_D3DWnd);
  return 0;
}

LRESULT CGameClientView::OnLinked(WPARAM kind, LPARAM) {
  ToMain(IDM_LINKED, kind, 0);
  RefillEmptyPractice();
  return 0;
}

}  // namespace lindrel
