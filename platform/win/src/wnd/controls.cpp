// The standard controls in a plain skin: push, check and radio buttons,
// static text, edit with a caret, combo box (the drop-down steps through the
// items), list box, scroll bar and the chat rich edit. Leaves out owner draw,
// themes, IME, undo and text selection with the mouse.

#include <algorithm>
#include <cstring>

#include "wnd/state.h"
#include "win/afxcmn.h"
#include "win/textcodec.h"
#include "win/wingdi.h"

namespace wnd {

namespace {

constexpr COLORREF kFace = RGB(236, 233, 216);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(64, 64, 64);

// Also serves static controls, which use just the bitmap. The bitmap belongs to whoever set it:
// nothing here deletes it.
struct ButtonData : ControlData {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  HBITMAP bitmap = nullptr;
};

// cur is -1 when nothing is selected. top is the first row a list box shows. limit caps the
// characters typed into a combo box, with 0 for no cap.
struct ListData : ControlData {
  struct Item {
    std::string text;
    DWORD_PTR data = 0;
  };
  std::vector<Item> items;
  int cur = -1;
  int top = 0;
  int limit = 0;
};

// The text itself lives in the window's text member. limit counts characters, not bytes, and 0
// means no limit.
struct EditData : ControlData {
  int limit = 0;
  bool readOnly = false;
  bool caretOn = false;
};

// The CScrollBar setters keep pos between minPos and maxPos. A page of 0 means that no page size
// is known, and the thumb then has a fixed length.
struct ScrollData : ControlData {
  int minPos = 0, maxPos = 100, pos = 0;
  UINT page = 0;
};

// runs holds the same text as the window's text member, cut into coloured pieces. Code that
// changes one has to change the other.
struct RichData : ControlData {
  std::vector<CRichEditCtrl::Run> runs;
  COLORREF background = RGB(255, 255, 255);
  COLORREF colour = RGB(0, 0, 0);
};

template <class T>
T* Data(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  // The data is made on first use, in the type the caller names. A later call with another type
  // gets null from the cast, so a window class must stick to one type.
  if (!w->control) w->control = std::make_unique<T>();
  return dynamic_cast<T*>(w->control.get());
}

void Notify(HWND hwnd, UINT code) {
  Window* w = Find(hwnd);
  if (!w || !w->parent) return;
  // The parent's handler runs before SendMessage returns and may change or destroy the control, so
  // callers finish their own changes first.
  SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(hwnd));
}

HFONT FontOf(Window* w) { return w->font ? w->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// FillRect leaves out the right and bottom edges, so a rectangle from 0 to 10 fills ten pixels.
void Fill(HDC dc, const CRect& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// Draws a border one pixel wide, inside the rectangle. Light at the top left with dark at the
// bottom right looks raised; a darker top left looks sunken. The bottom right colour gets the two
// shared corners.
void Frame(HDC dc, const CRect& r, COLORREF topLeft, COLORREF bottomRight) {
  Fill(dc, CRect(r.left, r.top, r.right - 1, r.top + 1), topLeft);
  Fill(dc, CRect(r.left, r.top, r.left + 1, r.bottom - 1), topLeft);
  Fill(dc, CRect(r.right - 1, r.top, r.right, r.bottom), bottomRight);
  Fill(dc, CRect(r.left, r.bottom - 1, r.right, r.bottom), bottomRight);
}

// The rectangle is a copy, so changes DrawText makes to it stay here. A disabled window is drawn
// in grey whatever colour is asked for.
void Text(HDC dc, Window* w, const std::string& s, CRect r, UINT format, COLORREF colour) {
  HGDIOBJ old = SelectObject(dc, FontOf(w));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, w->Enabled() ? colour : kGrey);
  DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, format);
  SelectObject(dc, old);
}

// Runs `paint(dc, client)` inside BeginPaint/EndPaint.
template <class F>
void Paint(HWND hwnd, F paint) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  Window* w = Find(hwnd);
  // The rectangle starts at 0,0 and has the window's full size, since these controls draw their
  // own borders. EndPaint runs even when nothing could be drawn.
  if (dc && w) paint(dc, CRect(0, 0, w->rect.Width(), w->rect.Height()), w);
  EndPaint(hwnd, &ps);
}

// ---- Buttons ----
UINT ButtonType(Window* w) { return w->style & BS_TYPEMASK; }
bool IsCheckType(UINT t) {
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool IsRadioType(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

// Updates the check state first and notifies last, so a parent that asks for the state in its
// handler gets the new one. Buttons that are not automatic keep their state and leave the change
// to the parent.
void ButtonClicked(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  UINT t = ButtonType(w);
  auto* d = Data<ButtonData>(hwnd);
  if (t == BS_AUTOCHECKBOX) d->check = d->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  // Steps through unchecked (0), checked (1) and indeterminate (2), then back to 0.
  if (t == BS_AUTO3STATE) d->check = (d->check + 1) % 3;
  if (t == BS_AUTORADIOBUTTON && w->parent) {
    // Unchecks the other automatic radio buttons of its group (siblings
    // between WS_GROUP marks, in creation order).
    Window* p = Find(w->parent);
    std::vector<HWND> order(p->children.rbegin(), p->children.rend());
    auto me = std::find(order.begin(), order.end(), hwnd);
    // Walks back to the sibling that opens the group, or to the first child. With A (marked), B, C
    // and D (marked), a click on C goes back to A, clears A, B and C, and stops at D.
    auto first = me;
    while (first != order.begin() && !(Find(*first)->style & WS_GROUP)) --first;
    for (auto it = first; it != order.end(); ++it) {
      Window* s = Find(*it);
      // The first one carries the mark that opens this group, so it must not end the loop.
      if (it != first && (s->style & WS_GROUP)) break;
      // The class test comes first: the style bits mean something else in other classes, and their
      // data is of another type.
      if (s->cls == w->cls && ButtonType(s) == BS_AUTORADIOBUTTON) Data<ButtonData>(*it)->check = BST_UNCHECKED;
      InvalidateRect(*it, nullptr, TRUE);
    }
    // Set after the loop, which has cleared the clicked button as well.
    d->check = BST_CHECKED;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, BN_CLICKED);
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = Data<ButtonData>(hwnd);
  Window* w = Find(hwnd);
  switch (msg) {
    // Push buttons and group boxes report 0, whatever check value was stored for them.
    case BM_GETCHECK: return IsCheckType(ButtonType(w)) || IsRadioType(ButtonType(w)) ? d->check : 0;
    case BM_SETCHECK: {
      // Indeterminate exists only for three-state boxes; elsewhere it counts as off.
      UINT t = ButtonType(w);
      bool three = t == BS_3STATE || t == BS_AUTO3STATE;
      d->check = wp == BST_CHECKED ? BST_CHECKED : (wp == BST_INDETERMINATE && three) ? BST_INDETERMINATE : BST_UNCHECKED;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    // The check value takes the low two bits; pushed and focus have bits of their own above it, so
    // the three can be combined.
    case BM_GETSTATE: return d->check | (d->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
      d->pushed = wp != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_SETSTYLE:
      // The low 16 bits hold the button's own style. The high ones hold window styles such as
      // WS_VISIBLE and have to survive.
      w->style = (w->style & ~0xFFFFu) | (static_cast<DWORD>(wp) & 0xFFFF);
      if (lp) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      if (w->Enabled()) ButtonClicked(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A double click counts as another press, so that quick repeated clicks are not lost in a
      // class with CS_DBLCLKS.
      d->pushed = true;
      // With the capture the button also hears of moves and the release outside its area; without
      // it, it could stay drawn as pushed.
      SetCapture(hwnd);
      if (w->style & WS_TABSTOP) SetFocus(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) {
        bool inside = CRect(0, 0, w->rect.Width(), w->rect.Height()).PtInRect(CPoint(lp));
        // Dragging off the button lets it up and dragging back pushes it again. It is repainted
        // only when that changes.
        if (inside != d->pushed) {
          d->pushed = inside;
          InvalidateRect(hwnd, nullptr, TRUE);
        }
      }
      return 0;
    case WM_LBUTTONUP: {
      // Worked out before the state is cleared and the capture given up, because both are part of
      // the answer.
      bool was = d->pushed && GetCapture() == hwnd;
      d->pushed = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      InvalidateRect(hwnd, nullptr, TRUE);
      // Comes last, since the parent's handler may close the window. Releasing outside the button
      // cancels the click.
      if (was && CRect(0, 0, w->rect.Width(), w->rect.Height()).PtInRect(CPoint(lp))) ButtonClicked(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wp == VK_SPACE) ButtonClicked(hwnd);
      return 0;
    // Tells the system that the background is dealt with; painting fills it in one go, which
    // avoids flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      Paint(hwnd, [&](HDC dc, CRect r, Window* win) {
        UINT t = ButtonType(win);
        if (t == BS_GROUPBOX) {
          // The border starts 6 pixels down, so it runs near the middle of the 14 pixel strip used
          // for the caption. The inside is not filled, since other controls sit there.
          Frame(dc, CRect(r.left, r.top + 6, r.right, r.bottom), kGrey, kWhite);
          Text(dc, win, win->text, CRect(r.left + 8, r.top, r.right, r.top + 14), DT_LEFT | DT_SINGLELINE, kText);
          return;
        }
        if (IsRadioType(t)) {
          // A round box with a round dot: one choice of a group.
          Fill(dc, r, kFace);
          // A 13 pixel square, centred vertically: in a button 21 high it starts at (21 - 13) / 2
          // = 4 and ends at 17.
          const CRect box(r.left, r.top + (r.Height() - 13) / 2, r.left + 13, r.top + (r.Height() - 13) / 2 + 13);
          HPEN pen = CreatePen(PS_SOLID, 1, kGrey);
          HBRUSH white = CreateSolidBrush(kWhite);
          HGDIOBJ oldPen = SelectObject(dc, pen);
          HGDIOBJ oldBrush = SelectObject(dc, white);
          Ellipse(dc, box.left, box.top, box.right, box.bottom);
          if (d->check == BST_CHECKED) {
            HBRUSH ink = CreateSolidBrush(kText);
            // Without a pen the dot is drawn by its brush alone, with no outline to make it
            // bigger.
            SelectObject(dc, GetStockObject(NULL_PEN));
            SelectObject(dc, ink);
            Ellipse(dc, box.left + 4, box.top + 4, box.right - 3, box.bottom - 3);
            // A brush must not be deleted while it is selected, so another one takes its place
            // first.
            SelectObject(dc, white);
            DeleteObject(ink);
          }
          // The old pen and brush go back before the ones made here are deleted, for the same
          // reason.
          SelectObject(dc, oldPen);
          SelectObject(dc, oldBrush);
          DeleteObject(pen);
          DeleteObject(white);
          Text(dc, win, win->text, CRect(box.right + 4, r.top, r.right, r.bottom), DT_LEFT | DT_VCENTER | DT_SINGLELINE,
               kText);
          return;
        }
        if (IsCheckType(t)) {
          Fill(dc, r, kFace);
          CRect box(r.left, r.top + (r.Height() - 13) / 2, r.left + 13, r.top + (r.Height() - 13) / 2 + 13);
          Fill(dc, box, kWhite);
          Frame(dc, box, kGrey, kWhite);
          if (d->check == BST_CHECKED) {
            CRect mark = box;
            // Takes 3 pixels off each side, which leaves a 7 by 7 square inside the 13 by 13 box.
            mark.DeflateRect(3, 3);
            Fill(dc, mark, kText);
          } else if (d->check == BST_INDETERMINATE) {
            CRect mark = box;
            mark.DeflateRect(3, 3);
            Fill(dc, mark, kGrey);
          }
          Text(dc, win, win->text, CRect(box.right + 4, r.top, r.right, r.bottom), DT_LEFT | DT_VCENTER | DT_SINGLELINE,
               kText);
          return;
        }
        Fill(dc, r, kFace);
        // Swapping dark and white turns the raised edge into a sunken one.
        if (d->pushed) {
          Frame(dc, r, kDark, kWhite);
        } else {
          Frame(dc, r, kWhite, kDark);
        }
        if (d->bitmap) {
          HDC mem = CreateCompatibleDC(dc);
          HGDIOBJ old = SelectObject(mem, d->bitmap);
          BITMAP bm{};
          GetObject(d->bitmap, sizeof bm, &bm);
          // Centres the bitmap at its own size: one 16 wide in a button 80 wide starts at 32. The
          // caption is drawn over it afterwards.
          BitBlt(dc, (r.Width() - bm.bmWidth) / 2, (r.Height() - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0, 0,
                 SRCCOPY);
          // Takes the bitmap out of the memory context, since a bitmap can be in only one context
          // at a time and the next paint selects it again.
          SelectObject(mem, old);
          DeleteDC(mem);
        }
        CRect tr = r;
        // The caption moves one pixel down and right with the press.
        if (d->pushed) tr.OffsetRect(1, 1);
        Text(dc, win, win->text, tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kText);
      });
      return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// ---- Static ----
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd, [&](HDC dc, CRect r, Window* w) {
        // The low five bits hold the kind of static control. A bitmap is drawn at the top left in
        // its own size, and the window's text is not shown.
        if ((w->style & 0x1F) == SS_BITMAP) {
          auto* d = Data<ButtonData>(hwnd);
          if (d->bitmap) {
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, d->bitmap);
            BITMAP bm{};
            GetObject(d->bitmap, sizeof bm, &bm);
            BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
          }
          return;
        }
        // The two lowest bits tell the alignment: 0 left, 1 centre, 2 right.
        UINT align = (w->style & 3) == SS_CENTER ? DT_CENTER : (w->style & 3) == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        // DrawText centres vertically only for a single line, so the two flags go together.
        if (w->style & SS_CENTERIMAGE) align |= DT_VCENTER | DT_SINGLELINE;
        if (w->style & SS_NOPREFIX) align |= DT_NOPREFIX;
        Text(dc, w, w->text, r, align | DT_WORDBREAK, kText);
      });
      return 0;
    case WM_NCHITTEST: return HTCLIENT;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// ---- Edit ----
void RemoveLastChar(std::string& s) {
  if (s.empty()) return;
  // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. Stepping back over
  // them finds the first byte, so a two-byte "é" goes as a whole.
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
}

// Counts the bytes that begin a character: "aé" is three bytes long but gives 2.
std::size_t CharCount(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// An edit whose caret stays at the end of the text: typing adds there and Backspace takes away
// there. The text is kept as UTF-8.
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = Data<EditData>(hwnd);
  Window* w = Find(hwnd);
  switch (msg) {
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      d->caretOn = msg == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_CHAR: {
      // Read-only can come from the EM_SETREADONLY message or from the window style, and either is
      // enough.
      if (d->readOnly || (w->style & ES_READONLY)) return 0;
      UINT ch = static_cast<UINT>(wp);
      // Compared with the text afterwards, so that Backspace in an empty field or Enter in a
      // single-line one sends no change notice.
      std::string before = w->text;
      if (ch == VK_BACK) {
        RemoveLastChar(w->text);
      } else if (ch == '\r' || ch == '\n') {
        if (w->style & ES_MULTILINE) w->text += "\r\n";
      } else if (ch >= 0x20) {
        if ((w->style & ES_NUMBER) && (ch < '0' || ch > '9')) return 0;
        // Counts characters, so with a limit of 3 the text "aéi" is full although it has four
        // bytes. The parent is told and the key is dropped.
        if (d->limit > 0 && static_cast<int>(CharCount(w->text)) >= d->limit) {
          Notify(hwnd, EN_MAXTEXT);
          return 0;
        }
        wchar_t wc = static_cast<wchar_t>(ch);
        // The typed character arrives as one wide character and is stored as one or more UTF-8
        // bytes.
        w->text += textcodec::WideToUtf8(std::wstring_view(&wc, 1));
      }
      if (w->text != before) {
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, EN_UPDATE);
        Notify(hwnd, EN_CHANGE);
      }
      return 0;
    }
    case WM_SETTEXT:
      DefWindowProc(hwnd, msg, wp, lp);
      Notify(hwnd, EN_CHANGE);
      return TRUE;
    case EM_LIMITTEXT: d->limit = static_cast<int>(wp); return 0;
    case EM_SETREADONLY: d->readOnly = wp != 0; return TRUE;
    case EM_SETSEL: return 0;
    case EM_GETSEL: {
      // The selection is empty and sits at the end, so start and end are the same: the text's
      // length in bytes.
      auto n = static_cast<DWORD>(w->text.size());
      return MAKELONG(n, n);
    }
    case EM_REPLACESEL:
      // The caret is always at the end: the text is added there.
      if (lp) w->text += reinterpret_cast<const char*>(lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, EN_CHANGE);
      return 0;
    // An empty text counts as one line, and "a\r\nb" as two.
    case EM_GETLINECOUNT: return 1 + static_cast<LRESULT>(std::count(w->text.begin(), w->text.end(), '\n'));
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      Paint(hwnd, [&](HDC dc, CRect r, Window* win) {
        Fill(dc, r, d->readOnly || (win->style & ES_READONLY) ? kFace : kWhite);
        Frame(dc, r, kGrey, kWhite);
        std::string shown = win->text;
        // One star for each character, not for each byte, so accented letters do not show a longer
        // password than was typed.
        if (win->style & ES_PASSWORD) shown.assign(CharCount(win->text), '*');
        CRect tr = r;
        tr.DeflateRect(3, 2);
        UINT format = (win->style & ES_MULTILINE) ? DT_LEFT | DT_WORDBREAK : DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        Text(dc, win, shown, tr, format, kText);
        if (d->caretOn) {
          SIZE ext{0, 0};
          // Text has put the old font back, so the control's font must be selected again or the
          // width would be measured in the wrong one.
          HGDIOBJ old = SelectObject(dc, FontOf(win));
          GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &ext);
          SelectObject(dc, old);
          // When the text is wider than the field, the caret stops at the right edge instead of
          // leaving it.
          int x = std::min(tr.left + static_cast<int>(ext.cx), tr.right - 1);
          Fill(dc, CRect(x, tr.top + 1, x + 1, tr.bottom - 1), kText);
        }
      });
      return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// ---- Combo box and list box (items shared) ----
LRESULT ListMessages(HWND hwnd, ListData* d, UINT msg, WPARAM wp, LPARAM lp, bool combo, bool* handled) {
  *handled = true;
  // Handles the requests that combo boxes and list boxes have in common. count is taken before any
  // change, which the results below rely on. handled turns false only when no branch matches, and
  // the caller then looks at the message itself.
  auto count = static_cast<int>(d->items.size());
  // An index of -1 arrives as a huge WPARAM; the cast makes it negative again, so it is refused.
  auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < count; };
  // The two classes use different message numbers for the same requests, so the numbers are chosen
  // once here.
  UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING, insert = combo ? CB_INSERTSTRING : LB_INSERTSTRING,
       del = combo ? CB_DELETESTRING : LB_DELETESTRING, reset = combo ? CB_RESETCONTENT : LB_RESETCONTENT,
       getCount = combo ? CB_GETCOUNT : LB_GETCOUNT, getCur = combo ? CB_GETCURSEL : LB_GETCURSEL,
       setCur = combo ? CB_SETCURSEL : LB_SETCURSEL, getText = combo ? CB_GETLBTEXT : LB_GETTEXT,
       getLen = combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, getData = combo ? CB_GETITEMDATA : LB_GETITEMDATA,
       setData = combo ? CB_SETITEMDATA : LB_SETITEMDATA;
  const LRESULT err = -1;
  if (msg == add) {
    d->items.push_back({lp ? reinterpret_cast<const char*>(lp) : "", 0});
    InvalidateRect(hwnd, nullptr, TRUE);
    // The old count is the index of the item just added.
    return count;
  }
  if (msg == insert) {
    // An index of -1, or one past the end, adds the item at the end.
    int at = static_cast<int>(wp) < 0 || static_cast<int>(wp) > count ? count : static_cast<int>(wp);
    d->items.insert(d->items.begin() + at, {lp ? reinterpret_cast<const char*>(lp) : "", 0});
    // The selection stays with its item: with item 2 selected, an insert at 1 makes it 3.
    if (d->cur >= at) ++d->cur;
    InvalidateRect(hwnd, nullptr, TRUE);
    return at;
  }
  if (msg == del) {
    if (!valid(wp)) return err;
    d->items.erase(d->items.begin() + static_cast<int>(wp));
    // Deleting the selected item leaves nothing selected; deleting one before it moves the
    // selection down by one.
    if (d->cur == static_cast<int>(wp)) d->cur = -1;
    else if (d->cur > static_cast<int>(wp)) --d->cur;
    InvalidateRect(hwnd, nullptr, TRUE);
    return count - 1;
  }
  if (msg == reset) {
    d->items.clear();
    d->cur = -1;
    d->top = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
  }
  if (msg == getCount) return count;
  if (msg == getCur) return d->cur;
  if (msg == setCur) {
    // Any index that is not valid clears the selection. The result is then -1, even when clearing
    // was what the caller wanted.
    d->cur = valid(wp) ? static_cast<int>(wp) : -1;
    if (combo) {
      // A combo box shows its window text, so that text has to follow the selection.
      if (Window* w = Find(hwnd)) w->text = d->cur >= 0 ? d->items[static_cast<std::size_t>(d->cur)].text : "";
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return valid(wp) ? static_cast<LRESULT>(wp) : err;
  }
  if (msg == getText) {
    if (!valid(wp) || !lp) return err;
    const std::string& s = d->items[wp].text;
    // Copies the closing NUL too, so the caller's buffer needs one byte more than the length
    // message reports.
    std::memcpy(reinterpret_cast<char*>(lp), s.c_str(), s.size() + 1);
    return static_cast<LRESULT>(s.size());
  }
  if (msg == getLen) return valid(wp) ? static_cast<LRESULT>(d->items[wp].text.size()) : err;
  if (msg == getData) return valid(wp) ? static_cast<LRESULT>(d->items[wp].data) : err;
  if (msg == setData) {
    if (!valid(wp)) return err;
    d->items[wp].data = static_cast<DWORD_PTR>(lp);
    return 0;
  }
  if (combo && (msg == CB_FINDSTRING || msg == CB_FINDSTRINGEXACT || msg == CB_SELECTSTRING)) {
    std::string want = lp ? reinterpret_cast<const char*>(lp) : "";
    int start = static_cast<int>(wp);
    for (int k = 0; k < count; ++k) {
      // Starts behind the given item, wraps round and ends with that item: with 3 items and a
      // start of 1 the order is 2, 0, 1. A start of -1 searches from the top.
      int i = (start + 1 + k + count) % std::max(count, 1);
      if (start < 0) i = k;
      const std::string& s = d->items[static_cast<std::size_t>(i)].text;
      // Both ways ignore case. The exact search compares whole texts; the others accept any item
      // that begins with the wanted text.
      bool hit = msg == CB_FINDSTRINGEXACT ? strcasecmp(s.c_str(), want.c_str()) == 0
                                           : strncasecmp(s.c_str(), want.c_str(), want.size()) == 0;
      if (hit) {
        // Goes through the normal selection branch so that the shown text and the repaint are
        // taken care of.
        if (msg == CB_SELECTSTRING) ListMessages(hwnd, d, CB_SETCURSEL, static_cast<WPARAM>(i), 0, true, handled);
        return i;
      }
    }
    return err;
  }
  *handled = false;
  return 0;
}

LRESULT ComboProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = Data<ListData>(hwnd);
  bool handled = false;
  // The shared requests come first; what is left is the combo box's own.
  LRESULT r = ListMessages(hwnd, d, msg, wp, lp, true, &handled);
  if (handled) return r;
  Window* w = Find(hwnd);
  switch (msg) {
    case CB_LIMITTEXT: d->limit = static_cast<int>(wp); return TRUE;
    case CB_SETEDITSEL: return TRUE;
    case CB_GETEDITSEL: return 0;
    case CB_SHOWDROPDOWN: return TRUE;
    case WM_LBUTTONDOWN:
    case WM_MOUSEWHEEL: {
      // Plain skin: a click on the box moves to the next item (wrapping); the
      // wheel steps up or down.
      if (d->items.empty()) return 0;
      int n = static_cast<int>(d->items.size());
      // A positive wheel value means away from the user and steps up the list; a click steps down.
      int step = msg == WM_MOUSEWHEEL && static_cast<short>(HIWORD(wp)) > 0 ? -1 : 1;
      // Adding n keeps the remainder from going negative: with 3 items, stepping up from 0 gives
      // (0 - 1 + 3) % 3 = 2. With no selection the first item is taken.
      int next = d->cur < 0 ? 0 : (d->cur + step + n) % n;
      ListMessages(hwnd, d, CB_SETCURSEL, static_cast<WPARAM>(next), 0, true, &handled);
      // CB_SETCURSEL does not notify by itself, so the parent hears of changes made by the user
      // but not of those made by the program.
      Notify(hwnd, CBN_SELCHANGE);
      return 0;
    }
    case WM_CHAR:
      // The plain drop-down list has no edit field, so typing does nothing there.
      if ((w->style & 3) == CBS_DROPDOWN || (w->style & 3) == CBS_SIMPLE) {
        if (wp == VK_BACK) {
          RemoveLastChar(w->text);
        } else if (wp >= 0x20) {
          if (d->limit > 0 && static_cast<int>(CharCount(w->text)) >= d->limit) return 0;
          wchar_t wc = static_cast<wchar_t>(wp);
          w->text += textcodec::WideToUtf8(std::wstring_view(&wc, 1));
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, CBN_EDITCHANGE);
      }
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      Paint(hwnd, [&](HDC dc, CRect rc, Window* win) {
        Fill(dc, rc, kWhite);
        Frame(dc, rc, kGrey, kWhite);
        CRect arrow(rc.right - 16, rc.top + 1, rc.right - 1, rc.bottom - 1);
        Fill(dc, arrow, kFace);
        Frame(dc, arrow, kWhite, kDark);
        // The text ends two pixels before the arrow button, so a long item does not run under it.
        CRect tr(rc.left + 3, rc.top, arrow.left - 2, rc.bottom);
        Text(dc, win, win->text, tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE, kText);
      });
      return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Shared by drawing and hit testing in the list box, which must agree, and used as the line height
// of the rich edit.
constexpr int kRowHeight = 16;

LRESULT ListProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = Data<ListData>(hwnd);
  bool handled = false;
  LRESULT r = ListMessages(hwnd, d, msg, wp, lp, false, &handled);
  if (handled) return r;
  Window* w = Find(hwnd);
  switch (msg) {
    case LB_SETTOPINDEX:
      // The last item may be scrolled to the top but not beyond it. An empty list gives 0, because
      // the inner max keeps the upper bound from being -1.
      d->top = std::clamp(static_cast<int>(wp), 0, std::max(0, static_cast<int>(d->items.size()) - 1));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // With top at 5 and a click at y = 40, 40 / 16 = 2 rows down is item 7. A click below the
      // last item changes nothing.
      int row = d->top + CPoint(lp).y / kRowHeight;
      if (row < 0 || row >= static_cast<int>(d->items.size())) return 0;
      bool changed = row != d->cur;
      d->cur = row;
      InvalidateRect(hwnd, nullptr, TRUE);
      if (w->style & LBS_NOTIFY) {
        // Sent only for a real change, so the second click of a double click on the same row gives
        // just the double-click notice.
        if (changed) Notify(hwnd, LBN_SELCHANGE);
        if (msg == WM_LBUTTONDBLCLK) Notify(hwnd, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      int step = static_cast<short>(HIWORD(wp)) > 0 ? -1 : 1;
      // One row for each wheel message. The branch above does the upper limit and the repaint.
      ListProc(hwnd, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, d->top + step)), 0);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      Paint(hwnd, [&](HDC dc, CRect rc, Window* win) {
        Fill(dc, rc, kWhite);
        // Goes on while a row starts inside the window, so the last one may be cut off at the
        // bottom.
        for (int i = d->top, y = 1; i < static_cast<int>(d->items.size()) && y < rc.bottom; ++i, y += kRowHeight) {
          CRect row(rc.left + 1, y, rc.right - 1, y + kRowHeight);
          bool sel = i == d->cur;
          if (sel) Fill(dc, row, GetSysColor(COLOR_HIGHLIGHT));
          row.left += 2;
          Text(dc, win, d->items[static_cast<std::size_t>(i)].text, row, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
               sel ? kWhite : kText);
        }
        // Drawn last, so that rows cut off at the bottom do not cover the border.
        Frame(dc, rc, kGrey, kWhite);
      });
      return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// ---- Scroll bar ----
LRESULT ScrollProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = Data<ScrollData>(hwnd);
  Window* w = Find(hwnd);
  bool vert = (w->style & SBS_VERT) != 0;
  switch (msg) {
    case WM_LBUTTONDOWN: {
      CPoint p(lp);
      int along = vert ? p.y : p.x;
      int size = vert ? w->rect.Height() : w->rect.Width();
      // There are no separate arrows: the first half of the bar means one line back, the second
      // half one line on. In a bar 100 long, 49 is back and 50 is on. The position is left to the
      // parent, which sets it in its handler.
      UINT code = along < size / 2 ? SB_LINEUP : SB_LINEDOWN;
      if (w->parent)
        SendMessage(w->parent, vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(hwnd));
      if (w->parent && IsWindow(hwnd))
        SendMessage(w->parent, vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                    reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      Paint(hwnd, [&](HDC dc, CRect rc, Window*) {
        Fill(dc, rc, RGB(245, 245, 245));
        int span = d->maxPos - d->minPos;
        int length = vert ? rc.Height() : rc.Width();
        // The thumb's share of the bar is the page's share of the range, but at least 12 pixels. A
        // bar 202 long with range 0 to 100 and page 10 gives 202 * 10 / 101 = 20.
        int thumb = std::max(12, span > 0 && d->page ? static_cast<int>(length * static_cast<int>(d->page) / (span + 1)) : 16);
        int room = std::max(0, length - thumb);
        // Spreads the position over the room left beside the thumb: with 182 pixels free, 50 of
        // 100 lands at 91. An empty range stays at 0, which also avoids dividing by zero.
        int at = span > 0 ? room * (d->pos - d->minPos) / span : 0;
        CRect t = vert ? CRect(rc.left, at, rc.right, at + thumb) : CRect(at, rc.top, at + thumb, rc.bottom);
        Fill(dc, t, kFace);
        Frame(dc, t, kWhite, kDark);
      });
      return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// ---- Rich edit ----
LRESULT RichProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = Data<RichData>(hwnd);
  Window* w = Find(hwnd);
  switch (msg) {
    case EM_SETBKGNDCOLOR: {
      COLORREF old = d->background;
      // A nonzero wp asks for the system's window colour, and lp is then ignored.
      d->background = wp ? GetSysColor(COLOR_WINDOW) : static_cast<COLORREF>(lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case EM_SETCHARFORMAT: {
      const auto* cf = reinterpret_cast<const CHARFORMAT*>(lp);
      // Applies to text added from now on; runs already there keep their colour.
      if (cf && (cf->dwMask & CFM_COLOR)) d->colour = (cf->dwEffects & CFE_AUTOCOLOR) ? RGB(0, 0, 0) : cf->crTextColor;
      return TRUE;
    }
    case EM_REPLACESEL: {
      std::string s = lp ? reinterpret_cast<const char*>(lp) : "";
      // Adds to the end, whatever selection was asked for, and changes both copies of the text
      // together.
      d->runs.push_back({CString(s), d->colour});
      w->text += s;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_SETTEXT:
      // The new text becomes a single run in the current colour; an empty text leaves no runs.
      d->runs.clear();
      w->text = lp ? reinterpret_cast<const char*>(lp) : "";
      if (!w->text.empty()) d->runs.push_back({CString(w->text), d->colour});
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    // Accepted without effect, so that callers written for a full rich edit carry on.
    case EM_SETSEL:
    case EM_SETREADONLY:
    case EM_LINESCROLL:
    case EM_SCROLLCARET: return TRUE;
    case EM_GETLINECOUNT: return 1 + static_cast<LRESULT>(std::count(w->text.begin(), w->text.end(), '\n'));
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      Paint(hwnd, [&](HDC dc, CRect rc, Window* win) {
        Fill(dc, rc, d->background);
        // Lines bottom-up so that the newest stay in view.
        struct Line {
          std::vector<std::pair<std::string, COLORREF>> parts;
        };
        // A run does not start a new line by itself; only '\n' does. So one line can hold pieces
        // of several colours, and one run can cover several lines.
        std::vector<Line> lines(1);
        for (auto& run : d->runs) {
          std::string s = run.text.str();
          std::size_t start = 0;
          for (;;) {
            std::size_t nl = s.find('\n', start);
            std::string piece = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!piece.empty() && piece.back() == '\r') piece.pop_back();
            if (!piece.empty()) lines.back().parts.emplace_back(piece, run.colour);
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
          }
        }
        // Text that ends with a line break leaves an empty line behind it. Dropping it puts the
        // newest real line at the bottom.
        if (lines.size() > 1 && lines.back().parts.empty()) lines.pop_back();
        // In a window 100 high the newest line starts at 100 - 2 - 16 = 82, the one before it at
        // 66, and so on until a line would lie wholly above the top.
        int y = rc.bottom - 2 - kRowHeight;
        HGDIOBJ old = SelectObject(dc, FontOf(win));
        SetBkMode(dc, TRANSPARENT);
        for (auto it = lines.rbegin(); it != lines.rend() && y + kRowHeight > 0; ++it, y -= kRowHeight) {
          int x = rc.left + 3;
          for (auto& [text, colour] : it->parts) {
            SetTextColor(dc, colour);
            TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
            SIZE ext{0, 0};
            GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &ext);
            // The next piece starts where this one ends. Lines are not wrapped, so what goes past
            // the right edge is not seen.
            x += ext.cx;
          }
        }
        SelectObject(dc, old);
      });
      return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(hwnd, msg, wp, lp); }

// Dialogs: the close box is the Cancel button.
LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) {
    // The window is not destroyed here; that is up to whatever handles Cancel, which may also keep
    // the dialog open.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

// Ties the class names to the procedures above, once per process. The Create functions further
// down use these same names, so the two must match.
void EnsureBuiltinClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterBuiltinClass("AfxWnd", CS_DBLCLKS, PlainProc);
  RegisterBuiltinClass("#32770", CS_DBLCLKS, DialogProc, GetSysColorBrush(COLOR_BTNFACE));
  RegisterBuiltinClass("BUTTON", CS_DBLCLKS, ButtonProc);
  RegisterBuiltinClass("STATIC", 0, StaticProc);
  RegisterBuiltinClass("EDIT", CS_DBLCLKS, EditProc);
  RegisterBuiltinClass("COMBOBOX", CS_DBLCLKS, ComboProc);
  RegisterBuiltinClass("LISTBOX", CS_DBLCLKS, ListProc);
  RegisterBuiltinClass("SCROLLBAR", 0, ScrollProc);
  // Programs ask for the rich edit under different names; they all get the same control.
  RegisterBuiltinClass("RichEdit20A", 0, RichProc);
  RegisterBuiltinClass("RichEdit20W", 0, RichProc);
  RegisterBuiltinClass("RICHEDIT", 0, RichProc);
  RegisterBuiltinClass("tooltips_class32", 0, PlainProc);
}

// Scroll bar state, for CScrollBar.
bool ScrollState(HWND hwnd, int** minPos, int** maxPos, int** pos, UINT** page) {
  Window* w = Find(hwnd);
  // The window procedure tells what kind of control it is. The pointers given out lead into the
  // control's own data, so writing through them changes the bar, and they last no longer than its
  // window.
  if (!w || !w->cls || w->cls->builtin != ScrollProc) return false;
  auto* d = Data<ScrollData>(hwnd);
  *minPos = &d->minPos;
  *maxPos = &d->maxPos;
  *pos = &d->pos;
  *page = &d->page;
  return true;
}

bool ControlBitmap(HWND hwnd, HBITMAP bitmap, HBITMAP* old) {
  Window* w = Find(hwnd);
  // Buttons and static controls are the two classes that keep ButtonData; for others nothing is
  // changed and old is not written.
  if (!w || !w->cls || (w->cls->builtin != ButtonProc && w->cls->builtin != StaticProc)) return false;
  auto* d = Data<ButtonData>(hwnd);
  if (old) *old = d->bitmap;
  d->bitmap = bitmap;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Points to the live list, which the next added text may move. GetRuns therefore returns a copy.
const std::vector<CRichEditCtrl::Run>* RichRuns(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !w->cls || w->cls->builtin != RichProc) return nullptr;
  return &Data<RichData>(hwnd)->runs;
}

void DrawControlFrame(HDC dc, const CRect& rect, bool sunken) {
  if (sunken) {
    Frame(dc, rect, kGrey, kWhite);
  } else {
    Frame(dc, rect, kWhite, kDark);
  }
}

// An item's text of a combo or list box; empty for a bad index.
CString ItemText(HWND hwnd, UINT lengthMsg, UINT textMsg, int index) {
  // The length message answers -1 for a bad index, which must be caught before it is used as a
  // size.
  auto n = static_cast<int>(SendMessage(hwnd, lengthMsg, static_cast<WPARAM>(index), 0));
  if (n < 0) return CString();
  // One byte more than the text, for the NUL that the text message copies; the resize below takes
  // it off again.
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  SendMessage(hwnd, textMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<std::size_t>(n));
  return CString(std::move(s));
}

}  // namespace wnd

using namespace wnd;

// ---- Control classes --------------------------------------------------------------------
BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("BUTTON", caption, style, rect, parent, id);
}
// The earlier bitmap is not handed back, so a caller that has to delete it must have kept the
// handle. CStatic returns it.
void CButton::SetBitmap(HBITMAP bitmap) { ControlBitmap(m_hWnd, bitmap, nullptr); }

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("STATIC", text, style, rect, parent, id);
}
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  HBITMAP old = nullptr;
  ControlBitmap(m_hWnd, bitmap, &old);
  return old;
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("EDIT", "", style, rect, parent, id);
}
void CEdit::GetSel(int& start, int& end) const {
  // The two halves of one result: start in the low word, end in the high word.
  auto r = static_cast<DWORD>(SendMessage(EM_GETSEL));
  start = LOWORD(r);
  end = HIWORD(r);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("COMBOBOX", "", style, rect, parent, id);
}
void CComboBox::GetLBText(int index, CString& text) const { text = ItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, index); }

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("LISTBOX", "", style, rect, parent, id);
}
void CListBox::GetText(int index, CString& text) const { text = ItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, index); }

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SCROLLBAR", "", style, rect, parent, id);
}
int CScrollBar::GetScrollPos() const {
  int *lo, *hi, *pos;
  UINT* page;
  return ScrollState(m_hWnd, &lo, &hi, &pos, &page) ? *pos : 0;
}
int CScrollBar::SetScrollPos(int value, BOOL redraw) {
  int *lo, *hi, *pos;
  UINT* page;
  if (!ScrollState(m_hWnd, &lo, &hi, &pos, &page)) return 0;
  // The old position is the return value. The upper bound is never below the lower one, because
  // std::clamp needs them in order even when the range was set the wrong way round.
  int old = *pos;
  *pos = std::clamp(value, *lo, std::max(*lo, *hi));
  if (redraw) Invalidate();
  return old;
}
void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const {
  int *lo, *hi, *pos;
  UINT* page;
  if (!ScrollState(m_hWnd, &lo, &hi, &pos, &page)) return;
  if (minPos) *minPos = *lo;
  if (maxPos) *maxPos = *hi;
}
// The position is pulled into the new range: at 80, a new range of 0 to 50 makes it 50.
void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw) {
  int *lo, *hi, *pos;
  UINT* page;
  if (!ScrollState(m_hWnd, &lo, &hi, &pos, &page)) return;
  *lo = minPos;
  *hi = maxPos;
  *pos = std::clamp(*pos, *lo, std::max(*lo, *hi));
  if (redraw) Invalidate();
}
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw) {
  int *lo, *hi, *pos;
  UINT* page;
  if (!info || !ScrollState(m_hWnd, &lo, &hi, &pos, &page)) return FALSE;
  // The parts not named in the mask keep their values. The range is set before the position is
  // clamped, so a new position is measured against the new range.
  if (info->fMask & SIF_RANGE) {
    *lo = info->nMin;
    *hi = info->nMax;
  }
  if (info->fMask & SIF_PAGE) *page = info->nPage;
  if (info->fMask & SIF_POS) *pos = info->nPos;
  *pos = std::clamp(*pos, *lo, std::max(*lo, *hi));
  if (redraw) Invalidate();
  return TRUE;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) {
  int *lo, *hi, *pos;
  UINT* page;
  if (!info || !ScrollState(m_hWnd, &lo, &hi, &pos, &page)) return FALSE;
  // Fills in everything, whatever the mask asks for. The track position equals the position, as
  // the thumb cannot be dragged.
  info->fMask = mask;
  info->nMin = *lo;
  info->nMax = *hi;
  info->nPage = *page;
  info->nPos = *pos;
  info->nTrackPos = *pos;
  return TRUE;
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("RichEdit20A", "", style, rect, parent, id);
}
void CRichEditCtrl::AppendLine(LPCTSTR text, COLORREF colour) {
  CHARFORMAT cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_COLOR;
  cf.crTextColor = colour;
  SetSel(-1, -1);
  // The colour has to be set before the text is added, because a run takes the colour in force at
  // that moment.
  SetSelectionCharFormat(cf);
  std::string line = text ? text : "";
  // The line break comes after the text, so the next call begins on a new line.
  line += "\r\n";
  ReplaceSel(line.c_str());
}
std::vector<CRichEditCtrl::Run> CRichEditCtrl::GetRuns() const {
  const auto* runs = RichRuns(m_hWnd);
  return runs ? *runs : std::vector<Run>{};
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CreateEx(0, "tooltips_class32", "", WS_POPUP | style, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr,
                  nullptr);
}
BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT_PTR id) {
  if (!wnd) return FALSE;
  // Stores the handle the window has now, so the window should be created before it is added. The
  // tip text is kept here.
  m_tools.emplace_back(wnd->m_hWnd, CString(text ? text : ""));
  return TRUE;
}
void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id) {
  // Changes the text for each entry of that window, while GetTipText returns the first one found.
  for (auto& [h, t] : m_tools)
    if (wnd && h == wnd->m_hWnd) t = text ? text : "";
}
CString CToolTipCtrl::GetTipText(CWnd* wnd) const {
  for (auto& [h, t] : m_tools)
    if (wnd && h == wnd->m_hWnd) return t;
  return CString();
}

// These start-up calls have nothing to load, since the controls are built in, so the ones with a
// result report success.
void InitCommonControls() {}
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) { return TRUE; }
BOOL AfxInitRichEdit() { return TRUE; }
BOOL AfxInitRichEdit2() { return TRUE; }
void AfxEnableControlContainer() {}
