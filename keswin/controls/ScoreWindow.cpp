/*
 * Shows the settlement of a hand or of a gang from copies of the record last handed in.
 * SetScoreInfo and SetGangScore each store one record, reset the other and then call Reveal, so
 * the two views never mix. OnPaint works from that stored state alone: a cbGangView of 1 leads to
 * DrawGang, any other value to the seat rows and the win lines the layout asks for. Closing the
 * panel empties the score record and hides the window without destroying it, so the next record
 * can bring it back.
 */
#include "keswin/controls/ScoreWindow.h"

#include <cstring>

#include "common/ui/WindowHelp.h"

namespace keswin {

namespace {

constexpr UINT kBackground = 180;
constexpr UINT kCloseBitmap = 193;
constexpr UINT kRowFormat = 0x8025;   // single line, centred both ways, end ellipsis
constexpr UINT kLeftFormat = 0x8024;  // single line, middle, left, end ellipsis
constexpr COLORREF kRowColour = RGB(255, 255, 255);
constexpr COLORREF kLineColour = RGB(200, 200, 150);

// A seat name of a record: at most 32 bytes, zero-terminated or not.
CString Name(const char (&name)[32]) { return CString(name, static_cast<int>(strnlen(name, sizeof(name)))); }

// The arguments go through C varargs, so their types must match the format: 64-bit scores are cast
// to long long for %lld and a CString to const char* for %s. BYTE and WORD counts promote to int
// and fit %d.
CString Format(const char* format, auto... args) {
  CString s;
  s.Format(format, args...);
  return s;
}

// Compares the whole value and does not test bits: 0x110000 has its own word although it is
// 0x100000 and 0x10000 together, while another mixture such as 0x30000 gives an empty word.
const char* BigHuWord(DWORD kind) {
  switch (kind) {
    case 0x20000: return "七对";
    case 0x10000: return "清一色";
    case 0x40000: return "乱将";
    case 0x100000: return "碰碰胡";
    case 0x110000: return "全球人";
    default: return "";
  }
}

}  // namespace

CScoreWindow::CScoreWindow(const ScoreLayout& layout, const TileTable& table)
    : m_Layout(layout), m_Melds(MakeDisplays<CMeldTiles, 4>(table)) {
  // OnPaint does not draw these melds; they are kept for whoever reads them through GetMeldCount
  // and Meld.
  for (CMeldTiles& meld : m_Melds) meld.m_nDirection = 1;
  m_ImageBack.Attach(static_cast<HBITMAP>(
      ::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(kBackground), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

BOOL CScoreWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

const MessageMap* CScoreWindow::GetMessageMap() const {
  // Built once, on the first call, from the base class's map plus the close button, so the base
  // handlers stay reachable.
  static const MessageMap map = MessageMap(CWnd::GetMessageMap()).OnCommand(kCloseButton, &CScoreWindow::OnCloseButton);
  return &map;
}

int CScoreWindow::OnCreate(LPCREATESTRUCT cs) {
  // The base class goes first; its -1 is passed on and stops the creation before a button exists.
  if (CDraggedByBody::OnCreate(cs) == -1) return -1;
  m_btClose.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, kCloseButton);
  m_btClose.SetButtonImage(kCloseBitmap, AfxGetInstanceHandle(), false);
  CRect client;
  GetClientRect(&client);
  // The left edge lies 27 pixels in from the right border. SWP_NOSIZE makes the two zero sizes
  // ignored, so the button keeps the size it has by now.
  m_btClose.SetWindowPos(nullptr, client.Width() - 27, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return 0;
}

void CScoreWindow::Reveal() {
  // Without a window the record is still stored by the caller and is painted once a window exists
  // and is shown.
  if (!GetSafeHwnd()) return;
  ShowWindow(SW_SHOW);
  Invalidate(FALSE);
}

void CScoreWindow::SetScoreInfo(const tagScoreInfo& info, const tagScoreMelds& melds) {
  m_ScoreInfo = info;
  // Resetting the gang record puts cbGangView back to 0, which is what makes OnPaint choose the
  // score view.
  m_GangScore = tagGangScoreInfo{};
  // The count is held to the four displays there are, but all four are filled below, so readers
  // must go by GetMeldCount.
  m_cbMeldCount = melds.cbMeldCount < 4 ? melds.cbMeldCount : 4;
  for (int i = 0; i < 4; ++i) {
    m_Melds[i].SetTiles(melds.cbTiles[i], melds.cbTileCount[i]);
    m_Melds[i].m_cbFaces = 1;
  }
  Reveal();
}

// Keeps the gang's tiles as the single meld. The gang view appears only if the record comes with
// cbGangView set to 1.
void CScoreWindow::SetGangScore(const tagGangScoreInfo& gang) {
  m_cbMeldCount = 1;
  m_Melds[0].SetTiles(gang.cbTiles, gang.cbTileCount);
  m_ScoreInfo = tagScoreInfo{};
  m_GangScore = gang;
  Reveal();
}

void CScoreWindow::OnCloseButton() {
  // A count of 0 is enough to drop the melds; the tiles themselves stay in m_Melds until the next
  // record overwrites them.
  m_cbMeldCount = 0;
  m_ScoreInfo = tagScoreInfo{};
  ShowWindow(SW_HIDE);
}

void CScoreWindow::OnMove(int x, int y) {
  CWnd::OnMove(x, y);
  Invalidate(FALSE);
}

// Combines two facts about the seat: whether it won and whether it provided the tile. With
// provider 2, a winning seat 2 reads 自摸; if seat 0 won instead, seat 0 reads 胡牌 and seat 2 放炮. The
// default provider 0xFFFF matches no seat.
CString CScoreWindow::StatusWord(int chair) const {
  const bool won = m_ScoreInfo.dwHuKind[chair] != 0;
  const bool provided = m_ScoreInfo.wProvideUser == chair;
  if (won) return provided ? "自摸" : "胡牌";
  return provided ? "放炮" : "";
}

int CScoreWindow::Winners() const {
  int n = 0;
  for (DWORD kind : m_ScoreInfo.dwHuKind) n += kind != 0;
  return n;
}

void CScoreWindow::DrawRow(CDC* dc, int chair, int left, int right, const CString& text, UINT format) {
  // Rows are 23 pixels high and touch: seat 0 fills y 227 to 250, seat 3 fills 296 to 319.
  const int bottom = 250 + 23 * chair;
  CRect box(left, bottom - 23, right, bottom);
  dc->DrawText(text, text.GetLength(), &box, format);
}

void CScoreWindow::DrawRows(CDC* dc) {
  const tagScoreInfo& s = m_ScoreInfo;
  const ScoreLayout& l = m_Layout;
  for (int i = 0; i < kSeats; ++i) {
    DrawRow(dc, i, l.nameLeft, l.nameRight, Name(s.szUserName[i]), kRowFormat);
    if (l.fanRight > l.fanLeft) DrawRow(dc, i, l.fanLeft, l.fanRight, Format("%d", s.wFanCount[i]), kRowFormat);
    DrawRow(dc, i, l.scoreLeft, l.scoreRight, Format("%lld", static_cast<long long>(s.lGameScore[i])), kRowFormat);
    DrawRow(dc, i, l.statusLeft, l.statusRight, StatusWord(i), kRowFormat);
  }
}

void CScoreWindow::DrawLinesByManner(CDC* dc) {
  const tagScoreInfo& s = m_ScoreInfo;
  const int winners = Winners();
  if (winners == 0) return;
  CFont font;
  font.CreatePointFont(100, "宋体");
  CFont* old = dc->SelectObject(&font);
  dc->SetTextColor(kLineColour);
  static const char* const kSmall[3] = {"%s胡牌   胡牌类型：\t%s\t  小胡(点炮)", "%s胡牌   胡牌类型：\t%s\t  小胡(自摸小)",
                                        "%s胡牌   胡牌类型：\t%s\t  小胡(自摸大)"};
  static const char* const kBig[3] = {"%s胡牌   胡牌类型：  %s  大胡(点炮)", "%s胡牌   胡牌类型：  %s  大胡(自摸小)",
                                      "%s胡牌   胡牌类型：  %s  大胡(自摸大)"};
  int k = 0;
  for (int i = 0; i < kSeats; ++i) {
    if (s.dwHuKind[i] == 0) continue;
    const CString name = Name(s.szUserName[i]);
    // A manner outside 0-2 gives an empty line, never another winner's text.
    CString line;
    if (s.cbWinManner <= 2) {
      // Kind 1 is the small win and takes its soft or hard word from the seat. Any other nonzero
      // kind is a big win, whose word comes from the one dwBigHuKind of the whole record.
      if (s.dwHuKind[i] == 1) {
        const char* word = s.cbSoftHard[i] == 1 ? "软胡\t" : s.cbSoftHard[i] == 2 ? "硬胡\t" : "";
        line.Format(kSmall[s.cbWinManner], static_cast<const char*>(name), word);
      } else {
        line.Format(kBig[s.cbWinManner], static_cast<const char*>(name), BigHuWord(s.dwBigHuKind));
      }
    }
    // A single winner's line sits at y 39; several start at 27 and go down by 12, so three winners
    // use 27, 39 and 51. k counts winners, not seats, which leaves no gaps.
    dc->TextOut(14, winners == 1 ? 39 : 27 + 12 * k, line);
    ++k;
  }
  // The font must leave the DC before its destructor runs, since GDI does not delete a selected
  // font properly.
  dc->SelectObject(old);
}

void CScoreWindow::DrawLinesByGameType(CDC* dc) {
  const tagScoreInfo& s = m_ScoreInfo;
  const int winners = Winners();
  if (winners == 0 || s.dwGameType < 1000 || s.dwGameType > 1002) return;
  CFont font;
  font.CreatePointFont(100, "宋体");
  CFont* old = dc->SelectObject(&font);
  dc->SetTextColor(kLineColour);
  int k = 0;
  for (int i = 0; i < kSeats; ++i) {
    // Both boxes are 35 high and centre their text, so the gang counts stand 14 pixels below the
    // name. Seat 0 has its name in 60 to 95 and its counts in 74 to 109.
    const int b = 95 + 35 * i;
    const CString name = Name(s.szUserName[i]);
    CRect top(14, b - 35, 317, b);
    dc->DrawText(name, name.GetLength(), &top, kLeftFormat);
    const CString gangs =
        s.dwGameType == 1002
            ? Format("明杠数：%d 暗杠数：%d 赖子杠数：%d 喜钱：%lld", s.cbExposedGang[i], s.cbConcealedGang[i],
                     s.cbLaiziGang[i], static_cast<long long>(s.lBonus[i]))
            : Format("明杠数：%d   暗杠数：%d ", s.cbExposedGang[i], s.cbConcealedGang[i]);
    CRect second(14, b - 21, 317, b + 14);
    dc->DrawText(gangs, gangs.GetLength(), &second, kLeftFormat);
    // Only the win line is skipped here; a seat that did not win has already had its name and gang
    // counts written.
    if (s.dwHuKind[i] == 0) continue;
    const char* kind = s.cbSoftHard[i] == 2 ? "%s胡牌     胡牌类型：硬胡" : s.cbSoftHard[i] == 1 ? "%s胡牌     胡牌类型：软胡" : nullptr;
    const CString line = kind ? Format(kind, static_cast<const char*>(name)) : CString();
    dc->TextOut(14, winners == 1 ? 39 : 27 + 12 * k, line);
    ++k;
  }
  dc->SelectObject(old);
}

void CScoreWindow::DrawGang(CDC* dc) {
  const tagGangScoreInfo& g = m_GangScore;
  const int count = g.cbTileCount < 4 ? g.cbTileCount : 4;
  // Centres a block 100 pixels wide: a background of 400 gives 150, and four tiles start at 150,
  // 180, 210 and 240.
  const int x0 = (m_ImageBack.GetWidth() - 100) / 2;
  for (int i = 0; i < count; ++i) g_TileResource.m_OwnStrip.DrawTile(dc, g.cbTiles[i], x0 + 30 * i, 60);
  static const char* const kKinds[3] = {"普通杠", "癞子皮杠", "癞子杠"};
  for (int i = 0; i < kSeats; ++i) {
    DrawRow(dc, i, 14, 117, Name(g.szUserName[i]), kRowFormat);
    DrawRow(dc, i, 160, 220, Format("%lld", static_cast<long long>(g.lScoreChange[i])), kRowFormat);
    CString kind;
    // A seat that gained gets the plain gang name; one with a change of zero or less gets it with
    // 被 in front. A kind of 3 or more leaves the text empty and keeps the index inside kKinds.
    if (g.cbGangKind < 3) kind = g.lScoreChange[i] > 0 ? CString(kKinds[g.cbGangKind]) : CString("被") + kKinds[g.cbGangKind];
    DrawRow(dc, i, 260, 380, kind, kLeftFormat);
  }
}

void CScoreWindow::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  dc->SetBkMode(TRANSPARENT);
  // OnEraseBkgnd erases nothing, so the background picture has to be laid down before any text.
  m_ImageBack.BitBlt(*dc, 0, 0);
  CFont font;
  font.CreatePointFont(110, "宋体");
  CFont* old = dc->SelectObject(&font);
  dc->SetTextColor(kRowColour);
  // Both programs show a gang settlement alike: its tiles and each seat's change.
  if (m_GangScore.cbGangView == 1) {
    DrawGang(dc);
  } else {
    // The rows come before the win lines because those switch the text colour to kLineColour and
    // do not switch it back.
    DrawRows(dc);
    if (m_Layout.lines == ScoreLayout::Lines::ByManner)
      DrawLinesByManner(dc);
    else
      DrawLinesByGameType(dc);
  }
  dc->SelectObject(old);
}

}  // namespace keswin
