// The sample's table view: three seats (the player at the bottom), the base
// score, the card played last in the middle, the player's card, and the
// Start and Play buttons, which send their ids to the game dialog.
#pragma once

#include "platform/frame/GameFrame.h"

namespace sample {

inline constexpr int kViewSeats = 3;

class CGameClientView : public CGameFrameView {
 public:
  CGameClientView();

  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  const MessageMap* GetMessageMap() const override;

  void ShowStart(bool show);
  void ShowPlay(bool show);

  CSkinButton m_btStart;
  CSkinButton m_btPlay;
  LONG m_lBaseScore = 0;   // kept from hand to hand
  BYTE m_cbHandCard = 0;   // 0: none
  BYTE m_cbTableCard = 0;  // 0: none

 private:
  void OnStart();
  void OnPlayCard();
  void DrawCard(CDC* dc, const CRect& place, BYTE card);

  CRect m_HandCard;   // where the player's card lies
  CRect m_TableCard;  // where the card played last lies
};

}  // namespace sample
