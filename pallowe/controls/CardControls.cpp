// Pallowe's card controls.

#include "pallowe/controls/CardControls.h"

#include <cstdio>
#include <cstring>
#include <numbers>

#include "common/records/Saturating.h"
#include "win/textcodec.h"

namespace pallowe {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

// High nibble 2 is shifted by ten, so 0x23 gives cell 13, while 0x03 and 0x13 both give cell 3;
// the flower mark comes from the choice of strip, not from the cell.
std::uint8_t CardCell(std::uint8_t card) {
  if (!CGameRules::IsValidCard(card)) return 0;
  const std::uint8_t value = card & 0x0F;
  return (card >> 4) == 2 ? static_cast<std::uint8_t>(value + 10) : value;
}

void CCardStrip::Draw(std::uint8_t card, float x, float y, float rotation, float scaleX, float scaleY,
                      DWORD colour) const {
  // Without a sprite nothing is drawn. All cards of a strip share this sprite, so rectangle and
  // colour are set on each call; otherwise a card would inherit the last cell or the dragged
  // card's translucent colour.
  hge::CHgeSprite* sprite = Sprite();
  if (!sprite) return;
  sprite->SetTextureRect(OriginX() + kCellWidth * CardCell(card), OriginY(), kCellWidth, kCellHeight);
  sprite->SetColor(colour);
  sprite->RenderEx(x, y, rotation, scaleX, scaleY);
}

CCardStrip& PlainStrip() {
  // Built on first use and kept until the program ends, so each call returns the same strip.
  static CCardStrip strip;
  return strip;
}

CCardStrip& FlowerStrip() {
  static CCardStrip strip;
  return strip;
}

const CCardStrip& StripFor(std::uint8_t card) { return (card >> 4) == 1 ? FlowerStrip() : PlainStrip(); }

// ---- hand column ----------------------------------------------------------------------------

bool CHandColumn::SetCards(const std::uint8_t* cards, int count) {
  // The checks come before the first write, so a refused call changes nothing. The cards must not
  // point into this column's own array, which is zeroed before they are read.
  if (count < 0 || count > kMaxCards || (count > 0 && !cards)) return false;
  std::memset(cards_, 0, sizeof cards_);
  for (int i = 0; i < count; ++i) cards_[i] = cards[i];
  count_ = static_cast<std::uint8_t>(count);
  // Compact drops zero bytes and recounts, so it must run before Sort and Respace, which both work
  // from count_.
  Compact();
  Sort();
  Respace();
  return true;
}

bool CHandColumn::AddCard(std::uint8_t card) {
  if (card == 0 || count_ >= kMaxCards) return false;
  // The cards lie without gaps, so count_ is also the first free place.
  cards_[count_++] = card;
  Sort();
  Respace();
  return true;
}

bool CHandColumn::RemoveAt(int index) {
  if (index < 0 || index >= kMaxCards || cards_[index] == 0) return false;
  cards_[index] = 0;
  --count_;
  // Closing the gap keeps the kind order, so no new sort is needed.
  Compact();
  Respace();
  return true;
}

bool CHandColumn::RemoveCard(std::uint8_t card) {
  if (card == 0) return false;
  for (int i = 0; i < count_; ++i)
    if (cards_[i] == card) return RemoveAt(i);
  return false;
}

std::uint8_t CHandColumn::FindPlayable(int* index) const {
  // Scans from the end and compares kinds rather than bytes. The caller may pass a null index when
  // only the card matters.
  for (int i = count_ - 1; i >= 0; --i)
    if (cards_[i] != 0 && CGameRules::CardToIndex(cards_[i]) != lockedKind_) {
      if (index) *index = i;
      return cards_[i];
    }
  if (index) *index = kMaxCards;
  return 0;
}

void CHandColumn::Compact() {
  int to = 0;
  // Works in place: the write position never passes i, so no unread card is overwritten. 5, 0, 7
  // becomes 5, 7, 0 with a count of 2.
  for (int i = 0; i < kMaxCards; ++i)
    if (cards_[i] != 0) cards_[to++] = cards_[i];
  for (int i = to; i < kMaxCards; ++i) cards_[i] = 0;
  count_ = static_cast<std::uint8_t>(to);
}

// The locked kind, the arranged flag and the input switch survive a clear.
void CHandColumn::Clear() {
  std::memset(cards_, 0, sizeof cards_);
  count_ = 0;
  picked_ = 0xFF;
  Respace();
}

void CHandColumn::Sort() {
  // Exchange sort by kind; equal kinds are never exchanged.
  for (int i = 0; i < count_; ++i)
    for (int j = i + 1; j < count_; ++j)
      if (CGameRules::CardToIndex(cards_[i]) > CGameRules::CardToIndex(cards_[j])) std::swap(cards_[i], cards_[j]);
}

// Must run after a change of count_, because Draw uses the stored step. Five cards get 20 and span
// 80 pixels from first to last; nine get 12 and span 96.
void CHandColumn::Respace() { step_ = 2 * (15 - count_); }

void CHandColumn::SetPosition(float x, float y) {
  x_ = static_cast<float>(static_cast<int>(x));
  y_ = static_cast<float>(static_cast<int>(y));
  Respace();
}

void CHandColumn::Draw() const {
  for (int i = 0; i < count_; ++i) DrawCard(cards_[i], x_, y_ + static_cast<float>(i * step_), rotation_);
}

// ---- weave slot -----------------------------------------------------------------------------

bool CWeaveSlot::SetWeave(const std::uint8_t* cards, int count) {
  // Too many cards leave the slot untouched, while a null pointer or negative count empties it and
  // still succeeds. Visibility is set separately.
  if (count > kMaxCards) return false;
  std::memset(cards_, 0, sizeof cards_);
  count_ = 0;
  if (!cards || count <= 0) return true;
  for (int i = 0; i < count; ++i) cards_[i] = cards[i];
  count_ = static_cast<std::uint16_t>(count);
  return true;
}

void CWeaveSlot::CardPlace(int index, float* x, float* y, float* rotation) const {
  struct Way {
    float rotation, dx, dy;              // the first three: turn and step
    float offX, offY, crossRot, cdx, cdy;  // the fourth and fifth
  };
  static const Way kWays[4] = {
      {3 * kPi / 2, 0, kStep, 13, -73, 0, kStep, 0},
      {0, kStep, 0, 5, 13, kPi / 2, 0, kStep},
      {kPi / 2, 0, kStep, -45, -57, 0, kStep, 0},
      {kPi, kStep, 0, -73, -16, 3 * kPi / 2, 0, kStep},
  };
  const Way& w = kWays[direction_ & 3];
  float px = static_cast<float>(x_), py = static_cast<float>(y_);
  if (index < 3) {
    *x = px + w.dx * static_cast<float>(index);
    *y = py + w.dy * static_cast<float>(index);
    *rotation = w.rotation;
    return;
  }
  // The crosswise cards start three steps past the origin. For direction 1 at (100, 200) the first
  // three lie at x 100, 117 and 134, the fourth at (156, 213) and the fifth at (156, 230).
  px += w.dx * 3 + w.cdx * static_cast<float>(index - 3);
  py += w.dy * 3 + w.cdy * static_cast<float>(index - 3);
  *x = px + w.offX;
  *y = py + w.offY;
  *rotation = w.crossRot;
}

void CWeaveSlot::Draw() const {
  if (!visible_) return;
  for (int i = 0; i < count_; ++i) {
    float x = 0, y = 0, rotation = 0;
    CardPlace(i, &x, &y, &rotation);
    DrawCard(cards_[i], x, y, rotation, kScale);
  }
}

// ---- discard area ---------------------------------------------------------------------------

void CDiscardArea::AddDiscard(std::uint8_t card, std::uint16_t chair, std::uint16_t viewChair) {
  tagDiscardRecord r;
  r.cbCard = card;
  r.wChair = chair;
  if (viewChair < 4) {
    // Counted before use, so a seat's first card has n = 1: the bottom row starts at x 309 and
    // grows right, the top row starts at 496 and grows left.
    const int n = static_cast<int>(++placed_[viewChair]);
    r.bPlaced = true;
    switch (viewChair) {
      case 0: r.x = 513 - 17 * n, r.y = 199, r.fRotation = kPi; break;
      case 1: r.x = 546, r.y = 338 - 17 * n, r.fRotation = kPi / 2; break;
      case 2: r.x = 292 + 17 * n, r.y = 334, r.fRotation = 0; break;
      default: r.x = 258, r.y = 198 + 17 * n, r.fRotation = 3 * kPi / 2; break;
    }
  }
  records_.push_back(r);
}

void CDiscardArea::Clear() {
  records_.clear();
  // Without this reset the next discards would start where the old rows ended.
  for (std::uint32_t& n : placed_) n = 0;
}

void CDiscardArea::Draw() const {
  // The shift is applied only while drawing, so stored places stay valid when the wide setting
  // changes.
  const int shift = wide_ ? kWideShift : 0;
  for (const tagDiscardRecord& r : records_)
    if (r.bPlaced) DrawCard(r.cbCard, static_cast<float>(r.x + shift), static_cast<float>(r.y), r.fRotation, kScale);
}

// ---- dragged card ---------------------------------------------------------------------------

void CDraggedCard::Start(float x, float y, float rotation, std::uint8_t card, int sourceColumn) {
  x_ = x;
  y_ = y;
  rotation_ = rotation;
  card_ = card;
  source_ = sourceColumn;
  active_ = true;
}

void CDraggedCard::Cancel() {
  // The card byte stays readable through Card() until Clear or the next Start.
  active_ = false;
  source_ = -1;
}

void CDraggedCard::Clear() {
  card_ = 0;
  source_ = -1;
}

void CDraggedCard::Draw() const {
  if (active_) DrawCard(card_, x_, y_, rotation_, 1.0f, kColour);
}

// ---- record panel ---------------------------------------------------------------------------

void CRecordPanel::Load(hge::CHgeResourceManager* manager) {
  back_.Attach(manager ? manager->GetSprite("sprChengJiBK") : nullptr);
}

void CRecordPanel::AddResult(std::uint16_t viewChair, long long score) {
  if (viewChair >= 4) return;
  last_[viewChair] = score;
  // The running total goes through SaturatingAdd because plain signed overflow would be undefined.
  total_[viewChair] = tc::SaturatingAdd(total_[viewChair], score);
}

void CRecordPanel::SetEntry(std::uint16_t viewChair, long long last, long long total) {
  if (viewChair >= 4) return;
  last_[viewChair] = last;
  total_[viewChair] = total;
}

void CRecordPanel::Draw(hge::CHgeGlyphFont* font, const char* const names[4]) {
  back_.Render(static_cast<int>(x_), static_cast<int>(y_));
  if (!font) return;
  font->SetColor(0xFF000000);
  // Only occupied seats advance the row, so the list closes up: with users at view chairs 0 and 2
  // and y_ at 84, the texts print at 107 and 126.
  float row = y_ + 28;
  for (int v = 0; v < 4; ++v) {
    if (!names[v]) continue;
    const std::string name = ShortName(names[v], 32);
    font->Print(x_ + 13, row - 5, "%s", name.c_str());
    font->Print(x_ + 89, row - 5, "%lld", last_[v]);
    font->Print(x_ + 143, row - 5, "%lld", total_[v]);
    row += 19;
  }
}

std::string ShortName(const char* gbkName, std::size_t fieldSize) {
  if (!gbkName) return {};
  // Reads at most fieldSize bytes, so a field filled to its end needs no terminator.
  const std::size_t length = strnlen(gbkName, fieldSize);
  const std::string_view name(gbkName, length);
  if (length <= 7) return std::string(name);
  // Cutting at byte 7 could split a two-byte character: four such characters (8 bytes) become
  // three and the dots.
  return std::string(name.substr(0, textcodec::GbkCutLength(name, 7))) + "...";
}

}  // namespace pallowe
