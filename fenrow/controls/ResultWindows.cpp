#include "fenrow/controls/ResultWindows.h"

#include <algorithm>
#include <string>

#include "common/ui/OutlinedText.h"
#include "common/ui/WindowHelp.h"
#include "fenrow/controls/CardImages.h"
#include "fenrow/controls/ControlMessages.h"
#include "platform/skin/SkinControls.h"
#include "win/textcodec.h"

namespace fenrow {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kOutline = 0x646464;

void Text(CDC* dc, const CString& text, int x, int y) { common::DrawOutlinedText(dc, text, kInk, kOutline, x, y); }

// An upright table card from the jing strip when `jing`, else the plain one.
void DrawUpright(CDC* dc, BYTE card, bool jing, int x, int y) {
  g_CardResource.Strip(jing ? STRIP_TABLE_BOTTOM_JING : STRIP_TABLE_BOTTOM).DrawCard(dc, card, x, y);
}

bool IsJing(BYTE card) { return (card & 0xF0) == 0x10; }

}  // namespace

// ---- CScoreWindow ------------------------------------------------------------------

BOOL CScoreWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CScoreWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_ImageBack.SetLoadInfo(kBackground, AfxGetInstanceHandle());
  if (m_ImageBack.LoadImage())
    SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), SWP_NOMOVE | SWP_NOZORDER);
  return 0;
}

void CScoreWindow::ShowResult(const tagHandResult& result) {
  m_Result = result;
  if (!GetSafeHwnd()) return;
  EnableWindow(TRUE);
  ShowWindow(SW_SHOW);
  Invalidate(FALSE);
}

void CScoreWindow::SetRateValue(std::int32_t a, std::int32_t b) {
  if (a == m_lRate[0] && b == m_lRate[1]) return;
  m_lRate[0] = a;
  m_lRate[1] = b;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CScoreWindow::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  m_ImageBack.AlphaDrawImage(&dc, 0, 0, kKey);
  DrawResult(&dc);
}

void CScoreWindow::DrawResult(CDC* dc) {
  CFont font;
  font.CreatePointFont(110, "宋体");
  CFont* oldFont = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const tagHandResult& r = m_Result;
  if (r.cbDrawn == 1) {
    Text(dc, "运气都不好,本局黄牌了!", m_nDrawnLineLeft, 50);
  } else {
    DrawUpright(dc, r.cbFirstCard, IsJing(r.cbFirstCard), 50, 307);
    DrawUpright(dc, r.cbMainJing, true, 140, 307);
    std::string names[3];
    for (int i = 0; i < 3; ++i) names[i] = textcodec::GbkFieldToUtf8(r.szName[i], sizeof(r.szName[i]));
    int zeros = 0;  // scores read by value: the record is packed
    for (int i = 0; i < 3; ++i) zeros += std::int64_t{r.lScore[i]} == 0;
    if (zeros >= 2) {
      for (int i = 0; i < 3; ++i)
        if (std::int64_t{r.lScore[i]} != 0) Text(dc, names[i].c_str(), 20, 50);
    } else if (r.cbWinner < 3) {
      Text(dc, names[r.cbWinner].c_str(), 20, 50);
    }
    static const char* const kWinKind[4] = {"自摸", "胡牌", "退出", ""};
    Text(dc, kWinKind[zeros], 124, 50);
    CString points;
    points.Format("点数:%d", r.lPoints);
    Text(dc, points, 212, 50);
    for (int i = 0; i < 3; ++i) {
      const int y = 95 + 20 * i;
      Text(dc, names[i].c_str(), 20, y);
      CString score;
      score.Format("%I64d", static_cast<long long>(r.lScore[i]));
      Text(dc, score, 124, y);
      if (i == r.cbWinner)
        Text(dc, r.wProvideUser == r.cbWinner ? "自摸" : "胡牌", 212, y);
      else if (i == r.wProvideUser)
        Text(dc, "放冲", 212, y);
      if (i == r.wBankerUser) Text(dc, "庄", 270, y);
    }
    if (zeros < 2) {
      const tagHuLayout& layout = r.HuLayout;
      for (int w = 0; w < 8; ++w) {
        const int count = std::min<int>(layout.cbWeaveCount[w], 5);
        for (int k = 0; k < count; ++k) {
          const BYTE card = layout.cbWeaveCards[w][k];
          DrawUpright(dc, card, IsJing(card), 50 + 28 * w, 193 + 13 * k);
        }
      }
      for (int e = 0; e < 2; ++e) DrawUpright(dc, layout.cbEyeCards[e], IsJing(layout.cbEyeCards[e]), 274, 193 + 13 * e);
    }
  }
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
}

// ---- CHuWindow ----------------------------------------------------------------------

BOOL CHuWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

const MessageMap* CHuWindow::GetMessageMap() const {
  static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                    .OnCommand(kWinButton, &CHuWindow::OnWin)
                                    .OnCommand(kPassButton, &CHuWindow::OnPass);
  return &map;
}

int CHuWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  ::SetClassLongPtr(m_hWnd, GCL_HBRBACKGROUND, 0);
  const HINSTANCE module = AfxGetInstanceHandle();
  CRect empty;
  m_btPass.Create(nullptr, WS_CHILD | WS_VISIBLE, empty, this, kPassButton);
  m_btWin.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, empty, this, kWinButton);
  m_btWin.SetButtonImage(166, module, false, 5);
  m_btPass.SetButtonImage(172, module, false, 5);
  m_ImageLeft.SetLoadInfo(223, module);
  m_ImageMiddle.SetLoadInfo(221, module);
  m_ImageRight.SetLoadInfo(220, module);
  return 0;
}

void CHuWindow::ShowHuOffer(tagHuLayout layout, BYTE score, BYTE huCount, BYTE mainJing) {
  m_Layout = layout;
  m_cbScore = score;
  m_cbHuCount = huCount;
  m_cbMainJing = mainJing;
  if (!GetSafeHwnd()) return;
  m_btWin.EnableWindow(TRUE);
  m_btPass.EnableWindow(TRUE);
  RecalcLayout();
  EnableWindow(TRUE);
  ShowWindow(SW_SHOW);
  Invalidate(FALSE);
}

void CHuWindow::SetPosition(int x, int y) {
  m_nX = x;
  m_nY = y;
  RecalcLayout();
}

int CHuWindow::LayoutWidth() const {
  int cards = 0;
  for (BYTE count : m_Layout.cbWeaveCount) cards += std::min<int>(count, 5);
  return (cards + 14) * 15;
}

void CHuWindow::RecalcLayout() {
  if (!GetSafeHwnd()) return;
  const int width = LayoutWidth();
  MoveWindow(m_nX, m_nY, width, kHeight);
  CenterWindow(GetParent());
  const CSize button = m_btWin.GetButtonSize();
  const int y = 128 - button.cy;
  m_btPass.SetWindowPos(nullptr, width - 2 * button.cx - 150, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btWin.SetWindowPos(nullptr, width - button.cx - 100, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Invalidate(TRUE);
}

// The paint covers the whole window, so erasing is skipped. (Repainting from
// here with UpdateWindow would re-enter this handler while the erase is
// still pending, without end.)
BOOL CHuWindow::OnEraseBkgnd(CDC*) { return TRUE; }

void CHuWindow::OnWin() { common::PostToMainWindow(IDM_OPERATE, 0x80, 0); }

void CHuWindow::OnPass() { common::PostToMainWindow(IDM_OPERATE, kDeclined, 0); }

void CHuWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  const int width = paint.client.Width();
  m_ImageLeft.AlphaDrawImage(dc, 0, 0, kKey);
  const int middle = m_ImageMiddle.LoadImage() ? std::max(1, m_ImageMiddle.GetWidth()) : 27;
  for (int x = 20; x < width; x += middle) m_ImageMiddle.AlphaDrawImage(dc, x, 0, kKey);
  m_ImageRight.AlphaDrawImage(dc, width - 26, 0, kKey);

  CFont ownFont;
  CFont* font = CSkinResourceManager::GetDefaultFont();
  if (font == nullptr || font->GetSafeHandle() == nullptr) {
    ownFont.CreatePointFont(110, "宋体");
    font = &ownFont;
  }
  CFont* oldFont = dc->SelectObject(font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  int x = 10;
  for (int w = 0; w < 8; ++w) {
    const int count = std::min<int>(m_Layout.cbWeaveCount[w], 5);
    if (count == 0) continue;
    for (int k = 0; k < count; ++k, x += 17) DrawUpright(dc, m_Layout.cbWeaveCards[w][k], IsJing(m_Layout.cbWeaveCards[w][k]), x, 12);
    x += 8;
  }
  for (BYTE eye : m_Layout.cbEyeCards) {
    DrawUpright(dc, eye, IsJing(eye), x, 12);
    x += 17;
  }
  Text(dc, "主金:", 50, 103);
  DrawUpright(dc, m_cbMainJing, true, 83, 83);
  CString text;
  text.Format("胡数:%ld胡", static_cast<int>(m_cbHuCount));
  Text(dc, text, 120, 103);
  text.Format("分数:%ld分", static_cast<int>(m_cbScore));
  Text(dc, text, 200, 103);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
}

}  // namespace fenrow
