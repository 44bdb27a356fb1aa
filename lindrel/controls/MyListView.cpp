// The side panel: players, chat log, items and buttons.

#include "lindrel/controls/MyListView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lindrel/controls/Browser.h"
#include "lindrel/controls/ChatText.h"
#include "lindrel/rules/LevelTitle.h"
#include "platform/skin/SkinControls.h"
#include "win/textcodec.h"
#include "win/wingdi.h"
#include "win/winuser.h"

namespace lindrel {

namespace {

using namespace panel;

// Runs a child dialog that shows either a chat log or a player list and passes button presses to
// its parent window as messages. Calls from outside change the stored rows, texts and counts, and
// OnPaint draws whichever list is chosen. Painting the chat also writes state: it records the link
// rectangles that OnLButtonDown later tests, and it moves the first record forward while the log
// is followed. Chat and names are stored as GBK and converted to UTF-8 for drawing; typed text
// goes the other way before it reaches the sender callback. The buttons exist only once
// OnInitDialog has run.
constexpr int kPanelWidth = 235, kPanelHeight = 768;
// In panel pixels. RepaintList invalidates just this area, and PaintChat clears it between layout
// passes, so list text has to stay inside it.
const RECT kListArea{11, 246, 199, 430};
constexpr COLORREF kBrown = RGB(0x84, 0x5E, 0x2B);
constexpr const char* kItemTips[3] = {"罗盘:%d", "重列:%d", "炸弹:%d"};

// The sizes here are placeholders: OnInitDialog moves both the input and the panel to their real
// places.
const DialogTemplate kPanelTemplate = {
    IDD, WS_CHILD, 0, 0, 160, 480, "", "宋体", 9, {{IDC_INPUT, "EDIT", ES_AUTOHSCROLL, 0, 0, 10, 10, ""}}};
// Runs during static initialisation and must stay below kPanelTemplate, since objects in one
// source file are initialised in the order they are written.
const bool kRegistered = (RegisterDialogTemplate(&kPanelTemplate), true);

// The bitmap is a resource number; x and y are the button's top left corner in panel pixels.
struct ButtonSpec {
  UINT id, bitmap;
  int x, y;
};
// OnInitDialog treats the ids from IDC_COMPASS to IDC_BOMB as item buttons, and RefreshItemButtons
// adds the item index to IDC_COMPASS, so those three must stay consecutive and in item order.
constexpr ButtonSpec kButtons[] = {
    {IDC_UP, 509, 200, 246},         {IDC_DOWN, 510, 200, 437},    {IDC_CHAT_TAB, 508, 100, 435},
    {IDC_PLAYER_TAB, 507, 150, 435}, {IDC_COLOUR, 324, 40, 455},   {IDC_SEND, 332, 170, 471},
    {IDC_CLEAR, 323, 65, 455},       {IDC_EMOTICON, 325, 15, 455}, {IDC_START, 152, 10, 512},
    {IDC_PRACTICE, 387, 12, 563},    {IDC_EXIT, 386, 115, 563},    {IDC_OPTION, 397, 35, 35},
    {IDC_EXIT_TOP, 394, 125, 35},    {IDC_COMPASS, 389, 10, 180},  {IDC_SHUFFLE, 390, 34, 180},
    {IDC_BOMB, 388, 58, 180}};

// The item whose button area holds the point, or -1.
int ItemAt(CPoint p) {
  // The vertical range matches the item buttons, which kButtons places at y 180. Each item then
  // covers 23 pixels of a 24 pixel step: 11 to 33, 35 to 57 and 59 to 81, so x 34 belongs to none.
  if (p.y < 181 || p.y > 202) return -1;
  for (int i = 0; i < 3; ++i)
    if (p.x >= 11 + 24 * i && p.x <= 33 + 24 * i) return i;
  return -1;
}

// Item buttons tell the panel where the mouse is, as the panel's own area does.
class CItemButton : public CSkinButton {
 public:
  // A child window gets its own mouse moves, so without this the panel would not see the pointer
  // over an item. The point is relative to the button and is shifted by the button's place in the
  // panel: (5, 5) on the compass at (10, 180) becomes (15, 185), which ItemAt maps to item 0.
  void OnMouseMove(UINT flags, CPoint point) override {
    CSkinButton::OnMouseMove(flags, point);
    CRect rc;
    GetWindowRect(&rc);
    if (CWnd* parent = GetParent()) {
      parent->ScreenToClient(&rc);
      parent->SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(rc.left + point.x, rc.top + point.y));
    }
  }
};

}  // namespace

// ---- CAInfo -------------------------------------------------------------------------------

BOOL CAInfo::Create(CWnd* parent, int x, int y) {
  // The window takes the size of its picture, or 60 by 18 if the bitmap does not load. It is
  // created without WS_VISIBLE and stays hidden until ShowTipFor shows it.
  m_hBack = gdi::LoadBitmapResource(413, nullptr);
  BITMAP bm{};
  if (m_hBack) GetObject(m_hBack, sizeof bm, &bm);
  const int w = m_hBack ? bm.bmWidth : 60, h = m_hBack ? bm.bmHeight : 18;
  return CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(x, y, x + w, y + h), parent, 0);
}

void CAInfo::SetText(const std::string& utf8) {
  m_strText = utf8;
  // No erase is needed, because OnPaint draws the picture over the old text.
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CAInfo::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (m_hBack) {
    HDC mem = CreateCompatibleDC(dc.GetSafeHdc());
    HGDIOBJ old = SelectObject(mem, m_hBack);
    BitBlt(dc.GetSafeHdc(), 0, 0, rc.Width(), rc.Height(), mem, 0, 0, SRCCOPY);
    // A bitmap must be out of the device context before that context is deleted, and the font
    // below likewise before DeleteObject.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  HFONT font = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  HGDIOBJ oldFont = SelectObject(dc.GetSafeHdc(), font);
  SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
  SetTextColor(dc.GetSafeHdc(), m_nColour == 0 ? RGB(0, 0, 0) : RGB(200, 0, 0));
  TextOut(dc.GetSafeHdc(), 4, 3, m_strText.c_str(), static_cast<int>(m_strText.size()));
  SelectObject(dc.GetSafeHdc(), oldFont);
  DeleteObject(font);
}

// ---- CMyListView --------------------------------------------------------------------------

CMyListView::CMyListView() : CDialog(IDD) {
  (void)kRegistered;
  m_sites = {"http://www.lindrel.example", "https://www.lindrel.example", "http://bbs.lindrel.example",
             "http://shop.lindrel.example", "http://help.lindrel.example"};
}

CMyListView::~CMyListView() {
  // Each handle starts as null and is filled in OnInitDialog, so a panel that was never created
  // has nothing to delete here.
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(m_hBack), static_cast<HGDIOBJ>(m_hStrip), static_cast<HGDIOBJ>(m_hEmoticons),
                    static_cast<HGDIOBJ>(m_hFont)})
    if (o) DeleteObject(o);
}

BOOL CMyListView::Create(CWnd* parent) { return CDialog::Create(IDD, parent); }

BOOL CMyListView::OnInitDialog() {
  CDialog::OnInitDialog();
  m_hBack = gdi::LoadBitmapResource(331, nullptr);
  m_hStrip = gdi::LoadBitmapResource(414, nullptr);
  m_hEmoticons = gdi::LoadBitmapResource(504, nullptr);
  m_hFont = CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  for (const ButtonSpec& b : kButtons) {
    const bool item = b.id >= IDC_COMPASS && b.id <= IDC_BOMB;
    // Only item buttons need the class that forwards mouse moves; the others are plain skin
    // buttons.
    std::unique_ptr<CSkinButton> button = item ? std::make_unique<CItemButton>() : std::make_unique<CSkinButton>();
    button->Create("", WS_CHILD | WS_VISIBLE, CRect(b.x, b.y, b.x + 24, b.y + 23), this, b.id);
    button->SetButtonImage(b.bitmap, nullptr, false, 4);
    const CSize size = button->GetButtonSize();
    // The 24 by 23 size given at creation is provisional. The button takes its picture's size once
    // that is known, and keeps the provisional one when the width is zero.
    if (size.cx > 0) button->MoveWindow(b.x, b.y, size.cx, size.cy);
    m_buttons.push_back(std::move(button));
  }
  m_input.SubclassDlgItem(IDC_INPUT, this);
  m_input.MoveWindow(15, 479, 145, 16);
  m_tip.Create(this, 10, 166);
  MoveWindow(0, 0, kPanelWidth, kPanelHeight);
  m_nListMode = 0;
  m_nFirstRecord = m_nFirstPlayer = 0;
  m_bScrollToEnd = true;
  m_nMargin = 30;
  m_nSelected = 0;
  // Has to come after the loop above, since EnableButton finds buttons by id and does nothing for
  // one that does not exist yet.
  RefreshItemButtons();
  return TRUE;
}

// SendMessage returns only after the parent has handled the message, so state the parent may read
// must be up to date before this is called.
void CMyListView::ToParent(UINT message) {
  if (CWnd* parent = GetParent()) parent->SendMessage(message, 0, 0);
}

void CMyListView::EnableButton(UINT id, bool enable) {
  if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(enable);
}

BOOL CMyListView::OnCommand(WPARAM wp, LPARAM lp) {
  const UINT id = LOWORD(wp);
  switch (id) {
    case IDC_UP:
      if (m_nListMode == 0 && m_nFirstRecord > 0) --m_nFirstRecord;
      if (m_nListMode == 1 && m_nFirstPlayer > 0) --m_nFirstPlayer;
      // Scrolling by hand stops following; otherwise PaintChat could move the first record on
      // again at the next paint. The next system or user line turns following back on.
      m_bScrollToEnd = false;
      RepaintList();
      return TRUE;
    case IDC_DOWN: {
      int& first = m_nListMode == 0 ? m_nFirstRecord : m_nFirstPlayer;
      const int count = static_cast<int>(m_nListMode == 0 ? m_chat.size() : m_players.size());
      // Five entries or fewer do not scroll. With more, the last entry may become the top one: six
      // entries let the index run from 0 to 5.
      if (count > 5 && first < count - 1) ++first;
      m_bScrollToEnd = false;
      RepaintList();
      return TRUE;
    }
    case IDC_CHAT_TAB:
      m_nListMode = 0;
      RepaintList();
      return TRUE;
    case IDC_PLAYER_TAB:
      m_nListMode = 1;
      RepaintList();
      return TRUE;
    case IDC_COLOUR: ToParent(IDM_CHAT_COLOUR); return TRUE;
    case IDC_SEND: Send(); return TRUE;
    case IDC_CLEAR:
      m_chat.clear();
      // The index must go back with the log, or new records would lie before the first one
      // painted.
      m_nFirstRecord = 0;
      RepaintList();
      return TRUE;
    case IDC_EMOTICON:
      // The pictures are set only after the popup has opened. The choice comes back later as
      // WM_EXPRESSION_PICKED in WindowProc.
      if (CWnd* button = GetDlgItem(IDC_EMOTICON); button && m_emoticons.PopUpAbove(this, *button))
        m_emoticons.SetPictures(m_hEmoticons, RGB(0xC8, 0xC8, 0xC8));
      return TRUE;
    case IDC_START: ToParent(IDM_START); return TRUE;
    case IDC_PRACTICE: ToParent(IDM_PRACTICE); return TRUE;
    case IDC_EXIT:
    case IDC_EXIT_TOP: ToParent(IDM_EXIT); return TRUE;
    case IDC_OPTION: ToParent(IDM_OPTION); return TRUE;
    case IDC_COMPASS: UseItem(0); return TRUE;
    case IDC_SHUFFLE: UseItem(1); return TRUE;
    case IDC_BOMB: UseItem(2); return TRUE;
    default: return CDialog::OnCommand(wp, lp);
  }
}

// A picked emoticon's code goes at the end of the input, the caret after it.
LRESULT CMyListView::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
  if (message != glyphpad::WM_EXPRESSION_PICKED) return CDialog::WindowProc(message, wp, lp);
  const int length = glyphpad::AppendExpressCode(static_cast<int>(wp), m_input);
  // A negative length leaves the caret where it is.
  if (length >= 0) m_input.SetSel(length, length);
  return 0;
}

// ---- text output and players

void* CMyListView::QueryInterface(const tableframe::ComponentId& id, std::uint32_t version) {
  // The version is checked before the id, so a failed check gives null even for a known interface.
  // The casts matter because the result is a void pointer: with several base classes, each
  // interface can sit at a different address within the object.
  if (!tableframe::VersionPasses(version, tableframe::VER_ITableKernelSink)) return nullptr;
  if (id == tableframe::IID_IMessageOutput) return static_cast<tableframe::IMessageOutput*>(this);
  if (id == tableframe::IID_IUnknownEx) return static_cast<tableframe::IUnknownEx*>(this);
  return nullptr;
}

// The panel keeps no pointer to the new control, so the caller holds the only one.
void* CMyListView::CreateChatEdit() { return new CSkinRichEdit(); }

// ---- players and the log ------------------------------------------------------------------

void CMyListView::AddChat(ChatRecord record, bool follow) {
  m_chat.push_back(std::move(record));
  // Following is only ever switched on here. A false argument keeps the current state, so an entry
  // line neither starts nor stops it.
  if (follow) m_bScrollToEnd = true;
  RepaintList();
}

bool CMyListView::InsertSystemMessage(const char* gbk, COLORREF colour) {
  AddChat({textcodec::Utf8ToGbk("系统消息"), gbk ? gbk : "", colour, Kind::System}, true);
  return true;
}

bool CMyListView::InsertUserMessage(const char* sender, const char* gbk, COLORREF colour) {
  AddChat({sender ? sender : "", gbk ? gbk : "", colour, Kind::User}, true);
  return true;
}

void CMyListView::SetOwnUser(const char* name) {
  m_strOwnUser = name ? name : "";
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// Ids are not checked for duplicates: adding one twice gives two rows, which RemovePlayer erases
// together and UpdatePlayer changes together.
void CMyListView::AddPlayer(const char* name, DWORD userId, std::int64_t score) {
  m_players.push_back({name ? name : "", userId, 0, GetLevelTitle(score), score});
  AddChat({name ? name : "", textcodec::Utf8ToGbk("进来了"), 0, Kind::Entry}, false);
}

void CMyListView::RemovePlayer(DWORD userId, const char* name) {
  std::erase_if(m_players, [&](const PlayerRow& r) { return r.userId == userId; });
  // Keeps the top row inside the shorter list. With ten players and the top at 9, removing one
  // gives min(9, 8) = 8; an empty list gives 0.
  m_nFirstPlayer = std::min(m_nFirstPlayer, std::max(0, static_cast<int>(m_players.size()) - 1));
  AddChat({name ? name : "", textcodec::Utf8ToGbk("离开了"), 0, Kind::Entry}, false);
}

void CMyListView::UpdatePlayer(DWORD userId, std::int64_t score) {
  for (PlayerRow& r : m_players)
    if (r.userId == userId) {
      r.score = score;
      // The title is derived from the score, so both have to change together.
      r.title = GetLevelTitle(score);
    }
  RepaintList();
}

// ---- items --------------------------------------------------------------------------------

void CMyListView::SetItemCount(int item, int count) {
  if (item >= 0 && item < 3) m_nItems[item] = count;
}

int CMyListView::GetItemCount(int item) const { return item >= 0 && item < 3 ? m_nItems[item] : 0; }

void CMyListView::ClearItems() { std::fill(std::begin(m_nItems), std::end(m_nItems), 0); }

void CMyListView::RefreshItemButtons() {
  for (int i = 0; i < 3; ++i) EnableButton(IDC_COMPASS + static_cast<UINT>(i), m_nItems[i] > 0);
}

void CMyListView::UseItem(int item) {
  if (item < 0 || item > 2 || m_nItems[item] <= 0) return;
  // The count drops before the parent is told, so a handler that calls GetItemCount already sees
  // the new number. Buttons and tip are refreshed after the parent returns and so also show any
  // change it made.
  --m_nItems[item];
  ToParent(IDM_COMPASS + static_cast<UINT>(item));
  RefreshItemButtons();
  if (m_nTipItem == item) ShowTipFor(item);
}

// A negative item hides the tip; any other value indexes kItemTips and must be 0 to 2. The item is
// remembered so that OnMouseMove acts only on a change and UseItem knows whether the visible count
// needs renewing.
void CMyListView::ShowTipFor(int item) {
  m_nTipItem = item;
  if (item < 0) {
    if (m_tip.GetSafeHwnd()) m_tip.ShowWindow(SW_HIDE);
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, kItemTips[item], m_nItems[item]);
  m_tip.SetText(text);
  if (m_tip.GetSafeHwnd()) m_tip.ShowWindow(SW_SHOW);
}

void CMyListView::OnMouseMove(UINT, CPoint point) {
  const int item = ItemAt(point);
  if (item != m_nTipItem) ShowTipFor(item);
}

// ---- send ---------------------------------------------------------------------------------

void CMyListView::Send() {
  CString text;
  m_input.GetWindowText(text);
  const std::string utf8(static_cast<const char*>(text));
  // Empty text is not sent. Without options the colour is 0, which is black. The input is cleared
  // in every case, even when no sender is set.
  if (!utf8.empty() && m_sender) m_sender(textcodec::Utf8ToGbk(utf8), m_pOptions ? m_pOptions->m_crChatTX : 0);
  m_input.SetWindowText("");
}

// ---- painting -----------------------------------------------------------------------------

void CMyListView::RepaintList() {
  // The background is not erased because OnPaint copies it again, and clipping limits that copy to
  // the invalid area.
  if (GetSafeHwnd()) InvalidateRect(&kListArea, FALSE);
}

void CMyListView::OnPaint() {
  CPaintDC dc(this);
  HDC hdc = dc.GetSafeHdc();
  HDC mem = CreateCompatibleDC(hdc);
  if (m_hBack) {
    HGDIOBJ old = SelectObject(mem, m_hBack);
    // The picture is read from row 28 on, so a panel row y comes from bitmap row y + 28. PaintChat
    // uses the same offset when it restores the list area.
    BitBlt(hdc, 0, 0, kPanelWidth, kPanelHeight, mem, 0, 28, SRCCOPY);
    SelectObject(mem, old);
  }
  if (m_hStrip) {
    BITMAP bm{};
    GetObject(m_hStrip, sizeof bm, &bm);
    HGDIOBJ old = SelectObject(mem, m_hStrip);
    BitBlt(hdc, 3, 614, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
  }
  DeleteDC(mem);
  HGDIOBJ oldFont = SelectObject(hdc, m_hFont);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(255, 255, 0));
  // Names are kept as GBK, and the length passed on must be that of the converted text, as the two
  // encodings use different byte counts.
  const std::string own = textcodec::GbkToUtf8(m_strOwnUser);
  TextOut(hdc, 68, 115, own.c_str(), static_cast<int>(own.size()));
  if (m_nListMode == 0)
    PaintChat(dc);
  else
    PaintPlayers(dc);
  SelectObject(hdc, oldFont);
}

void CMyListView::PaintPlayers(CDC& dc) {
  HDC hdc = dc.GetSafeHdc();
  SetTextColor(hdc, RGB(0, 0, 0));
  for (auto [x, text] : {std::pair{30, "呢称"}, std::pair{90, "等级"}, std::pair{160, "积分"}})
    TextOut(hdc, x, 250, text, -1);
  SetTextColor(hdc, kBrown);
  for (int s = 0; s < 5; ++s) {
    const std::size_t index = static_cast<std::size_t>(m_nFirstPlayer + s);
    if (index >= m_players.size()) break;
    const PlayerRow& row = m_players[index];
    const int y = 270 + 20 * s;
    const std::string name = textcodec::GbkToUtf8(ShownName(row.name));
    TextOut(hdc, 15, y, name.c_str(), static_cast<int>(name.size()));
    // The title is already UTF-8, unlike the name, so it is not converted.
    TextOut(hdc, 100, y, row.title.c_str(), static_cast<int>(row.title.size()));
    char score[16];
    // Shows the low 32 bits as a signed number, so 4294967297 appears as 1. Sixteen bytes hold the
    // longest result, eleven characters and the terminator.
    std::snprintf(score, sizeof score, "%d", static_cast<std::int32_t>(static_cast<std::uint64_t>(row.score)));
    TextOut(hdc, 160, y, score, -1);
    // The selection is a place on the screen counted from 1, not a player, so the frame stays put
    // while the list scrolls beneath it.
    if (m_nSelected == s + 1) {
      HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
      const RECT frame{15, 245 + 20 * (s + 1), 195, 265 + 20 * (s + 1)};
      FrameRect(hdc, &frame, green);
      DeleteObject(green);
    }
  }
}

void CMyListView::PaintChat(CDC& dc) {
  HDC hdc = dc.GetSafeHdc();
  auto width = [&](const std::string& utf8) {
    SIZE size{};
    GetTextExtentPoint32(hdc, utf8.c_str(), static_cast<int>(utf8.size()), &size);
    return static_cast<int>(size.cx);
  };
  HDC sheet = CreateCompatibleDC(hdc);
  HGDIOBJ oldSheet = m_hEmoticons ? SelectObject(sheet, m_hEmoticons) : nullptr;
  // Each pass lays out and draws the log from m_nFirstRecord. The pass is repeated with a later
  // first record while the log is too long, so the links and places of the abandoned pass are
  // dropped first.
  for (;;) {
    m_links.clear();
    m_placed.clear();
    int used = 0;
    for (std::size_t r = static_cast<std::size_t>(std::max(m_nFirstRecord, 0)); r < m_chat.size(); ++r) {
      const ChatRecord& record = m_chat[r];
      const int top = 250 + used;
      int x = 15, y = top;
      const std::string sender = textcodec::GbkToUtf8(record.sender);
      std::string prefix;
      COLORREF prefixColour = RGB(0, 0, 0);
      if (record.kind == Kind::User) prefix = "[" + sender + "]说:";
      if (record.kind == Kind::System) prefix = "【" + sender + "】", prefixColour = RGB(255, 0, 0);
      if (record.kind == Kind::Entry) prefix = "[" + sender + "]";
      // Text is 18 pixels a line, so a line at 411 ends at 429, just inside the list area. Lines
      // further down are still measured, because the total height decides whether to scroll.
      if (y <= 411) {
        SetTextColor(hdc, prefixColour);
        TextOut(hdc, x, y, prefix.c_str(), static_cast<int>(prefix.size()));
      }
      x += width(prefix);
      // Only user lines take the colour stored in the record; system lines stay red and entry
      // lines black.
      SetTextColor(hdc, record.kind == Kind::User ? record.colour : prefixColour);
      LinkRecord* link = nullptr;
      for (const ChatToken& token : TokenizeChat(record.text)) {
        // Wraps before a token when fewer than 16 pixels remain up to x 200: at x 184 the token
        // stays on the line, at 185 it moves to the margin one line down.
        if (200 - x < 16) {
          x = m_nMargin;
          y += 18;
        }
        // Links: consecutive link tokens, one rectangle per line they cover (three at most).
        if (!token.inLink) link = nullptr;
        if (token.emoticon) {
          if (y <= 411 && m_hEmoticons) {
            // Emoticons count from 1 and lie eleven to a row in cells of 26 pixels with a 3 pixel
            // inset. Number 13 gives n = 12, column 1 and row 1, so its picture starts at (29,
            // 29).
            const int n = token.emoticon - 1;
            TransparentBlt(hdc, x, y - 4, 21, 21, sheet, n % 11 * 26 + 3, n / 11 * 26 + 3, 21, 21,
                           RGB(0xC8, 0xC8, 0xC8));
          }
          m_placed.push_back({"", token.emoticon, x, y - 4});
          x += 20;
          continue;
        }
        const std::string utf8 = textcodec::GbkToUtf8(token.text);
        const int w = width(utf8);
        if (y <= 411) {
          TextOut(hdc, x, y, utf8.c_str(), static_cast<int>(utf8.size()));
          m_placed.push_back({std::string(token.text), 0, x, y});
        }
        if (token.inLink) {
          if (!link) {
            // The pointer into m_links stays valid while a link is being built, since nothing is
            // added to the vector until the link has ended and the pointer is null again.
            m_links.push_back({});
            link = &m_links.back();
          }
          link->text += token.text;
          // A different top means the link has wrapped, so it needs a new rectangle; on the same
          // line the last one is widened instead.
          if (link->rects.empty() || link->rects.back().top != y) {
            if (link->rects.size() < 3) link->rects.push_back(RECT{x, y, x + w, y + 18});
          } else {
            link->rects.back().right = x + w;
          }
        }
        x += w;
      }
      // Counts wrapped lines too: a record that wrapped twice has y 36 below its top and adds 54.
      used += y - top + 18;
    }
    // Following the log: drop the first record while the log runs past the area.
    if (used > 180 && m_bScrollToEnd && m_nFirstRecord + 1 < static_cast<int>(m_chat.size())) {
      ++m_nFirstRecord;
      const RECT area = kListArea;
      CRect rc;
      GetClientRect(&rc);
      HDC mem = CreateCompatibleDC(hdc);
      if (m_hBack) {
        HGDIOBJ old = SelectObject(mem, m_hBack);
        // The pass just finished has already drawn its text, so the background goes back over it
        // before the next one.
        BitBlt(hdc, area.left, area.top, area.right - area.left, area.bottom - area.top, mem, area.left, area.top + 28,
               SRCCOPY);
        SelectObject(mem, old);
      }
      DeleteDC(mem);
      continue;
    }
    break;
  }
  // The sheet bitmap must leave this context, as it cannot be selected into another one while it
  // is held here.
  if (oldSheet) SelectObject(sheet, oldSheet);
  DeleteDC(sheet);
}

void CMyListView::OnLButtonDown(UINT, CPoint point) {
  if (m_nListMode == 0) {
    for (const LinkRecord& link : m_links)
      for (const RECT& r : link.rects)
        if (PtInRect(&r, point)) {
          // The rectangles date from the last chat paint. Only addresses accepted against m_sites
          // are opened, yet a click on any other link ends here as well.
          if (IsSiteLink(link.text, m_sites)) OpenBrowser(link.text);
          return;
        }
    return;
  }
  if (point.x >= 16 && point.x <= 199 && point.y >= 251 && point.y <= 429) {
    // Row s is framed from 265 + 20 * s, so y 290 gives 25 / 20 + 1 = 2, the second row. Integer
    // division rounds towards zero, so a click on the headings above 265 gives 1.
    m_nSelected = (point.y - 265) / 20 + 1;
    RepaintList();
  }
}

}  // namespace lindrel
