// Ardlow's score panels.

#include "ardlow/controls/ScorePanels.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "hge/layer/HgeSprite.h"

namespace ardlow {

namespace {

constexpr DWORD kScoreColour = 0xFF97BFD7;
constexpr DWORD kWhite = 0xFFFFFFFF;

// The array has one byte more than strncpy may write. Clearing it first keeps that last byte zero,
// so a name of 32 bytes or more is still terminated. A null name leaves an empty string.
void CopyName(char (&out)[kNameLength + 1], const char* name) {
  std::memset(out, 0, sizeof out);
  if (name) std::strncpy(out, name, kNameLength);
}

std::string Number(std::int64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  return text;
}

}  // namespace

// Walks the name by GBK characters, not bytes, so the cut never splits a two-byte one; `cut` keeps
// the offset just after the 15th. Sixteen two-byte characters are 32 bytes: `cut` is 30, and the
// result is those 30 bytes plus the two-byte ellipsis.
std::string DisplayName(const char* gbk, std::size_t size) {
  if (!gbk) return {};
  const std::size_t length = strnlen(gbk, size);
  std::size_t chars = 0, at = 0, cut = 0;
  while (at < length) {
    // A lead byte with nothing after it counts as a single character, so `at` cannot step past
    // `length`.
    const bool wide = static_cast<unsigned char>(gbk[at]) >= 0x81 && at + 1 < length;
    at += wide ? 2 : 1;
    if (++chars == 15) cut = at;
  }
  if (chars <= 15) return std::string(gbk, length);
  return std::string(gbk, cut) + "\xA1\xAD";  // "…"
}

// ---- score history --------------------------------------------------------------------------

float CUserTipsPanel::s_fTimer = 0;

CUserTipsPanel::CUserTipsPanel(int controlId, hge::CHgeResourceManager* manager) {
  id = controlId;
  if (manager) {
    m_pImage = manager->GetSprite("historyscore");
    m_pFont = manager->GetCnfont("commonfont");
  }
  // The size must be known before Place() builds the rectangle; without an image it stays zero.
  if (m_pImage) {
    m_fWidth = m_pImage->GetWidth();
    m_fHeight = m_pImage->GetHeight();
  }
  Place();
}

// A null entry shows zero scores but still sets the name.
void CUserTipsPanel::SetSeat(std::uint16_t chair, const char* name, const tagHistoryScore* entry) {
  if (chair >= 3) return;
  m_lTurn[chair] = entry ? entry->lTurnScore : 0;
  m_lTotal[chair] = entry ? entry->lCollectScore : 0;
  CopyName(m_szName[chair], name);
}

void CUserTipsPanel::ClearSeat(std::uint16_t chair) {
  if (chair >= 3) return;
  m_lTurn[chair] = m_lTotal[chair] = 0;
  CopyName(m_szName[chair], nullptr);
}

void CUserTipsPanel::SetPosition(float x, float y, std::uint32_t side) {
  m_fX = x;
  m_fY = y;
  m_nSide = side & 3;
  Place();
}

// Only the coordinate across the anchored edge moves with m_fInside. On side 0 with x 0, width 200
// and 30 pixels inside, left is -170 and the right edge lies at 30; on side 2 with x 1000, left is
// 970.
void CUserTipsPanel::Place() {
  float left = m_fX, top = m_fY;
  switch (m_nSide) {
    case 0: left = m_fX - m_fWidth + m_fInside; break;
    case 1: top = m_fY - m_fHeight + m_fInside; break;
    case 2: left = m_fX - m_fInside; break;
    default: top = m_fY - m_fInside; break;
  }
  rect.Set(left, top, left + m_fWidth, top + m_fHeight);
}

// A slide under way is never turned round. If the mouse leaves during it, the panel opens fully
// first, and a later call, finding m_cbMoving cleared, starts the way back.
void CUserTipsPanel::MouseMove(float x, float y) {
  if (rect.TestPoint(x, y)) {
    m_cbHover = 1;
    if (!m_cbShown && !m_cbMoving) m_cbShown = m_cbMoving = 1;
  } else {
    m_cbHover = 0;
    if (m_cbShown && !m_cbMoving) {
      m_cbShown = 0;
      m_cbMoving = 1;
    }
  }
}

// Takes at most one step a call, however long the frame was, because the timer goes back to zero
// instead of keeping the remainder.
void CUserTipsPanel::Update(float dt) {
  s_fTimer += dt;
  if (!m_cbMoving || s_fTimer <= kStepSeconds) return;
  s_fTimer = 0;
  // Sides 1 and 3 slide vertically, so their full travel is the height.
  const float whole = (m_nSide & 1) ? m_fHeight : m_fWidth;
  if (m_cbShown) {
    m_fInside += kStepPixels;
    // Steps of 4 from 30 seldom land on the full size: for a width of 200 they reach 198, then
    // 202, which is set back to 200.
    if (m_fInside >= whole) {
      m_fInside = whole;
      m_cbMoving = 0;
    }
  } else {
    m_fInside -= kStepPixels;
    if (m_fInside <= kPeek) {
      m_fInside = kPeek;
      m_cbMoving = 0;
    }
  }
  // Render and MouseMove both work from the rectangle, so it has to follow each step.
  Place();
}

void CUserTipsPanel::Render() {
  if (!bVisible) return;
  if (m_pImage) m_pImage->Render(rect.x1, rect.y1);
  for (int seat = 0; seat < 3; ++seat) {
    const float y = rect.y1 + 34 + 24 * static_cast<float>(seat);
    hge::DrawGlyphText(m_pFont, DisplayName(m_szName[seat]).c_str(), rect.x1 + 34, y, kWhite, 70);
    hge::DrawGlyphText(m_pFont, Number(m_lTurn[seat]).c_str(), rect.x1 + 106, y, kScoreColour, 50);
    hge::DrawGlyphText(m_pFont, Number(m_lTotal[seat]).c_str(), rect.x1 + 158, y, kScoreColour, 46);
  }
}

// ---- game end -------------------------------------------------------------------------------

CGameEndPanel::CGameEndPanel(int controlId, hge::CHgeResourceManager* manager) {
  id = controlId;
  bVisible = false;
  if (manager) {
    m_pImage = manager->GetSprite("gameend");
    m_pWin = manager->GetSprite("swin");
    m_pLost = manager->GetSprite("slost");
    m_pFont = manager->GetCnfont("commonfont");
  }
  SetPosition(0, 0);
}

void CGameEndPanel::SetSeat(std::uint16_t chair, const char* name, std::int64_t score) {
  if (chair >= 3) return;
  m_lScore[chair] = score;
  CopyName(m_szName[chair], name);
}

void CGameEndPanel::SetPosition(float x, float y) {
  m_fX = x;
  m_fY = y;
  const float w = m_pImage ? m_pImage->GetWidth() : 0, h = m_pImage ? m_pImage->GetHeight() : 0;
  rect.Set(x, y, x + w, y + h);
}

// An out-of-range chair scores 0 and so gets no mark.
int CGameEndPanel::Mark(std::uint16_t chair) const {
  const std::int64_t score = Score(chair);
  return score > 0 ? 1 : score < 0 ? -1 : 0;
}

void CGameEndPanel::Render() {
  if (!bVisible) return;
  if (m_pImage) m_pImage->Render(m_fX, m_fY);
  for (std::uint16_t row = 0; row < 3; ++row) {
    const float y = m_fY + 150 + 40 * static_cast<float>(row);
    hge::DrawGlyphText(m_pFont, DisplayName(m_szName[row]).c_str(), m_fX + 40, y + 6, kWhite, 100);
    hge::DrawGlyphText(m_pFont, Number(m_lScore[row]).c_str(), m_fX + 160, y + 6, kWhite, 70);
    hge::CHgeSprite* mark = Mark(row) > 0 ? m_pWin : Mark(row) < 0 ? m_pLost : nullptr;
    // Centres the mark in a box 90 wide and 28 high: one of 50 by 20 is drawn 20 pixels in and 4
    // down.
    if (mark) mark->Render(m_fX + 250 + (90 - mark->GetWidth()) / 2, y + (28 - mark->GetHeight()) / 2);
  }
}

}  // namespace ardlow
