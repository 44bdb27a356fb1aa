/*
 * Lays out a hand's result as positioned text lines and paints them over a blended background,
 * inside a child window with a save button. SetScoreData stores the result and marks the summary
 * visible, but the window learns of it only through SetSummary, which shows it and asks for a
 * repaint. Painting then runs from OnPaint through Draw, which rebuilds the text from the stored
 * data each time. The window shares the summary by pointer, so the summary must outlive that use.
 */
#include "morvane/controls/ScoreWindow.h"

#include <cstdio>
#include <cstring>

#include "common/ui/WindowHelp.h"
#include "morvane/controls/ControlMessages.h"
#include "platform/skin/SkinControls.h"

namespace morvane {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr BYTE kBackAlpha = 180;
constexpr COLORREF kInk = 0x00FFFF;  // yellow
constexpr int kLineStep = 23;
constexpr int kRowsY[4] = {233, 255, 277, 299};

}  // namespace

CScoreSummary::CScoreSummary() { m_ImageBack.SetLoadInfo(kScoreBackground, AfxGetInstanceHandle()); }

int CScoreSummary::GetImageWidth() const {
  // Named so that it lives until the width has been read; a temporary would end before the next
  // statement.
  const CImageHandle back(&m_ImageBack);
  return m_ImageBack.GetWidth();
}

int CScoreSummary::GetImageHeight() const {
  const CImageHandle back(&m_ImageBack);
  return m_ImageBack.GetHeight();
}

void CScoreSummary::SetScoreData(const tagScoreSummary& data) {
  m_Data = data;
  // Names are shown up to their 31st character, whatever the copy held.
  for (auto& name : m_Data.szName) name[sizeof(name) - 1] = '\0';
  m_bVisible = true;
}

// The two check lists grow downwards from y = 30. The longest case is four chairs of one status
// plus the other list's empty message: 30 + 5 * 23 = 145, still above the fixed totals heading at
// 183.
std::vector<CScoreSummary::Line> CScoreSummary::Lines() const {
  std::vector<Line> lines;
  int y = 30;
  lines.push_back({15, y, 0, 0, "查花猪查大叫："});
  // Adds a head and a name per matching chair, or one message when none matches. Capturing y by
  // reference makes the second list continue below the first: with no matches at all, the messages
  // land at 53 and 76.
  auto list = [&](WORD status, const char* head, int left, int right, const char* none) {
    bool any = false;
    for (int c = 0; c < 4; ++c) {
      if (m_Data.wStatus[c] != status) continue;
      any = true;
      y += kLineStep;
      lines.push_back({15, y, 0, 0, head});
      lines.push_back({left, y, right, kLineStep, m_Data.szName[c]});
    }
    if (!any) {
      y += kLineStep;
      lines.push_back({15, y, 0, 0, none});
    }
  };
  list(kStatusFlowerPig, "花猪", 60, 160, "没有花猪不用赔");
  list(kStatusBigCall, "大叫玩家：", 75, 135, "没有大叫不用赔");
  lines.push_back({105, 183, 0, 0, "以下是用户的总成绩:"});
  for (int c = 0; c < 4; ++c) {
    lines.push_back({15, kRowsY[c], 0, 0, m_Data.szName[c]});
    // A signed 64-bit total takes at most 20 characters, so the buffer also has room for the label
    // and unit.
    char total[64];
    std::snprintf(total, sizeof(total), "合计：%lld分", static_cast<long long>(m_Data.lTotal[c]));
    lines.push_back({195, kRowsY[c], 0, 0, total});
  }
  return lines;
}

void CScoreSummary::Draw(CDC* dc, int width, int height) {
  if (!m_bVisible) return;
  const CImageHandle back(&m_ImageBack);
  m_ImageBack.BlendDrawImage(dc, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), 0, 0, kKey, kBackAlpha);
  CFont* old = dc->SelectObject(CSkinResourceManager::GetDefaultFont());
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kInk);
  for (const Line& l : Lines()) {
    // Lines without a box leave right at 0 and are written at their point. Names in the lists have
    // one, such as x 60 to 160, so long ones are cut.
    if (l.right > l.x) {
      CRect box(l.x, l.y, l.right, l.y + l.height);
      dc->DrawText(l.text.c_str(), &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    } else {
      dc->TextOut(l.x, l.y, l.text.c_str());
    }
  }
  dc->SelectObject(old);
}

BOOL CScoreWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CScoreWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_btSave.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, IDC_SCORE_SAVE);
  m_btSave.SetButtonImage(kScoreSaveBitmap, AfxGetInstanceHandle(), false);
  PlaceButton();
  return 0;
}

void CScoreWindow::PlaceButton() {
  // A resize before the button exists does nothing; OnCreate places it once it is made.
  if (!m_btSave.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const CSize size = m_btSave.GetButtonSize();
  m_btSave.SetWindowPos(nullptr, (client.Width() - size.cx) / 2, client.Height() - 3 - size.cy, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER);
}

void CScoreWindow::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  PlaceButton();
}

void CScoreWindow::ShowSaveButton(bool show) {
  if (m_btSave.GetSafeHwnd()) m_btSave.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The pointer is kept even before the window exists, so a later paint finds it. Null or a hidden
// summary clears the drawn result but does not hide the window.
void CScoreWindow::SetSummary(CScoreSummary* summary) {
  m_pSummary = summary;
  if (!GetSafeHwnd()) return;
  if (summary && summary->IsVisible()) ShowWindow(SW_SHOW);
  Invalidate(FALSE);
}

void CScoreWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  // What lies under the window when the background lets it through.
  paint.dc.FillSolidRect(&paint.client, RGB(0, 0, 0));
  if (m_pSummary) m_pSummary->Draw(&paint.dc, paint.client.Width(), paint.client.Height());
}

// The save request goes to the view, posted: the view hides the window and
// asks the dialog to save.
BOOL CScoreWindow::OnCommand(WPARAM wp, LPARAM lp) {
  if (LOWORD(wp) == IDC_SCORE_SAVE && HIWORD(wp) == BN_CLICKED) {
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_SCORE_SAVE, 0, 0);
    return TRUE;
  }
  return CWnd::OnCommand(wp, lp);
}

}  // namespace morvane
