// What the character-card games' choice and result windows share: the looks
// of the claim window and the win offer (their buttons, bands and the answer
// they post), the black-on-grey outlined text of the result windows, and the
// result window itself: a body-dragged window the size of its background
// picture (bitmap 164), shown with a copy of the game's result record and
// painted by the game. Leaves out each game's record, rows, cards and texts.
#pragma once

#include "common/ui/ChoiceWindows.h"
#include "common/ui/Messages.h"
#include "common/ui/WindowHelp.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"
#include "zipai/controls/ControlMessages.h"

namespace zipai {

// The win and pass buttons (bitmaps 159 and 158) of ids `winButton` and
// `passButton`: the win posts (winAction, 0), the pass (0, 0), as IDM_OPERATE.
constexpr common::ChoiceButtons HuButtons(UINT winButton, UINT passButton, WPARAM winAction) {
  return {.winButton = winButton,
          .passButton = passButton,
          .winBitmap = 159,
          .passBitmap = 158,
          .message = common::messages::IDM_OPERATE,
          .winAction = winAction,
          .passAction = 0};
}

inline constexpr UINT kClaimWinButton = 100;
inline constexpr UINT kClaimPassButton = 101;

// The claim window: rows of `rowHeight` under the hand cursor, the band of
// bitmaps 172 to 174, `width` wide.
constexpr common::CClaimWindowBase::Look ClaimLook(WPARAM winAction, int rowHeight,
                                                   int width = common::CClaimWindowBase::kWidth) {
  return {.buttons = HuButtons(kClaimWinButton, kClaimPassButton, winAction),
          .rowHeight = rowHeight,
          .rowCursor = IDC_HAND_CURSOR,
          .top = 172,
          .middle = 173,
          .bottom = 174,
          .width = width};
}

// The win offer: buttons 202 and 203, the band of bitmaps 184 to 186.
constexpr common::COfferWindowBase::Look HuOfferLook(WPARAM winAction) {
  return {.buttons = HuButtons(202, 203, winAction), .left = 184, .middle = 185, .right = 186};
}

// A result window's text: black, outlined in grey.
void ResultText(CDC* dc, const CString& text, int x, int y);

// The result window's frame; a game's window draws the result over the
// background (DrawResult).
class CResultWindowBase : public common::CDraggedByBody {
 public:
  static constexpr UINT kBackground = 164;

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Loads the background and takes its size.
  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnPaint() override;
  // Draws the result over the background into `dc`; the window's paint.
  virtual void DrawResult(CDC* dc) = 0;

 protected:
  // Enabled and shown when `show` is 1, hidden otherwise, and repainted;
  // nothing before the window is made.
  void ShowOrHide(BYTE show);

  CSkinImage m_ImageBack;
};

// The result window of a game whose result record is `Info`.
template <class Info>
class TResultWindow : public CResultWindowBase {
 public:
  // Copies the record; shown when `show` is 1, hidden otherwise.
  void ShowResult(const Info& info, BYTE show) {
    m_Info = info;
    ShowOrHide(show);
  }
  const Info& GetResult() const { return m_Info; }

  int OnCreate(LPCREATESTRUCT cs) override {
    m_Info = {};
    return CResultWindowBase::OnCreate(cs);
  }

 protected:
  Info m_Info = {};
};

}  // namespace zipai
