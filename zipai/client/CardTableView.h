// What the character-card games' table views share, under each game's
// CGameClientView: three view seats (1 the player), the display state every
// game keeps (rate, banker, stock, prompts, hu totals, the last played card,
// the action frame, the game type and its prompt) with its setters, the
// start button that sends IDM_START, the pictures of the prompts, seats and
// actions, and the prompts' drawing; and the chat's lines of a hand's
// scores. Each game keeps its layout, its cards, windows and buttons, and
// what it draws.
#pragma once

#include <cstdint>

#include "platform/frame/GameFrame.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace zipai {

inline constexpr int kViewSeats = 3;
inline constexpr WORD kNoSeat = 0xFFFF;
inline constexpr BYTE kStockHidden = 0xFF;
inline constexpr UINT IDC_START = 100;  // the start button

// The chat's lines of a hand's scores, in red: `heading`, then " name ：score"
// for each seated chair. The scores are read by bytes (a packed record's).
void InsertHandScores(CGameFrameDlg& dlg, const char* heading, const void* scores);

class CCardTableView : public CGameFrameView {
 public:
  CCardTableView();

  // ---- setters (each redraws; "on change" ones only when the value changes) ----
  void SetMultiplier(std::int64_t rate);  // on change
  void SetBankerUser(WORD viewSeat);      // on change
  void SetStockCount(BYTE count);         // on change; kStockHidden hides it
  void SetDrawGame(BYTE flag);            // on change
  void SetPrompt(bool chooseCard, bool pleaseWait);
  void SetHuCount(WORD viewSeat, BYTE hu);  // kNoSeat sets all three
  void SetOutCardInfo(WORD viewSeat, BYTE card);

  // ---- display state ----
  std::int64_t m_lRate = 0;
  WORD m_wBankerSeat = kNoSeat;
  BYTE m_cbStockCount = kStockHidden;
  BYTE m_cbPleaseWait = 0;
  BYTE m_cbChooseCard = 0;
  BYTE m_cbDrawGame = 0;
  BYTE m_cbOutCard = 0;
  WORD m_wOutCardSeat = kNoSeat;
  BYTE m_cbHuCount[kViewSeats] = {};
  int m_nActionFrame = 0;
  std::uint32_t m_dwGameType = 0;
  BYTE m_cbShowGameType = 0;
  BYTE m_cbChooseTypePrompt = 0;
  CSkinButton m_btStart;

  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  const MessageMap* GetMessageMap() const override;

 protected:
  void Redraw() { UpdateGameView(nullptr); }
  // The shared state as a new table has it (the game type stays), the start
  // button hidden.
  void ResetSharedState();
  // Loads the shared pictures once; `image` keeps its own.
  void LoadSharedImages();
  // Makes the start button (bitmap 148, hidden).
  void CreateStartButton();
  // `image` centred across the view at `y`, magenta transparent.
  void DrawCentred(CDC* dc, CSkinImage& image, int width, int y);
  // The choose-card and please-wait prompts above the hand columns (whose
  // top is `columnTop`), as they are set.
  void DrawHandPrompts(CDC* dc, int width, int height, int columnTop);
  // `image` centred above the hand columns.
  void DrawAboveColumns(CDC* dc, CSkinImage& image, int width, int height, int columnTop);
  // The draw-game notice, when set.
  void DrawDrawGame(CDC* dc, int width, int height);

  CSkinImage m_ImagePleaseWait;  // 167
  CSkinImage m_ImageChooseCard;  // 168
  CSkinImage m_ImageActionIcon;  // 166: an action's label cells
  CSkinImage m_ImageDrawGame;    // 177
  CPngImage m_ImageActionBack;   // the action's animation frames
  CPngImage m_ImageUserFlag;     // the seat flags, the banker's fifth
  CPngImage m_ImageUserFrame;    // the seat frame

 private:
  void OnButtonStart();
  bool m_bSharedImagesLoaded = false;
};

}  // namespace zipai
