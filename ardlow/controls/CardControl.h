// The card controls of Ardlow's drawn table, GUI objects of the engine's GUI:
// CHgeCardControl shows a row (or a column) of one seat's cards, a hand or
// the cards just played, and lets the player select cards of his own hand
// with clicks and drags; CHgeBackCardControl shows the banker's three back
// cards and leaves out the one whose turning animation plays in its place.
// The card image is a grid of 13 columns by 5 rows: a row per colour, column
// value - 1; row 4 holds the small joker, the big joker and the back.
// Leaves out what the cards mean: the dialog fills the controls.
#pragma once

#include <cstdint>
#include <vector>

#include "hge/layer/HgeGui.h"
#include "hge/layer/HgeResourceManager.h"
#include "hge/layer/HgeSprite.h"
#include "win/windef.h"

namespace ardlow {

inline constexpr int kMaxDrawnCards = 20;

#pragma pack(push, 1)
struct tagCardItem {
  std::uint8_t cbMarked;    // drawn raised; during a drag, what the drag will select
  std::uint8_t cbSelected;
  std::uint8_t cbCardData;  // 0: drawn as a back
};
#pragma pack(pop)
static_assert(sizeof(tagCardItem) == 3);

// Alignment of the anchor: 0 left or top, 1 centre, 2 right or bottom.
enum : std::uint32_t { ALIGN_NEAR = 0, ALIGN_CENTER = 1, ALIGN_FAR = 2 };

class CHgeCardControl : public hge::CHgeGuiControl {
 public:
  // One image (played cards, the back cards).
  CHgeCardControl(int id, hge::CHgeResourceManager* manager, const char* image, bool flag);
  // A hand: the card image, the small or back image, the anchor.
  CHgeCardControl(int id, hge::CHgeResourceManager* manager, const char* image, const char* second, float x, float y);
  ~CHgeCardControl() override = default;

  void SetCards(const std::uint8_t* cards, int count);
  // Copies the selected cards in order, at most `room`.
  int GetShootCards(std::uint8_t* out, int room) const;
  void SetShootCards(const std::uint8_t* cards, int count);
  void ShootAll(bool flag);
  void SetShowFaces(bool flag) { m_cbShowFaces = flag ? 1 : 0; }
  void SetAllowSelect(bool flag) { m_cbAllowSelect = flag ? 1 : 0; }
  void SetHorizontal(bool flag);
  void SetVisible(bool flag) { bVisible = flag; }
  void SetOwner(HWND owner) { m_hOwner = owner; }
  void SetSpacing(float x, float y, float raise);
  void SetPosition(float x, float y, std::uint32_t alignX, std::uint32_t alignY);
  void FitSpacing(float width, int count);

  int GetCardCount() const { return static_cast<int>(m_Items.size()); }
  const std::vector<tagCardItem>& Items() const { return m_Items; }
  float GetPositionX() const { return m_fAnchorX; }
  float GetPositionY() const { return m_fAnchorY; }
  float GetSpacingX() const { return m_fSpacingX; }
  float GetSpacingY() const { return m_fSpacingY; }
  bool IsHorizontal() const { return m_cbHorizontal != 0; }
  bool IsShowFaces() const { return m_cbShowFaces != 0; }
  bool IsAllowSelect() const { return m_cbAllowSelect != 0; }
  float CellWidth() const { return m_fCellW; }
  float CellHeight() const { return m_fCellH; }
  // The number of cards in "num" digits, the tens only when not 0.
  void DrawCardCount(float x, float y);
  // Index of the card under a point of the table, -1 for none or a column.
  int HitTest(float x, float y) const;

  // GUI hooks.
  void Render() override;
  bool OnMouseMove(float x, float y) override;
  bool OnLButton(bool pressed) override;
  bool OnRButton(bool pressed) override;
  // Posts the play message to the owner (the right button held over the table).
  void PostCardOut() const;

 protected:
  void Recalculate();
  void DrawCard(std::uint8_t card, float x, float y);
  // Draws the items from the first, leaving out index `skip` (-1 none).
  void DrawItems(int skip);

  std::uint8_t m_cbShowFaces = 0;
  std::uint8_t m_cbHorizontal = 1;
  std::uint8_t m_cbAllowSelect = 0;
  std::uint8_t m_cbDragging = 0;
  float m_fSpacingX = 20, m_fSpacingY = 19, m_fRaise = 20;
  float m_fAnchorX = 0, m_fAnchorY = 0;
  std::uint32_t m_nAlignX = ALIGN_CENTER, m_nAlignY = ALIGN_CENTER;
  float m_fMouseX = 0, m_fMouseY = 0, m_fPressX = 0, m_fPressY = 0;  // table coordinates
  std::vector<tagCardItem> m_Items;
  HWND m_hOwner = nullptr;
  hge::CHgeSprite* m_pImage = nullptr;
  hge::CHgeSprite* m_pSecond = nullptr;
  hge::CHgeSprite* m_pDigits = nullptr;
  float m_fOriginX = 0, m_fOriginY = 0, m_fCellW = 0, m_fCellH = 0;
  float m_fDigitOriginX = 0, m_fDigitOriginY = 0, m_fDigitW = 0, m_fDigitH = 0;
};

class CHgeBackCardControl : public CHgeCardControl {
 public:
  static constexpr std::uint32_t kRevealDone = 255;

  CHgeBackCardControl(int id, hge::CHgeResourceManager* manager, const char* image, bool flag)
      : CHgeCardControl(id, manager, image, flag) {}
  std::uint32_t GetRevealStep() const { return m_nRevealStep; }
  void SetRevealStep(std::uint32_t step) { m_nRevealStep = step; }
  void Render() override;

 private:
  std::uint32_t m_nRevealStep = kRevealDone;
};

// The cell of a card byte in the 13 x 5 grid: column and row.
void CardCell(std::uint8_t card, int* column, int* row);

}  // namespace ardlow
