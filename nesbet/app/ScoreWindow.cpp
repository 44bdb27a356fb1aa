/*
 * Keeps a last and a total score for each chair, and paints a result window from a stored record.
 * SetScoreInfo copies the record and shows the window; OnPaint then draws one row per chair, with
 * Outcome choosing its word.
 */
#include "nesbet/app/ScoreWindow.h"

#include <cstdint>
#include <cstring>

#include "common/records/Saturating.h"

namespace nesbet {

namespace {

constexpr UINT kBackground = 180;
constexpr UINT kRowFormat = 0x8025;  // single line, centred both ways, end ellipsis
constexpr COLORREF kMagenta = RGB(255, 0, 255);

}  // namespace

void CHistoryScore::ResetData() {
  for (tagHistoryScore& s : m_Scores) s = {};
}

// Points into m_Scores, so a holder sees later changes, including the zeros after ResetData.
const tagHistoryScore* CHistoryScore::GetHistoryScore(WORD chair) const {
  return chair < kChairs ? &m_Scores[chair] : nullptr;
}

void CHistoryScore::SetHistoryScore(WORD chair, std::int64_t last, std::int64_t total) {
  if (chair < kChairs) m_Scores[chair] = {last, total};
}

void CHistoryScore::ClearChair(WORD chair) {
  if (chair < kChairs) m_Scores[chair] = {};
}

// The last score is replaced and the total added to: a total of 50 and a score of -80 leave -80
// and -30. The sum stops at the type's limits instead of wrapping.
void CHistoryScore::AddScore(WORD chair, std::int64_t score) {
  if (chair >= kChairs) return;
  m_Scores[chair].lLastScore = score;
  m_Scores[chair].lTotalScore = tc::SaturatingAdd(m_Scores[chair].lTotalScore, score);
}

CScoreWindow::CScoreWindow() { m_ImageBack.SetLoadInfo(kBackground, AfxGetInstanceHandle()); }

BOOL CScoreWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  m_ImageBack.LoadImage();
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

void CScoreWindow::SetScoreInfo(const tagScoreRecord& record) {
  m_Record = record;
  // The record is kept even without a window, ready for a later paint.
  if (!GetSafeHwnd()) return;
  Invalidate(FALSE);
  ShowWindow(SW_SHOW);
}

void CScoreWindow::SetTax(std::int64_t tax) {
  if (tax == m_lTax) return;
  m_lTax = tax;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// The order of tests decides. A winner who is also the provider gets the winning word, and with
// provider 0xFFFF every chair that has not won gets the drawn-round word.
const char* CScoreWindow::Outcome(int chair) const {
  const tagScoreRecord& r = m_Record;
  const bool giver = r.wProvideUser == chair;
  if (r.wWinFlag[chair] != 0) return "胡牌";
  if (r.wEndKind == 0 && giver) return "放炮";
  if (r.wProvideUser == 0xFFFF) return "荒庄";
  if (r.wEndKind == 2 && giver) return "逃跑";
  return "";
}

void CScoreWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  m_ImageBack.AlphaDrawImage(dc, 0, 0, kMagenta);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(255, 255, 255));
  CFont font;
  font.CreatePointFont(110, "宋体");
  CFont* old = dc->SelectObject(&font);
  for (int i = 0; i < kChairs; ++i) {
    const int y = 230 + 24 * i;
    // The boxes reach 35 above and 45 below the row's line, centred in them.
    const CString name(m_Record.szUserName[i], static_cast<int>(strnlen(m_Record.szUserName[i], 32)));
    // Rows are 24 apart but boxes 80 high, so they overlap; the single centred line keeps the
    // texts apart. Row 0 has y = 230, a box from 195 to 275 and its middle at 235.
    CRect nameBox(20, y - 35, 120, y + 45);
    dc->DrawText(name, name.GetLength(), &nameBox, kRowFormat);
    CString score;
    score.Format("%lld", static_cast<long long>(m_Record.lGameScore[i]));
    CRect scoreBox(120, y - 35, 180, y + 45);
    dc->DrawText(score, score.GetLength(), &scoreBox, kRowFormat);
    const char* word = Outcome(i);
    const int lineY = y;
    if (*word) dc->TextOut(210, lineY, word, static_cast<int>(std::strlen(word)));
    if (m_Record.wBankerUser == i) dc->TextOut(270, lineY, "庄", static_cast<int>(std::strlen("庄")));
  }
  dc->SelectObject(old);
}

}  // namespace nesbet
