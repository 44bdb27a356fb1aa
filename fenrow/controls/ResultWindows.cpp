/*
 * Paints the two windows that show a winning hand: the result of a finished hand and the offer of
 * a win. Each keeps its own copy of what it is given, and painting reads only those members, so a
 * repaint needs nothing from the caller. ShowResult stores the record, shows the window and
 * invalidates it, and OnPaint then puts DrawResult's text and cards over the background picture.
 * ShowHuOffer stores the offer before it hands over to the base class's ShowOffer. Both painters
 * cap a weave at five cards, the width of its row in tagHuLayout.
 */
#include "fenrow/controls/ResultWindows.h"

#include <algorithm>
#include <string>

#include "common/ui/OutlinedText.h"
#include "common/ui/WindowHelp.h"
#include "fenrow/controls/CardImages.h"
#include "fenrow/controls/ControlMessages.h"
#include "fenrow/rules/GameRules.h"
#include "platform/skin/SkinControls.h"
#include "win/textcodec.h"

namespace fenrow {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);
// All three channels hold the same value, so the blue-green-red byte order of a COLORREF makes no
// difference here.
constexpr COLORREF kOutline = 0x646464;

void Text(CDC* dc, const CString& text, int x, int y) { common::DrawOutlinedText(dc, text, kInk, kOutline, x, y); }

// An upright table card from the jing strip when `jing`, else the plain one.
void DrawUpright(CDC* dc, BYTE card, bool jing, int x, int y) {
  g_CardResource.Strip(jing ? STRIP_TABLE_BOTTOM_JING : STRIP_TABLE_BOTTOM).DrawCard(dc, card, x, y);
}

// Tests the high nibble only: 0x15 is a jing card, 0x25 is not, and an empty place (0) falls to
// the plain strip.
bool IsJing(BYTE card) { return (card & 0xF0) == 0x10; }

}  // namespace

// ---- CScoreWindow ------------------------------------------------------------------

BOOL CScoreWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CScoreWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_ImageBack.SetLoadInfo(kBackground, AfxGetInstanceHandle());
  // The window takes the size of its picture; SWP_NOMOVE makes the two zeros irrelevant. If the
  // picture fails to load, the rectangle given to Create stays and creation still succeeds.
  if (m_ImageBack.LoadImage())
    SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), SWP_NOMOVE | SWP_NOZORDER);
  return 0;
}

void CScoreWindow::ShowResult(const tagHandResult& result, WORD forcedQuit) {
  m_Result = result;
  // DrawResult uses this chair as an index into three names, so a value of 3 or more is stored as
  // 0xFFFF, which its `< 3` test reads as nobody.
  m_wForcedQuit = forcedQuit < 3 ? forcedQuit : WORD{0xFFFF};
  // Before the window exists the result is only stored; the first paint after creation will draw
  // it.
  if (!GetSafeHwnd()) return;
  EnableWindow(TRUE);
  ShowWindow(SW_SHOW);
  Invalidate(FALSE);
}

void CScoreWindow::SetRateValue(std::int32_t a, std::int32_t b) {
  // Unchanged rates cause no repaint.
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
    // The number of zero scores decides the header, the win kind and whether the layout is drawn.
    // Scores 20, -10, -10 give 0 and the kind 自摸; 10, -10, 0 give 1 and 胡牌; 0, -30, 0 give 2 and
    // 退出, with the one chair that has a score named.
    int zeros = 0;  // scores read by value: the record is packed
    for (int i = 0; i < 3; ++i) zeros += std::int64_t{r.lScore[i]} == 0;
    const bool forced = m_bGunCounts && m_wForcedQuit < 3;
    if (forced) {
      Text(dc, names[m_wForcedQuit].c_str(), 20, 50);
    } else if (zeros >= 2) {
      for (int i = 0; i < 3; ++i)
        if (std::int64_t{r.lScore[i]} != 0) Text(dc, names[i].c_str(), 20, 50);
    } else if (r.cbWinner < 3) {
      Text(dc, names[r.cbWinner].c_str(), 20, 50);
    }
    static const char* const kWinKind[4] = {"自摸", "胡牌", "退出", ""};
    const char* kind = kWinKind[zeros];
    // With gun counts on, a known forced quit overrides the kind taken from the scores, and so do
    // three zero scores, whose own entry is blank.
    if (m_bGunCounts && (forced || zeros == 3)) kind = "强退";
    Text(dc, kind, 124, 50);
    CString points;
    const std::int32_t hu = r.lPoints;  // a packed field, read by value
    if (m_bGunCounts)
      points.Format("胡数：%d  枪数：%d", hu, ResultGunCount(hu));
    else
      points.Format("点数:%d", hu);
    Text(dc, points, 212, 50);
    for (int i = 0; i < 3; ++i) {
      const int y = 95 + 20 * i;
      Text(dc, names[i].c_str(), 20, y);
      CString score;
      score.Format("%I64d", static_cast<long long>(r.lScore[i]));
      Text(dc, score, 124, y);
      // The rows go by chair, not by the zero count. With winner 1 and provider 2, row 1 shows 胡牌,
      // row 2 放冲 and row 0 nothing; a winner of 3 or more matches no row.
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
      // The eyes form a ninth column: 274 is 50 + 28 * 8, the place after the last weave.
      for (int e = 0; e < 2; ++e) DrawUpright(dc, layout.cbEyeCards[e], IsJing(layout.cbEyeCards[e]), 274, 193 + 13 * e);
    }
  }
  // The old font goes back before `font` is destroyed, since GDI cannot delete a font while it is
  // selected into a DC.
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
}

// ---- CHuWindow ----------------------------------------------------------------------

CHuWindow::CHuWindow()
    : COfferWindowBase({.buttons = {.winButton = kWinButton,
                                    .passButton = kPassButton,
                                    .winBitmap = 166,
                                    .passBitmap = 172,
                                    .message = IDM_OPERATE,
                                    .winAction = 0x80,
                                    .passAction = kDeclined},
                        .left = 223,
                        .middle = 221,
                        .right = 220}) {}

void CHuWindow::ShowHuOffer(tagHuLayout layout, BYTE score, BYTE huCount, BYTE mainJing) {
  m_Layout = layout;
  m_cbScore = score;
  m_cbHuCount = huCount;
  m_cbMainJing = mainJing;
  // Comes last, so that any LayoutWidth or paint call it leads to already sees the new offer.
  ShowOffer();
}

int CHuWindow::LayoutWidth() const {
  int cards = 0;
  // Uses the same cap of five as OnPaint, so width and drawing count the same cards: eight weaves
  // of three give (24 + 14) * 15 = 570.
  for (BYTE count : m_Layout.cbWeaveCount) cards += std::min<int>(count, 5);
  return (cards + 14) * 15;
}

void CHuWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  PaintBand(dc, paint.client.Width());

  // Declared outside the fallback branch because it must outlive its selection into the DC.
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
    // An empty weave takes no room, not even the gap. A weave of three starting at x = 10 is drawn
    // at 10, 27 and 44, and the next one starts at 61 + 8 = 69.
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
  if (m_bGunCounts)
    text.Format("枪数:%ld", static_cast<int>(OfferGunCount(m_cbHuCount)));
  else
    text.Format("分数:%ld分", static_cast<int>(m_cbScore));
  Text(dc, text, 200, 103);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
}

}  // namespace fenrow
