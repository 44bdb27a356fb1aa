// The settlement panel shown over the table at the end of a hand and, in
// Lorrum, after each gang settlement: names, scores, each seat's part in the
// win and the kind of win. Dragged by its body, closed by its own button.
// What the two programs show differently is a ScoreLayout value.
#pragma once

#include <array>
#include <cstdint>

#include "common/ui/WindowHelp.h"
#include "mahjong/controls/TileImages.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace keswin {

using namespace mahjong;

inline constexpr int kSeats = 4;

// Built by the game dialog from the end of a hand; the window reads the
// fields of its build (Keswin: fan counts, big-hu kind, manner; Lorrum: game
// type, gang counts, bonus money).
struct tagScoreInfo {
  WORD wBankerUser = 0;
  char szUserName[kSeats][32] = {};
  WORD wProvideUser = 0xFFFF;
  BYTE cbProvideTile = 0;
  std::int64_t lGameScore[kSeats] = {};
  DWORD dwHuKind[kSeats] = {};
  DWORD dwHuRight[kSeats] = {};
  DWORD dwGameType = 0;
  BYTE cbSoftHard[kSeats] = {};
  BYTE cbExposedGang[kSeats] = {};
  BYTE cbConcealedGang[kSeats] = {};
  BYTE cbLaiziGang[kSeats] = {};
  WORD wFanCount[kSeats] = {};
  std::int64_t lBonus[kSeats] = {};
  DWORD dwBigHuKind = 0;
  BYTE cbWinManner = 0;  // 0 on a discard, 1 small self-drawn, 2 big self-drawn
};

// Built by the game dialog from a gang settlement.
struct tagGangScoreInfo {
  BYTE cbGangView = 0;
  BYTE cbTileCount = 0;
  BYTE cbTiles[4] = {};
  BYTE cbGangKind = 0;  // 0 ordinary, 1 laizi-pi, 2 laizi
  BYTE cbGangChair = 0;
  char szUserName[kSeats][32] = {};
  std::int64_t lScoreChange[kSeats] = {};
};

// The melds handed with the score: at most 4, each a count and four tiles.
struct tagScoreMelds {
  BYTE cbMeldCount = 0;
  BYTE cbTileCount[4] = {};
  BYTE cbTiles[4][4] = {};
};

// The columns of the seat rows (left and right x of each box; a fan column
// of width 0 is not drawn) and which win lines the score view writes.
struct ScoreLayout {
  int nameLeft = 0, nameRight = 0;
  int fanLeft = 0, fanRight = 0;
  int scoreLeft = 0, scoreRight = 0;
  int statusLeft = 0, statusRight = 0;
  // Keswin: a line per winner by the manner of the win and the big-hu kind;
  // Lorrum: each seat's gang counts by game type, and the soft or hard win.
  enum class Lines : std::uint8_t { ByManner, ByGameType } lines = Lines::ByManner;
};

inline constexpr ScoreLayout kKeswinScore{14, 117, 128, 188, 190, 280, 270, 310, ScoreLayout::Lines::ByManner};
inline constexpr ScoreLayout kLorrumScore{14, 117, 0, 0, 140, 230, 260, 300, ScoreLayout::Lines::ByGameType};

class CScoreWindow : public common::CDraggedByBody {
 public:
  static constexpr UINT kCloseButton = 100;

  // `table` places the melds it keeps.
  CScoreWindow(const ScoreLayout& layout, const TileTable& table);

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetScoreInfo(const tagScoreInfo& info, const tagScoreMelds& melds);
  void SetGangScore(const tagGangScoreInfo& gang);

  BYTE GetMeldCount() const { return m_cbMeldCount; }
  const CMeldTiles& Meld(int i) const { return m_Melds[i]; }
  const tagScoreInfo& ScoreInfo() const { return m_ScoreInfo; }
  const tagGangScoreInfo& GangScore() const { return m_GangScore; }

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnMove(int x, int y) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  const MessageMap* GetMessageMap() const override;
  // Clears the record and the melds and hides the window (the close button).
  void OnCloseButton();

 protected:
  CSize BackgroundSize() override { return CSize(m_ImageBack.GetWidth(), m_ImageBack.GetHeight()); }

 private:
  void Reveal();
  void DrawRow(CDC* dc, int chair, int left, int right, const CString& text, UINT format);
  void DrawRows(CDC* dc);
  void DrawLinesByManner(CDC* dc);
  void DrawLinesByGameType(CDC* dc);
  void DrawGang(CDC* dc);
  CString StatusWord(int chair) const;
  int Winners() const;

  ScoreLayout m_Layout;
  tagScoreInfo m_ScoreInfo;
  tagGangScoreInfo m_GangScore;
  BYTE m_cbMeldCount = 0;
  std::array<CMeldTiles, 4> m_Melds;
  CSkinButton m_btClose;
  CSkinImage m_ImageBack;
};

}  // namespace keswin
