/*
 * Draws and works two child windows from pictures in the program's resources. In both, the
 * constructor names the pictures, OnCreate loads them and fits the window to its background, and
 * OnPaint draws from the stored fields. The chooser takes its step from SetCellScore and then its
 * digit count from SetMaximum, in that order because SetCellScore puts the count back to ten.
 * PlaceAt turns a point into a power of ten for hovering and clicking alike. The score board shows
 * only chairs that have a name, packed into rows by ChairOfRow.
 */
#include "pendry/controls/SmallWindows.h"

#include <cstdio>
#include <cstring>

#include "common/ui/WindowHelp.h"
#include "pendry/controls/ControlMessages.h"
#include "platform/skin/SkinControls.h"

namespace pendry {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

// Good for k up to 18: 10^18 fits a signed 64-bit integer and 10^19 does not, hence the limit on
// the place in OnLButtonUp.
std::int64_t PowerOfTen(int k) {
  std::int64_t p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

}  // namespace

// ---- CChipChooser ------------------------------------------------------------------

CChipChooser::CChipChooser() {
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImagePlate.SetLoadInfo(kPlate, module);
  m_ImageDigits.SetLoadInfo(kDigits, module);
  m_ImageMarker.SetLoadInfo(kMarker, module);
}

BOOL CChipChooser::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CChipChooser::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_ImagePlate.LoadImage();
  m_ImageMarker.LoadImage();
  // The picture is ten digits of equal width side by side. If it fails to load, the width stays at
  // its default and PlaceAt still works.
  if (m_ImageDigits.LoadImage()) m_nDigitWidth = m_ImageDigits.GetWidth() / 10;
  CRect rc;
  GetWindowRect(&rc);
  // GetWindowRect gives screen coordinates, while a child is placed in its parent's client
  // coordinates.
  GetParent() ? GetParent()->ScreenToClient(&rc) : void();
  SetOrigin(rc.left, rc.top);
  return 0;
}

void CChipChooser::SetCellScore(std::int64_t cell) {
  if (cell == 1)
    m_lStep = 1;
  else if (cell > 1) {
    // A server's cell score may be any size: a step past the largest stake is clamped, never overflowed.
    const std::int64_t factor = cell / 10;
    // Dividing first tests the product without computing it. From the initial step of 10, a cell
    // of 100 gives factor 10 and step 100; a cell of 100000000 gives factor 10000000, kLargest /
    // factor is 0, and the step becomes kLargest + 1.
    m_lStep = factor > 0 && m_lStep > kLargest / factor ? kLargest + 1 : m_lStep * factor;
  } else
    m_lStep = 10;
  if (m_lStep <= 0 || m_lStep > kLargest) m_lStep = m_lStep <= 0 ? 1 : kLargest + 1;
  m_wPlaces = 10;
  m_wHover = kNoPlace;
  Redraw();
}

void CChipChooser::SetMaximum(std::int64_t maximum) {
  m_lMaximum = maximum > kLargest ? kLargest : maximum;
  m_wPlaces = 0;
  // Counts decimal digits: 5000 gives 4 places. Zero or less gives none, and PlaceAt then finds no
  // place anywhere.
  for (std::int64_t m = m_lMaximum; m > 0; m /= 10) ++m_wPlaces;
  Redraw();
}

void CChipChooser::SetMinimum(std::int64_t value) {
  m_lValue = value;
  Redraw();
}

void CChipChooser::SetValue(std::int64_t value) {
  // A value above the maximum raises the maximum instead of being cut.
  if (value > m_lMaximum) m_lMaximum = value;
  m_lValue = value;
  Redraw();
}

void CChipChooser::SetOrigin(int x, int y) {
  if (!GetSafeHwnd()) return;
  const int w = m_ImagePlate.IsNull() ? 189 : m_ImagePlate.GetWidth();
  const int h = m_ImagePlate.IsNull() ? 58 : m_ImagePlate.GetHeight();
  SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CChipChooser::Redraw() {
  if (GetSafeHwnd()) Invalidate(FALSE);
}

std::uint16_t CChipChooser::PlaceAt(CPoint point) const {
  const int w = m_nDigitWidth;
  if (w <= 0) return kNoPlace;
  // The left bound keeps the result below m_wPlaces. With width 14 and 4 places, x runs from 77 to
  // 131, and x = 100 gives 32 / 14 = 2, the hundreds.
  if (point.x <= kStripRight - w * m_wPlaces || point.x >= kStripRight) return kNoPlace;
  if (point.y <= 5 || point.y >= 28) return kNoPlace;
  return static_cast<std::uint16_t>((kStripRight - point.x) / w);
}

BOOL CChipChooser::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  m_wHover = kNoPlace;
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  const std::uint16_t place = PlaceAt(point);
  if (place == kNoPlace) return CWnd::OnSetCursor(wnd, hitTest, message);
  m_wHover = place;
  Redraw();
  ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_CURSOR_HAND)));
  // TRUE ends the handling of the message; default handling could put another cursor in place of
  // the hand.
  return TRUE;
}

void CChipChooser::OnLButtonUp(UINT flags, CPoint point) {
  CWnd::OnLButtonUp(flags, point);
  const std::uint16_t place = PlaceAt(point);
  if (place == kNoPlace || place > 18) return;
  const std::int64_t add = PowerOfTen(place);
  // Places below the step add nothing. Subtracting from the maximum avoids overflow in the sum:
  // with maximum 5000, a click on the hundreds takes 4900 to 5000 but leaves 4950 alone.
  if (add >= m_lStep && m_lValue <= m_lMaximum - add) m_lValue += add;
  Redraw();
}

void CChipChooser::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC& dc = paint.dc;
  m_ImagePlate.BitBlt(dc.GetSafeHdc(), 0, 0);
  const int w = m_nDigitWidth;
  const int h = m_ImageDigits.IsNull() ? 0 : m_ImageDigits.GetHeight();
  std::int64_t rest = m_lValue < 0 ? 0 : m_lValue;
  // Draws from the units leftwards, one digit per place, so a value of 50 under a maximum of 5000
  // shows as 0050. No 64-bit value has more than 19 digits.
  for (int k = 0; k < m_wPlaces && k < 19; ++k, rest /= 10) {
    const int digit = static_cast<int>(rest % 10);
    m_ImageDigits.AlphaDrawImage(&dc, kStripRight - w - w * k, 7, w, h, digit * w, 0, kKey);
  }
  if (m_wHover != kNoPlace && !m_ImageMarker.IsNull()) {
    const int x = kStripRight - w + 1 + (w - m_ImageMarker.GetWidth()) / 2 - w * m_wHover;
    m_ImageMarker.AlphaDrawImage(&dc, x, 3, kKey);
  }
}

// ---- CScoreWindow ------------------------------------------------------------------

CScoreWindow::CScoreWindow() {
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImageBack.SetLoadInfo(kBack, module);
  m_ImageMarks.SetLoadInfo(kMarks, module);
}

BOOL CScoreWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CScoreWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  SetClassLong(GetSafeHwnd(), GCL_HBRBACKGROUND, 0);
  m_ImageMarks.LoadImage();
  if (m_ImageBack.LoadImage())
    SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), SWP_NOMOVE | SWP_NOZORDER);
  return 0;
}

void CScoreWindow::Clear() {
  std::memset(m_lFee, 0, sizeof(m_lFee));
  std::memset(m_lScore, 0, sizeof(m_lScore));
  std::memset(m_szName, 0, sizeof(m_szName));
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// Stores without asking for a repaint; the fee appears with the next one, such as the one SetLine
// requests.
void CScoreWindow::SetFee(int chair, std::int64_t fee) {
  if (chair < 0 || chair >= kChairs) return;
  m_lFee[chair] = fee;
}

void CScoreWindow::SetLine(int chair, const char* name, std::int64_t score, std::int64_t bonus) {
  if (chair < 0 || chair >= kChairs) return;
  // At most 31 bytes, leaving room for the terminator. Eleven three-byte characters make 33 bytes:
  // byte 31 is a continuation byte, so n drops to 30 and ten whole characters remain. A null or
  // empty name takes the chair's row off the board.
  size_t n = name ? strnlen(name, sizeof(m_szName[chair]) - 1) : 0;
  // Never end inside a UTF-8 sequence.
  if (name && name[n] != '\0')
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  std::memset(m_szName[chair], 0, sizeof(m_szName[chair]));
  if (n > 0) std::memcpy(m_szName[chair], name, n);
  m_lScore[chair] = score;
  m_lBonus[chair] = bonus;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

int CScoreWindow::ChairOfRow(int row) const {
  // The row is counted down only at named chairs, as && skips the decrement for the others. With
  // chairs 1 and 3 named, row 0 is chair 1, row 1 is chair 3 and row 2 gives -1.
  for (int chair = 0; chair < kChairs; ++chair)
    if (m_szName[chair][0] != '\0' && row-- == 0) return chair;
  return -1;
}

BOOL CScoreWindow::OnEraseBkgnd(CDC*) {
  CRect rc;
  GetClientRect(&rc);
  CRgn region;
  region.CreateRoundRectRgn(0, 0, rc.Width(), rc.Height(), 10, 10);
  // The system owns the region after this call, so it is detached to keep the CRgn destructor from
  // deleting it.
  SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
  return TRUE;
}

void CScoreWindow::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  CPoint screen = point;
  ClientToScreen(&screen);
  // Passes the press off as one on a title bar, so the system drags the window. Non-client
  // messages carry screen coordinates.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

void CScoreWindow::OnMove(int x, int y) {
  CWnd::OnMove(x, y);
  Invalidate(FALSE);
}

void CScoreWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC& dc = paint.dc;
  m_ImageBack.AlphaDrawImage(&dc, 0, 0, kKey);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(250, 250, 250));
  CFont* old = dc.SelectObject(CSkinResourceManager::GetDefaultFont());
  const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  const int markWidth = m_ImageMarks.IsNull() ? 0 : m_ImageMarks.GetWidth() / 2;
  const int markHeight = m_ImageMarks.IsNull() ? 0 : m_ImageMarks.GetHeight();
  char text[32];
  for (int row = 0;; ++row) {
    const int chair = ChairOfRow(row);
    if (chair < 0) break;
    // Rows are 29 pixels high, so row 2 spans 138 to 167. The columns are name, bonus, score, mark
    // and fee.
    const int top = 80 + 29 * row;
    const int bottom = 109 + 29 * row;
    CRect box(26, top, 126, bottom);
    dc.DrawText(m_szName[chair], -1, &box, flags);
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_lBonus[chair]));
    box = CRect(95, top, 195, bottom);
    dc.DrawText(text, -1, &box, flags);
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_lScore[chair]));
    box = CRect(165, top, 265, bottom);
    dc.DrawText(text, -1, &box, flags);
    // The left half of the picture marks a score above zero, the right half zero or a loss.
    if (markWidth > 0)
      m_ImageMarks.AlphaDrawImage(&dc, 288 - markWidth / 2, 93 + 29 * row - markHeight / 2, markWidth, markHeight,
                                  m_lScore[chair] > 0 ? 0 : markWidth, 0, kKey);
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_lFee[chair]));
    box = CRect(305, top, 405, bottom);
    dc.DrawText(text, -1, &box, flags);
  }
  dc.SelectObject(old);
}

}  // namespace pendry
