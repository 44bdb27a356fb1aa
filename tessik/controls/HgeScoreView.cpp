// The end-of-hand score view.

#include "tessik/controls/HgeScoreView.h"

#include <cmath>
#include <cstring>

#include "hge/layer/HgeGlyphFont.h"

namespace tessik {

namespace {

// Draws the end-of-hand panel from one stored score record. LoadSprites attaches the sprites and
// notes where each strip of digits, badges or cards begins in its texture, and Render cuts single
// cells out of those strips. SetScoreInfo copies the record and works out the group points once,
// so Render only has to read them. Dragging changes x_ and y_, which Render uses directly, while
// the rectangle that GetRect returns follows only after UpdateRect or IsShown.
constexpr DWORD WINNER_COLOUR = 0xFFFC0606;
constexpr DWORD OTHER_COLOUR = 0xFFFFE060;

float Round(float v) { return std::round(v); }

}  // namespace

CHgeScoreView::CHgeScoreView() : sprites_(SLOT_COUNT) {}

void CHgeScoreView::LoadSprites(hge::CHgeResourceManager* manager, hge::CHgeGui* gui) {
  manager_ = manager;
  gui_ = gui;
  // The order must match the Slot enum, since the index picks the slot. TOTAL_DIGITS, MULTI_DIGITS
  // and SINGLE_DIGITS share one sprite name, but each has its own sprite object and origin.
  static const char* const kNames[SLOT_COUNT] = {"sprscoreview", "sprhupai",      "sprfangpao",    "sprHuKind",
                                                 "sprZJHuShu",   "sprWeaveHuShu", "sprWeaveHuShu", "sprHuShu",
                                                 "sprWeaveHuShu", "sprScoreCard"};
  sprites_.assign(SLOT_COUNT, hge::CHgeSpriteObject());
  for (int i = 0; i < SLOT_COUNT; ++i) {
    sprites_[i].Attach(manager ? manager->GetSprite(kNames[i]) : nullptr);
    float w = 0, h = 0;
    // From HUKIND on, the slots are strips whose texture rectangle moves from cell to cell while
    // drawing, so the starting corner is kept here. The earlier slots are drawn whole and need
    // none.
    if (i >= HUKIND) sprites_[i].GetTextureRect(&originX_[i], &originY_[i], &w, &h);
  }
}

void CHgeScoreView::SetScoreInfo(const tagScoreInfo& info) {
  info_ = info;
  for (int g = 0; g < MAX_HU_GROUPS; ++g) {
    const tagCardWeave& weave = info_.HuAnalysis.WeaveArray[g];
    groupPoints_[g] = weave.cbCardCount != 0 ? rules_.GetWeavePoints(weave) : 0;
  }
}

void CHgeScoreView::GetRect(hge::CHgeRect* out, bool* notComputed) const {
  out->Set(x1_, y1_, x2_, y2_);
  if (notComputed) *notComputed = notComputed_ != 0;
}

void CHgeScoreView::UpdateRect() {
  x1_ = x_;
  y1_ = y_;
  x2_ = x_ + sprites_[BACKGROUND].GetWidth();
  y2_ = y_ + sprites_[BACKGROUND].GetHeight();
  notComputed_ = 0;
}

bool CHgeScoreView::IsShown() {
  UpdateRect();
  return visible_ != 0;
}

void CHgeScoreView::OnLButton(bool down, float x, float y) {
  dragging_ = down ? 1 : 0;
  // Keeps the pointer's offset within the panel, so the grabbed point stays under the pointer:
  // with the panel at 100 and a press at 130 the offset is 30, and a move to 150 puts the panel at
  // 120.
  grabX_ = x - x_;
  grabY_ = y - y_;
}

void CHgeScoreView::OnMouseMove(float x, float y) {
  if (!dragging_) return;
  x_ = Round(x - grabX_);
  y_ = Round(y - grabY_);
}

void CHgeScoreView::DrawDigit(Slot slot, float cellWidth, int digit, float x, float y) {
  hge::CHgeSpriteObject& s = sprites_[slot];
  // The digits stand side by side from 0, so a 7 in 16 px cells begins 112 px right of the origin.
  // The digit is not checked here; callers must pass 0 to 9.
  s.SetTextureRect(originX_[slot] + cellWidth * digit, originY_[slot], cellWidth, s.GetHeight());
  s.Render(static_cast<int>(x), static_cast<int>(y));
}

void CHgeScoreView::Render() {
  if (!visible_) return;
  const float X = Round(x_), Y = Round(y_);
  const float bgHeight = sprites_[BACKGROUND].GetHeight();
  sprites_[BACKGROUND].Render(static_cast<int>(X), static_cast<int>(Y));
  // The field is unsigned, so one upper bound is enough. With -1 no chair matches, and neither the
  // winner's colour nor the mark is drawn.
  const int winner = info_.wWinUser <= 2 ? info_.wWinUser : -1;

  hge::CHgeSpriteObject& cards = sprites_[CARDS];
  auto drawCard = [&](std::uint8_t card, float x, float y, float rotation) {
    cards.SetTextureRect(originX_[CARDS] + 24.0f * CardFrameIndex(card), originY_[CARDS], 24, 87);
    if (rotation != 0) cards.RenderEx(x, y, rotation, 1.0f);
    else cards.Render(static_cast<int>(x), static_cast<int>(y));
  };
  // Turned, the card lies from x - 87 to x and from y down 24 pixels: on the
  // marks' row it would cross the middle column's mark, so it lies on the
  // free row between the groups' points and the kinds.
  if (info_.cbHuCard != 0) drawCard(info_.cbHuCard, X + 242, Y + bgHeight - 174, 1.5708f);

  // Names and scores; the marks of the winner and of the giver.
  hge::CHgeGlyphFont* font = manager_ ? manager_->GetCnfont("cnfnt_songti_12") : nullptr;
  static const float kColumns[3] = {90, 190, 280};
  for (int chair = 0; chair < 3; ++chair) {
    // The extra 33rd byte stays zero and ends a name that fills all 32. A chair with an empty name
    // is skipped whole, its score and marks included.
    char name[33] = {};
    std::memcpy(name, info_.szUserName[chair], 32);  // the field need not end with a zero
    if (name[0] == 0) continue;
    const float x = X + kColumns[chair];
    if (font) {
      font->SetColor(chair == winner ? WINNER_COLOUR : OTHER_COLOUR);
      font->SetLineSpacing(3);
      // The name goes through "%s" so that a percent sign in it is not read as a format.
      font->Print(x, Y + 345, "%s", name);
      font->Print(x, Y + 367, "%d", static_cast<int>(info_.lGameScore[chair]));
    }
    if (chair == winner) sprites_[HUPAI].Render(static_cast<int>(x), static_cast<int>(Y + 305));
    // Both marks use the same place; drawn second, this one lies over the winner's mark if the two
    // fields name the same chair.
    if (chair == info_.wProvideUser) sprites_[FANGPAO].Render(static_cast<int>(x), static_cast<int>(Y + 305));
  }

  // The winning layout, group by group, with each group's points.
  const tagHuAnalysis& layout = info_.HuAnalysis;
  float lastColumn = -1;
  for (int g = 0; g < MAX_HU_GROUPS; ++g) {
    const tagCardWeave& weave = layout.WeaveArray[g];
    if (weave.cbCardCount == 0) continue;
    // The column comes from the group's index, so an empty group leaves a gap instead of pulling
    // later ones left.
    const float column = X + 40 + 40.0f * g;
    // The count comes from the record, so it is capped before it is used to index cbCardData.
    const int count = weave.cbCardCount <= 4 ? weave.cbCardCount : 4;
    for (int j = 0; j < count; ++j)
      if (weave.cbCardData[j] != 0xFF) drawCard(weave.cbCardData[j], column, Y + 10 + 30.0f * j, 0);
    lastColumn = column;
    const int points = groupPoints_[g];
    // A single digit sits 5 px in, between the two places of a pair: 12 puts the 1 at the column
    // and the 2 13 px further on.
    if (points < 10) {
      DrawDigit(GROUP_DIGITS, 16, points, column + 5, Y + 190);
    } else {
      DrawDigit(GROUP_DIGITS, 16, points / 10 % 10, column, Y + 190);
      DrawDigit(GROUP_DIGITS, 16, points % 10, column + 13, Y + 190);
    }
  }
  // Both 0 and 0xFF mean no pair. The pair stands one column right of the last group drawn, the
  // same card twice, 30 px apart like the cards of a group.
  if (layout.cbEyeCard != 0 && layout.cbEyeCard != 0xFF && lastColumn >= 0) {
    drawCard(layout.cbEyeCard, lastColumn + 40, Y + 10, 0);
    drawCard(layout.cbEyeCard, lastColumn + 40, Y + 40, 0);
  }

  const int total = layout.cbHuPoints;
  // The total appears in two places, large and small, and only when it has exactly two digits.
  if (total >= 10 && total <= 99) {
    DrawDigit(BIG_DIGITS, 19, total / 10, X + 320, Y + 110);
    DrawDigit(BIG_DIGITS, 19, total % 10, X + 339, Y + 110);
    DrawDigit(TOTAL_DIGITS, 15, total / 10, X + 52, Y + 275);
    DrawDigit(TOTAL_DIGITS, 15, total % 10, X + 62, Y + 275);
  }
  const int multi = info_.cbShowMulti;
  // Below 100 two digits are drawn, with a leading zero: 7 shows as 07. Three digits start 5 px
  // further left, so 125 has its digits at 305, 315 and 325.
  if (multi < 100) {
    DrawDigit(MULTI_DIGITS, 15, multi / 10, X + 310, Y + 275);
    DrawDigit(MULTI_DIGITS, 15, multi % 10, X + 320, Y + 275);
  } else {
    DrawDigit(MULTI_DIGITS, 15, multi / 100, X + 305, Y + 275);
    DrawDigit(MULTI_DIGITS, 15, multi / 10 % 10, X + 315, Y + 275);
    DrawDigit(MULTI_DIGITS, 15, multi % 10, X + 325, Y + 275);
  }
  DrawDigit(SINGLE_DIGITS, 15, info_.cbShowSingle % 10, X + 195, Y + 275);

  // Winning kinds, left to right: 23 px a cell, 46 after the wide one. A
  // badge that would cover the multiplier's digits goes on a row above.
  hge::CHgeSpriteObject& kinds = sprites_[HUKIND];
  float kx = X + 215, ky = Y + 275;
  auto kind = [&](bool present, float offset, float width) {
    if (!present) return;
    // Three narrow badges start at 215, 238 and 261; a fourth at 284 would end at 306, past 303,
    // so it goes back to 215 on the row 24 px higher. The test on ky lets this happen only once.
    if (ky == Y + 275 && kx + width > X + 303) {
      kx = X + 215;
      ky = Y + 275 - 24;
    }
    kinds.SetTextureRect(originX_[HUKIND] + offset, originY_[HUKIND], width, 21);
    kinds.Render(static_cast<int>(kx), static_cast<int>(ky));
    kx += width > 22 ? 46 : 23;
  };
  // The order of the calls is the order on screen. The offsets pick cells in the strip and follow
  // their own order: the third call takes the cell at 132, the fourth the wide one at 44.
  kind(info_.wHuKind[0] & 0x20, 0, 22);
  kind(info_.wHuKind[1] & 4, 22, 22);
  kind(info_.wHuKind[1] & 8, 132, 22);
  kind(info_.wHuKind[2] & 1, 44, 44);
  kind(info_.wHuKind[3] & 0x10, 88, 22);
  kind(info_.wHuKind[4] & 0x40, 110, 22);
}

}  // namespace tessik
