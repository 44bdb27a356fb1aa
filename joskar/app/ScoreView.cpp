/*
 * Paints the result panel of a finished game from stored fields. CreatePanel loads the region
 * picture and creates the window, and OnInitDialog then loads the other pictures, clears the
 * fields and centres the panel. SetResult must therefore come after CreatePanel, or its values are
 * wiped. SetResult and ResetScore only store values and ask for a repaint; DrawWindow does all the
 * drawing.
 */
#include "joskar/app/ScoreView.h"

#include <cstdio>
#include <cstring>

#include "common/ui/WindowHelp.h"
#include "win/textcodec.h"

namespace joskar {

namespace {

// The control list is empty because everything on the panel is painted by DrawWindow.
const DialogTemplate kScoreTemplate = {
    IDD_SCORE_VIEW, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 320, 226, "", "宋体", 9, {}};
const bool kRegistered = (RegisterDialogTemplate(&kScoreTemplate), true);

// Cells lie side by side in their picture, so its width divided by this count is the width of one
// cell.
constexpr int kWinLoseCells = 6;
constexpr int kNumberCells = 10;

}  // namespace

CScoreView::CScoreView() : CRgnDialog(IDD_SCORE_VIEW) { (void)kRegistered; }
CScoreView::~CScoreView() = default;

bool CScoreView::CreatePanel(CWnd* parent) {
  // An existing window is kept, so a repeated call neither reloads the picture nor clears the
  // scores.
  if (GetSafeHwnd()) return true;
  LoadRgnImage(AfxGetInstanceHandle(), kScoreRegion, RGB(255, 0, 255));
  return Create(IDD_SCORE_VIEW, parent) != FALSE;
}

BOOL CScoreView::OnInitDialog() {
  CRgnDialog::OnInitDialog();
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImageSeal.SetLoadInfo(200, module);
  m_ImageSeal.LoadImage();
  m_ImageTitle.LoadImage(module, "GAME_END");
  m_ImageWinLose.LoadImage(module, "WINLOSR");
  m_ImageNumber.LoadImage(module, "NUMBER");
  ResetScore();
  // Centred over the parent.
  if (CWnd* parent = GetParent()) {
    CRect outer, own;
    parent->GetClientRect(&outer);
    GetWindowRect(&own);
    // A child's position counts from its parent's client origin, so half the size difference
    // centres it: a 1000 pixel parent and a 600 pixel panel give x = 200.
    SetWindowPos(nullptr, (outer.Width() - own.Width()) / 2, (outer.Height() - own.Height()) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

void CScoreView::ResetScore() {
  std::memset(m_lScore, 0, sizeof(m_lScore));
  for (std::string& name : m_strName) name.clear();
  std::memset(m_cbBytes, 0, sizeof(m_cbBytes));
  std::memset(m_lValues, 0, sizeof(m_lValues));
  m_wOwnValue = 0;
  m_lOwnScore = 0;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CScoreView::SetResult(WORD chair, const char* name, std::int64_t score, const BYTE bytes[kChairs],
                           const std::int32_t values[kValues], WORD ownValue, std::int64_t ownScore) {
  if (chair >= kChairs) return;
  m_lScore[chair] = score;
  // The name's field holds 32 bytes of GBK: a longer name is cut on a character boundary.
  std::string gbk = textcodec::Utf8ToGbk(name ? name : "");
  // The limit of 31 leaves a byte for the terminator: sixteen double-byte characters (32 bytes)
  // are cut to fifteen (30 bytes).
  gbk.resize(textcodec::GbkCutLength(gbk, 31));
  m_strName[chair] = textcodec::GbkToUtf8(gbk);
  // From here on the values belong to the whole panel, so the latest call wins. A null array keeps
  // the numbers stored before.
  if (bytes) std::memcpy(m_cbBytes, bytes, sizeof(m_cbBytes));
  if (values) std::memcpy(m_lValues, values, sizeof(m_lValues));
  m_wOwnValue = ownValue;
  m_lOwnScore = ownScore;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CScoreView::OnPaint() {
  CPaintDC paint(this);
  DrawWindow(&paint);
}

void CScoreView::DrawWindow(CDC* dc) {
  CRgnDialog::DrawWindow(dc);
  CRect client;
  GetClientRect(&client);
  if (!m_ImageSeal.IsNull()) m_ImageSeal.AlphaDrawImage(dc, client.Width() - 80, 16, RGB(255, 0, 255));
  if (!m_ImageTitle.IsNull()) m_ImageTitle.DrawImage(dc, (client.Width() - m_ImageTitle.GetWidth()) / 2, 12);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kTextColour);
  CFont* old = dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
  // Ample for the longest number printed here: a 64-bit value takes at most 20 characters with its
  // sign.
  char text[64];
  // A missing picture gives a width of 0, which skips the marks below and leaves the text in
  // place.
  const int markWidth = m_ImageWinLose.IsNull() ? 0 : m_ImageWinLose.GetWidth() / kWinLoseCells;
  const int markHeight = m_ImageWinLose.IsNull() ? 0 : m_ImageWinLose.GetHeight();
  for (int i = 0; i < kChairs; ++i) {
    const int y = kFirstRow + i * kRowGap;
    CRect name(kNameLeft, y, kNameRight, y + 20);
    dc->DrawText(m_strName[i].c_str(), -1, &name, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    std::snprintf(text, sizeof(text), "%d", m_cbBytes[i]);
    CRect byte(kNameLeft - 50, y, kNameLeft - 8, y + 20);
    dc->DrawText(text, -1, &byte, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_lScore[i]));
    CRect score(kMarkRight + 5, y, kMarkRight + 120, y + 20);
    dc->DrawText(text, -1, &score, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The mark is centred between the two mark edges and on the row's middle, y + 10. With edges
    // 235 and 325, a mark 50 wide starts at (560 - 50) / 2 = 255. The cell number times the width
    // selects the source column, so a score of zero shows cell 0.
    if (markWidth > 0)
      m_ImageWinLose.DrawImage(dc, (kMarkLeft + kMarkRight - markWidth) / 2, y + 10 - markHeight / 2, markWidth,
                               markHeight, WinLoseCell(static_cast<WORD>(i)) * markWidth, 0);
  }
  // The rows are 36 pixels apart: the first spans y 110 to 130, the fifth 254 to 274. Only the
  // first value gets the X prefix.
  for (int k = 0; k < kValues; ++k) {
    std::snprintf(text, sizeof(text), k == 0 ? "X %d" : "+ %d", m_lValues[k]);
    CRect line(96 - 80, 118 + 36 * k - 8, 147 - 60, 118 + 36 * k + 12);
    dc->DrawText(text, -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  // The own entries on the bottom line.
  const int bottom = client.Height() - 40;
  if (!m_ImageNumber.IsNull()) {
    const int w = m_ImageNumber.GetWidth() / kNumberCells, h = m_ImageNumber.GetHeight();
    // The value is unsigned, so the text holds digits alone and each maps to a cell: '7' reads
    // from 7 * w. A minus sign would give a negative offset, so the signed score below is drawn as
    // text.
    std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(m_wOwnValue));
    int x = 120;
    for (const char* p = text; *p; ++p, x += w) m_ImageNumber.DrawImage(dc, x, bottom, w, h, (*p - '0') * w, 0);
  }
  std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(m_lOwnScore));
  CRect own(310, bottom, 436, bottom + 24);
  dc->DrawText(text, -1, &own, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // The device context is the caller's, so its former font goes back in.
  dc->SelectObject(old);
}

}  // namespace joskar
