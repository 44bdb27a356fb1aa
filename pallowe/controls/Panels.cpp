// The hu panel and the operate panel.

#include "pallowe/controls/Panels.h"

#include "pallowe/controls/CardControls.h"

namespace pallowe {

namespace {

// Shrinks a 37 x 144 card to about 16 x 62, which just fits the 17 pixel step of the hu panel.
constexpr float kPanelScale = 0.43f;

// Flower counts of the hand with the offered card counted when it is
// flower-marked.
void WorkingFlower(const FlowerCounts& hand, std::uint8_t card, FlowerCounts& out) {
  // Works on a copy, so the caller's hand counts stay as they are. The slot is looked up only for
  // an odd kind, the same condition OddSlot uses.
  for (int i = 0; i < FLOWER_SLOTS; ++i) out[i] = hand[i];
  if (CGameRules::IsJingCard(card)) {
    const std::uint8_t kind = CGameRules::CardToIndex(card);
    if (CGameRules::IsOddKind(kind)) ++out[CGameRules::JingSlot(kind)];
  }
}

// The slot of a card's odd number, -1 for other cards.
int OddSlot(std::uint8_t card) {
  // The kind is checked for validity first, so the later calls never receive an invalid one.
  const std::uint8_t kind = CGameRules::CardToIndex(card);
  return CGameRules::IsValidKind(kind) && CGameRules::IsOddKind(kind) ? CGameRules::JingSlot(kind) : -1;
}

// Visibility and input are separate, so a trustee's buttons can stay in view without taking
// clicks.
void ShowButton(hge::CHgeButtonObject& b, bool show, bool enable) {
  b.Show(show);
  b.Enable(enable);
}

}  // namespace

// ---- hu panel -------------------------------------------------------------------------------

void CHuPanel::Load(hge::CHgeResourceManager* manager, hge::CHgeGui* gui) {
  left_.Attach(manager ? manager->GetSprite("sprHuLeft") : nullptr);
  mid_.Attach(manager ? manager->GetSprite("sprHuMid") : nullptr);
  hge::CreateGuiButton(hu_, gui, manager, "btnHu");
  hge::CreateGuiButton(giveUp_, gui, manager, "btnHuGiveUp");
  shown_ = false;
}

void CHuPanel::ShowButtons(bool enabled) {
  ShowButton(hu_, true, enabled);
  ShowButton(giveUp_, true, enabled);
}

// The counts are expanded once into hand_, at most kMaxHandCards cards, and Draw then only walks
// that array. A changed hand needs another call.
void CHuPanel::ShowHand(const KindCounts& counts, const FlowerCounts& handFlower, bool trustee) {
  handMode_ = true;
  handCount_ = static_cast<std::uint8_t>(CGameRules::HistogramToCards(counts, hand_, kMaxHandCards, handFlower));
  ShowButtons(!trustee);
  shown_ = true;
}

void CHuPanel::ShowDisplay(const tagHuDisplay& display, std::uint8_t value, std::uint8_t flags, bool trustee) {
  // Draw picks its source by this flag: off means the groups and the pair, on means the flat hand
  // from ShowHand.
  handMode_ = false;
  display_ = display;
  value_ = value;
  flags_ = flags;
  ShowButtons(!trustee);
  shown_ = true;
}

// Showing enables both buttons whatever the trustee state, so SetTrustee(true) has to come after
// it. Cards and mode are kept from the last ShowHand or ShowDisplay.
void CHuPanel::Show(bool show) {
  ShowButton(hu_, show, show);
  ShowButton(giveUp_, show, show);
  shown_ = show;
}

void CHuPanel::SetTrustee(bool trustee) {
  hu_.Enable(!trustee);
  giveUp_.Enable(!trustee);
}

void CHuPanel::Draw(float width, float height) {
  if (!shown_) return;
  // Placed anew on each draw, so the buttons follow a change of the view size.
  hu_.Move(width / 2 + 172, height / 2 + 27);
  giveUp_.Move(width / 2 + 82, height / 2 + 27);
  const int L = static_cast<int>(width / 2 - 284);
  const int lw = static_cast<int>(left_.GetWidth()), mw = static_cast<int>(mid_.GetWidth());
  const int ly = static_cast<int>(height / 2 - left_.GetHeight() / 2 - 5);
  left_.Render(L + lw + 7, ly);
  // Nineteen middle pieces fill the frame between two end pieces, both drawn with the left sprite;
  // the closing one stands where a twentieth middle piece would begin.
  for (int k = 1; k <= 19; ++k) mid_.Render(L + lw + k * mw, static_cast<int>(height / 2 - mid_.GetHeight() / 2));
  left_.Render(L + lw + 20 * mw, ly);
  float x = static_cast<float>(L + 60);
  constexpr float y = 294;
  if (handMode_) {
    for (int i = 0; i < handCount_; ++i, x += 17) DrawCard(hand_[i], x, y, 0, kPanelScale);
    return;
  }
  // Empty groups take no room. At width 1024 the first card stands at x 288, so a group of three
  // covers 288, 305 and 322 and the next group starts at 349. The second loop condition keeps an
  // oversized count inside the array.
  for (int g = 0; g < HU_GROUPS; ++g) {
    if (display_.cbGroupSize[g] == 0) continue;
    for (int i = 0; i < display_.cbGroupSize[g] && i < MAX_GROUP_CARDS; ++i, x += 17)
      DrawCard(display_.cbCards[g][i], x, y, 0, kPanelScale);
    x += 10;
  }
  // A zero byte draws nothing but still takes its step, so the other pair card keeps its place.
  for (std::uint8_t card : display_.cbPairCards) {
    if (card) DrawCard(card, x, y, 0, kPanelScale);
    x += 17;
  }
}

// ---- operate panel --------------------------------------------------------------------------

void COperatePanel::Load(hge::CHgeResourceManager* manager, hge::CHgeGui* gui) {
  top_.Attach(manager ? manager->GetSprite("sprControlTop") : nullptr);
  mid_.Attach(manager ? manager->GetSprite("sprControlMid") : nullptr);
  bottom_.Attach(manager ? manager->GetSprite("sprControlBut") : nullptr);
  icons_.Attach(manager ? manager->GetSprite("sprActivePic") : nullptr);
  float w = 0, h = 0;
  // The sheet's corner is remembered here, before Draw narrows the rectangle to single icons,
  // because each icon is counted from it.
  iconX_ = iconY_ = 0;
  icons_.GetTextureRect(&iconX_, &iconY_, &w, &h);
  hge::CreateGuiButton(chi_, gui, manager, "btnChi");
  hge::CreateGuiButton(giveUp_, gui, manager, "btnGiveUp");
  shown_ = false;
}

// Starts a new set of offers. Rows, card and picked row are replaced, but shown_ and the buttons
// are left to the caller.
void COperatePanel::Reset(std::uint8_t card, std::uint8_t actions) {
  actions_ = actions;
  card_ = card;
  picked_ = 0xFF;
  rows_.clear();
}

void COperatePanel::Buttons(bool chi, bool giveUp) {
  ShowButton(chi_, true, chi);
  ShowButton(giveUp_, true, giveUp);
}

void COperatePanel::ShowClaims(std::uint8_t card, std::uint8_t actions, const FlowerCounts& handFlower,
                               const FlowerCounts& lockedFlower, bool trustee, bool hold, bool watching) {
  // With none of the three claims the panel keeps its former content.
  if (!(actions & (ACTION_PENG | ACTION_ZHAO | ACTION_HUA))) return;
  Reset(card, actions);
  FlowerCounts copy;
  WorkingFlower(handFlower, card, copy);
  const int slot = OddSlot(card);
  // The order of this list is the order of the rows, counted upward from the bottom: peng, then
  // zhao, then hua, with missing ones closing up.
  for (std::uint8_t action : {ACTION_PENG, ACTION_ZHAO, ACTION_HUA}) {
    if (!(actions & action)) continue;
    std::uint8_t flower = 0;
    if (slot >= 0) {
      // Locked flowers are not free to use: two in the hand, a flower-marked offered card and one
      // locked leave 2. The comparison stops a negative result, since -1 stored in a byte would
      // read as 255.
      const int free = copy[slot] > lockedFlower[slot] ? copy[slot] - lockedFlower[slot] : 0;
      flower = static_cast<std::uint8_t>(action == ACTION_HUA && hold ? 2 : free);
    }
    rows_.push_back({action, card, flower});
  }
  Buttons(false, !trustee);
  // The rows are built for a watcher too; only the display is held back.
  shown_ = !watching;
}

// Adds a row per declarable card, guangsheng first and then hua, each list capped at
// MAX_DECLARATIONS. Unlike the claims, guangsheng takes the full flower count without deducting
// locked ones.
void COperatePanel::ShowDeclarations(std::uint8_t card, std::uint8_t actions, const tagCardList& guangsheng,
                                     const tagCardList& hua, const FlowerCounts& handFlower, bool trustee) {
  if (!(actions & (ACTION_GUANGSHENG | ACTION_HUA_HAND))) return;
  Reset(card, actions);
  FlowerCounts copy;
  WorkingFlower(handFlower, card, copy);
  if (actions & ACTION_GUANGSHENG)
    for (int i = 0; i < guangsheng.cbCount && i < MAX_DECLARATIONS; ++i) {
      const int slot = OddSlot(guangsheng.cbCards[i]);
      rows_.push_back({ACTION_GUANGSHENG, guangsheng.cbCards[i], static_cast<std::uint8_t>(slot >= 0 ? copy[slot] : 0)});
    }
  if (actions & ACTION_HUA_HAND)
    for (int i = 0; i < hua.cbCount && i < MAX_DECLARATIONS; ++i)
      rows_.push_back({ACTION_HUA_HAND, hua.cbCards[i], static_cast<std::uint8_t>(OddSlot(hua.cbCards[i]) >= 0 ? 2 : 0)});
  Buttons(false, !trustee);
  shown_ = true;
}

// Chi has no row of its own and is answered by its button. With fresh off it joins the rows
// already there, so it must come after ShowClaims, whose Reset would drop the chi bit and whose
// button call disables chi.
void COperatePanel::AddChi(std::uint8_t action, std::uint8_t card, bool fresh, bool trustee, bool watching) {
  if (action != ACTION_CHI) return;
  if (fresh) Reset(card, ACTION_CHI);
  actions_ |= ACTION_CHI;
  card_ = card;
  Buttons(!trustee, !trustee);
  shown_ = !watching;
}

void COperatePanel::Show(bool show) {
  shown_ = show;
  ShowButton(chi_, show, show);
  ShowButton(giveUp_, show, show);
}

// Touches the two buttons only. shown_ keeps its value, so Draw and HitTest go on as before.
void COperatePanel::Hide(bool show) {
  ShowButton(chi_, show, show);
  ShowButton(giveUp_, show, show);
}

void COperatePanel::SetTrustee(bool trustee) {
  giveUp_.Enable(!trustee);
  // Leaving trustee mode must not enable chi unless it was offered.
  chi_.Enable(!trustee && (actions_ & ACTION_CHI));
}

const COperatePanel::Row* COperatePanel::HitTest(float x, float y, float width, float height) {
  // Cleared first, so a miss also forgets the earlier pick.
  picked_ = 0xFF;
  if (!shown_ || rows_.empty()) return nullptr;
  const float left = static_cast<float>(static_cast<int>(width / 2 + 155));
  const float right = static_cast<float>(static_cast<int>(width / 2 + 337));
  const float bottom = static_cast<float>(static_cast<int>(height / 2 + 215 - 1.5f * bottom_.GetHeight()));
  if (x < left || x > right || y > bottom) return nullptr;
  // Rows count upward from the bottom edge: half a row above it is row 0, one and a half is row 1.
  // Points below were refused earlier, as truncation would turn a slightly negative quotient into
  // row 0.
  const int row = static_cast<int>((bottom - y) / kRowHeight);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  picked_ = static_cast<std::uint8_t>(row);
  // Points into rows_, so it is valid only until the rows are next rebuilt.
  return &rows_[row];
}

void COperatePanel::Draw(float width, float height) {
  if (!shown_) return;
  chi_.Move(width / 2 + 162, height / 2 + 184);
  giveUp_.Move(width / 2 + 252, height / 2 + 184);
  const int X = static_cast<int>(width) / 2 + 150, B = static_cast<int>(height) / 2 + 200;
  const int mh = static_cast<int>(mid_.GetHeight());
  const int rows = static_cast<int>(rows_.size());
  bottom_.Render(X, B);
  // Each row is two middle pieces high, so two rows take four pieces and the top sits right above
  // them; with no rows it rests on the bottom piece.
  for (int k = 1; k <= 2 * rows; ++k) mid_.Render(X, B - k * mh);
  top_.Render(X, B - 2 * rows * mh - static_cast<int>(top_.GetHeight()));
  const int cx = static_cast<int>(width) / 2, cy = static_cast<int>(height) / 2;
  for (int r = 0; r < rows; ++r) {
    const Row& row = rows_[r];
    const int base = 352 - 76 * r;
    // Needs the claim actions to have values no higher than ACTION_HUA and the hand declarations
    // higher ones.
    const bool claim = row.action <= ACTION_HUA;
    int total = 3, cardY = cy + 103, iconCell = 0;
    // Sets the number of cards, their height and the icon. Peng's height has no row term because
    // ShowClaims always puts it in row 0; the default case serves ACTION_HUA_HAND.
    switch (row.action) {
      case ACTION_PENG: total = 3, cardY = cy + 103, iconCell = 0; break;
      case ACTION_ZHAO: total = 4, cardY = base + 105, iconCell = 1; break;
      case ACTION_HUA: total = 5, cardY = base + 105, iconCell = 2; break;
      case ACTION_GUANGSHENG: total = 4, cardY = base + 104, iconCell = 3; break;
      default: total = 5, cardY = base + 104, iconCell = 2; break;
    }
    // The mark is taken off first, so both looks come from one card: 0x13 gives plain 0x03 and
    // marked 0x13.
    const std::uint8_t plain = static_cast<std::uint8_t>(row.card & ~0x10);
    const std::uint8_t marked = static_cast<std::uint8_t>(plain | 0x10);
    for (int i = 0; i < total; ++i) {
      // Marked cards come first: a peng with a flower count of 2 shows marked, marked, plain, at x
      // 674, 698 and 722 for width 1024.
      const bool flower = i < row.flower && OddSlot(plain) >= 0;
      DrawCard(flower ? marked : plain, static_cast<float>(cx + 162 + 24 * i), static_cast<float>(cardY), 0,
               kPanelScale);
    }
    // Icons lie side by side in cells of 48, so cell 2 starts 96 right of the remembered corner.
    icons_.SetTextureRect(iconX_ + 48.0f * iconCell, iconY_, 48, 48);
    icons_.Render(static_cast<int>(width / 2 + 280), claim ? cy + 110 - 78 * r : base + 112);
  }
}

}  // namespace pallowe
