/*
 * Keeps the last hand's result and paints it over a bitmap. SetScoreInfo copies the record into
 * the window and asks for a repaint; OnPaint draws from that copy alone, so the caller's record
 * need not outlive the call.
 */
#include "mabrel/controls/ScoreWindow.h"

#include <cstring>

#include "mahjong/controls/TileImages.h"
#include "platform/skin/SkinControls.h"

namespace mabrel {

namespace {

// The boxes are 12 pixels high; the 10-point glyphs may reach a little below.
constexpr UINT kCentred = DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP;
constexpr UINT kLeft = DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP;

// A text field of a record, read only inside its bytes, ended or not.
template <std::size_t N>
CString Field(const char (&text)[N]) {
  // A name that fills all 32 bytes has no terminator, so the array size bounds the length.
  return CString(text, static_cast<int>(strnlen(text, N)));
}

}  // namespace

CScoreWindow::CScoreWindow() {
  m_ImageBack.Attach(static_cast<HBITMAP>(
      ::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(kBackground), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

BOOL CScoreWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

void CScoreWindow::SetScoreInfo(const tagScoreInfo& info) {
  m_ScoreInfo = info;
  // Without a window the record is still kept, ready for a later paint.
  if (!GetSafeHwnd()) return;
  Invalidate(FALSE);
  ShowWindow(SW_SHOW);
}

void CScoreWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  if (!m_ImageBack.IsNull()) m_ImageBack.BitBlt(*dc, 0, 0);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(255, 255, 255));
  dc->SelectObject(CSkinResourceManager::GetDefaultFont());
  CFont font;
  font.CreatePointFont(100, "宋体");
  // The old font must go back before the return: font is destroyed while the device context still
  // exists, and a selected font must not be deleted.
  CFont* old = dc->SelectObject(&font);
  const tagScoreInfo& s = m_ScoreInfo;
  mahjong::g_TileResource.m_HandStrip.DrawTile(dc, s.cbWinTile, 221, 54);
  for (int i = 0; i < 4; ++i) {
    const int y = 195 + 23 * i;
    const CString name = Field(s.szUserName[i]);
    CRect nameBox(10, y, 90, y + 12);
    dc->DrawText(name, name.GetLength(), &nameBox, kCentred);
    CString score;
    score.Format("%lld", static_cast<long long>(s.lGameScore[i]));
    CRect scoreBox(122, y, 202, y + 12);
    dc->DrawText(score, score.GetLength(), &scoreBox, kCentred);
    // The winner is tested first, so a chair that is both winner and provider is marked only as
    // winner. The defaults 0xFF and 0xFFFF match no row.
    if (i == s.cbWinChair) {
      dc->TextOut(189, y, "胡牌");
      const CString text = Field(s.szWinText);
      CRect textBox(252, y, 312, y + 12);
      dc->DrawText(text, text.GetLength(), &textBox, kLeft);
    } else if (i == s.wProvideUser) {
      dc->TextOut(189, y, "放炮");
    }
  }
  dc->SelectObject(old);
}

}  // namespace mabrel
