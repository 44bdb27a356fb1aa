// Reading picture lists and drawing them through the toolkit's GDI, so that
// the generated art uses the same fonts and shapes as the clients.
#include "tools/artgen/ArtList.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>

#include "win/wingdi.h"

namespace artgen {

namespace {

// Turns the text of a picture list into Picture values and paints a picture onto a surface.
// ParseList splits a line into tokens, looks the step name up in the Steps table and has CheckArgs
// test the arguments before it stores the step with the latest picture. DrawPicture replays the
// stored steps in list order, and DrawStep reads the same argument strings again through Args.
// Args does not report bad values, so a step has to pass CheckArgs before it is drawn.
constexpr int kMaxSide = 8192;

// Arguments of each step by kind: i whole number within a picture's reach
// (-kMaxSide to kMaxSide), c colour, w pen width 1-64, d direction
// (down|across), z text size 4-512, f text flags, s text.
struct Shape {
  // The optional letters carry on where the required ones stop. For frame, "iiiic" and "w" make
  // argument 5, counted from zero, the pen width. DrawStep uses these positions as fixed indexes,
  // so a changed string needs its branch there changed too.
  const char* required;
  const char* optional;
};
// The names must match the branches in DrawStep, which draws nothing for a name it does not know.
const std::map<std::string, Shape, std::less<>>& Steps() {
  static const std::map<std::string, Shape, std::less<>> m = {
      {"fill", {"c", ""}},          {"clear", {"", ""}},       {"key", {"", "iiii"}},
      {"rect", {"iiiic", ""}},      {"frame", {"iiiic", "w"}}, {"gradient", {"iiiicc", "d"}},
      {"round", {"iiiiic", "c"}},   {"ellipse", {"iiiic", "c"}}, {"line", {"iiiic", "w"}},
      {"text", {"iiiicszfs", ""}},
  };
  return m;
}

// Carriage returns count as blanks, so Windows line ends leave nothing behind. On failure out
// keeps the tokens found so far.
bool Tokenize(std::string_view line, std::vector<std::string>* out, std::string* err) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') { ++i; continue; }
    std::string tok;
    // A quote counts only at the start of a token: "a b" is one token without its quotes, while
    // x"a b" splits at the space. Quoted text cannot hold a quote itself, and "" gives an empty
    // token.
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) { *err = "unterminated quoted text"; return false; }
      tok = std::string(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      tok = std::string(line.substr(i, end - i));
      i = end;
    }
    out->push_back(std::move(tok));
  }
  return true;
}

bool ToInt(std::string_view s, int* v) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *v);
  // The whole string must be used up, so "12px", "+5" and an empty string fail. For "12px" *v
  // already holds 12, so callers must go by the return value.
  return ec == std::errc() && p == end;
}

bool ToColour(std::string_view s, COLORREF* c) {
  if (s == "key") { *c = RGB(255, 0, 255); return true; }
  if (s.size() != 7 || s[0] != '#') return false;
  unsigned v = 0;
  // Length 7 and the end check together demand six hex digits. "#FF8000" gives red 255, green 128
  // and blue 0. The parts go through RGB because a COLORREF keeps red in its low byte, the reverse
  // of the text.
  auto [p, ec] = std::from_chars(s.data() + 1, s.data() + 7, v, 16);
  if (ec != std::errc() || p != s.data() + 7) return false;
  *c = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  return true;
}

// A safe file name: no folders above, no absolute path, no control bytes.
bool SafeName(const std::string& n) {
  if (n.empty() || n[0] == '/' || n[0] == '\\') return false;
  // Two dots are refused anywhere, even in a..b. A forward slash inside the name is allowed, and
  // main creates the folders for it.
  if (n.find("..") != std::string::npos || n.find('\\') != std::string::npos) return false;
  return std::none_of(n.begin(), n.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Turns a backslash followed by n into a line break, which a list line could not hold itself. Any
// other backslash is copied as it stands.
std::string Escapes(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') { out += '\n'; ++i; }
    else out += s[i];
  }
  return out;
}

// The choice for cell i of "a|b|c" (the last choice repeats).
std::string Pick(const std::string& arg, int cell, bool perCell) {
  // Outside cells steps, bars and {i} or {n} are ordinary text.
  if (!perCell) return arg;
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = arg.find('|', start);
    parts.push_back(arg.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // For "a|b|c", cell 1 gives b and cell 7 gives c. Even an empty argument yields one part, so
  // size() - 1 cannot wrap around.
  std::string v = parts[std::min(static_cast<size_t>(cell), parts.size() - 1)];
  for (auto [from, to] : {std::pair<const char*, std::string>{"{i}", std::to_string(cell)},
                          std::pair<const char*, std::string>{"{n}", std::to_string(cell + 1)}}) {
    // Both markers are 3 characters long. Digits take their place, so no new marker can form and
    // the loop ends. In cell 2, "{i}/{n}" becomes "2/3".
    for (size_t at; (at = v.find(from)) != std::string::npos;) v.replace(at, 3, to);
  }
  return v;
}

// Shows a step's arguments as one cell sees them. It refers to the step without copying it, so the
// step must outlive it. Int and Colour quietly give 0 and black for text that does not parse.
// Callers test optional arguments with Has first, because Str does not check its index.
struct Args {
  const Step& step;
  int cell;
  std::string Str(size_t i) const { return Pick(step.args[i], cell, step.perCell); }
  int Int(size_t i) const {
    int v = 0;
    ToInt(Str(i), &v);
    return v;
  }
  COLORREF Colour(size_t i) const {
    COLORREF c = 0;
    ToColour(Str(i), &c);
    return c;
  }
  bool Has(size_t i) const { return i < step.args.size(); }
};

constexpr std::string_view kFlags[] = {"left", "center", "right", "top", "middle", "bottom", "bold", "wrap"};

// Validates a step's arguments for every cell, so that drawing cannot fail on them.
bool CheckArgs(const Step& s, int cells, std::string* err) {
  // The op must be in the table and the argument count within its limits, or this lookup and
  // kinds[i] below go out of bounds. ParseList checks both before it calls.
  const Shape& shape = Steps().find(s.op)->second;
  std::string kinds = std::string(shape.required) + shape.optional;
  // The table can only express zero to four arguments for key, so one to three are turned away
  // here.
  if (s.op == "key" && !s.args.empty() && s.args.size() != 4) {
    *err = "key takes no arguments or X Y W H";
    return false;
  }
  // Choices can make a value good in one cell and bad in another: "10|x" passes for cell 0 and
  // fails for cell 1. A plain step has a single value, so one pass is enough.
  for (int c = 0; c < (s.perCell ? cells : 1); ++c) {
    Args a{s, c};
    for (size_t i = 0; i < s.args.size(); ++i) {
      std::string v = a.Str(i);
      int n = 0;
      COLORREF col = 0;
      bool ok = true;
      const char* what = "";
      switch (kinds[i]) {
        case 'i':
          ok = ToInt(v, &n) && n >= -kMaxSide && n <= kMaxSide;
          what = "a whole number from -8192 to 8192";
          break;
        case 'c': ok = ToColour(v, &col); what = "a colour (#RRGGBB or key)"; break;
        case 'w': ok = ToInt(v, &n) && n >= 1 && n <= 64; what = "a width of 1 to 64"; break;
        case 'z': ok = ToInt(v, &n) && n >= 4 && n <= 512; what = "a size of 4 to 512 pixels"; break;
        case 'd': ok = v == "down" || v == "across"; what = "down or across"; break;
        case 'f': {
          what = "flags from left,center,right,top,middle,bottom,bold,wrap";
          size_t start = 0;
          for (;;) {
            size_t comma = v.find(',', start);
            std::string f = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // Once one flag is unknown, ok stays false. An empty argument or a trailing comma
            // leaves an empty piece that matches no flag, so text needs at least one flag.
            ok = ok && std::find(std::begin(kFlags), std::end(kFlags), f) != std::end(kFlags);
            if (comma == std::string::npos) break;
            start = comma + 1;
          }
          break;
        }
        default: break;
      }
      if (!ok) {
        *err = "argument " + std::to_string(i + 1) + " of " + s.op + " must be " + what + ", not \"" + v + "\"";
        return false;
      }
    }
  }
  return true;
}

void Paint(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// A shape with a fill and an optional one-pixel border.
void Outlined(HDC dc, const Args& a, size_t fillArg, bool ellipse, int radius) {
  HBRUSH fill = CreateSolidBrush(a.Colour(fillArg));
  // In both round and ellipse the border colour comes right after the fill colour.
  HPEN pen = a.Has(fillArg + 1) ? CreatePen(PS_SOLID, 1, a.Colour(fillArg + 1)) : nullptr;
  HGDIOBJ oldBrush = SelectObject(dc, fill);
  HGDIOBJ oldPen = SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
  int x = a.Int(0), y = a.Int(1), w = a.Int(2), h = a.Int(3);
  // With no pen GDI leaves out the last row and column; draw one more to fill the box.
  int extra = pen ? 0 : 1;
  // RoundRect takes the full width and height of the corner ellipse, hence twice the radius.
  if (ellipse) Ellipse(dc, x, y, x + w + extra, y + h + extra);
  else RoundRect(dc, x, y, x + w + extra, y + h + extra, 2 * radius, 2 * radius);
  // The old objects go back first, because GDI does not delete a brush or pen that is still
  // selected. The stock pen is not deleted, as it was not created here.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(fill);
  if (pen) DeleteObject(pen);
}

// Coordinates count from the current viewport origin. cw and ch are the size of one cell for cells
// steps and of the whole picture otherwise.
void DrawStep(HDC dc, const Args& a, int cw, int ch) {
  const std::string& op = a.step.op;
  // Arguments give a size but RECT wants edges: X 10 with W 30 becomes left 10, right 40.
  auto box = [&]() { return RECT{a.Int(0), a.Int(1), a.Int(0) + a.Int(2), a.Int(1) + a.Int(3)}; };
  if (op == "fill") {
    Paint(dc, RECT{0, 0, cw, ch}, a.Colour(0));
  } else if (op == "clear" || (op == "key" && !a.Has(0))) {
    RECT all{0, 0, cw, ch};
    if (op == "key") { Paint(dc, all, RGB(255, 0, 255)); return; }
    // These writes go to the pixels directly and bypass the DC, so the origin is added by hand and
    // the loops are held within the surface. With 24-pixel cells side by side, cell 2 has org.x 48
    // and columns 48 to 71 become zero.
    gdi::Surface* s = gdi::GetDCSurface(dc);
    POINT org{};
    GetViewportOrgEx(dc, &org);
    for (int y = std::max(0, static_cast<int>(org.y)); y < std::min(s->height, static_cast<int>(org.y) + ch); ++y)
      for (int x = std::max(0, static_cast<int>(org.x)); x < std::min(s->width, static_cast<int>(org.x) + cw); ++x)
        s->Row(y)[x] = 0;
  } else if (op == "key") {
    Paint(dc, box(), RGB(255, 0, 255));
  } else if (op == "rect") {
    Paint(dc, box(), a.Colour(4));
  } else if (op == "frame") {
    int t = a.Has(5) ? a.Int(5) : 1;
    RECT r = box();
    // The border lies inside the box. The strips overlap at the corners, which does not show
    // because they share one colour.
    Paint(dc, RECT{r.left, r.top, r.right, r.top + t}, a.Colour(4));
    Paint(dc, RECT{r.left, r.bottom - t, r.right, r.bottom}, a.Colour(4));
    Paint(dc, RECT{r.left, r.top, r.left + t, r.bottom}, a.Colour(4));
    Paint(dc, RECT{r.right - t, r.top, r.right, r.bottom}, a.Colour(4));
  } else if (op == "gradient") {
    RECT r = box();
    bool across = a.Has(6) && a.Str(6) == "across";
    COLORREF c0 = a.Colour(4), c1 = a.Colour(5);
    int n = across ? r.right - r.left : r.bottom - r.top;
    for (int i = 0; i < n; ++i) {
      // The first strip gets c0 and the last gets c1: from 0 to 255 over 4 strips gives 0, 85,
      // 170, 255. A single strip would divide by zero, so it takes c0.
      auto mix = [&](BYTE x, BYTE y) { return n > 1 ? x + (y - x) * i / (n - 1) : x; };
      COLORREF c = RGB(mix(GetRValue(c0), GetRValue(c1)), mix(GetGValue(c0), GetGValue(c1)),
                       mix(GetBValue(c0), GetBValue(c1)));
      Paint(dc, across ? RECT{r.left + i, r.top, r.left + i + 1, r.bottom} : RECT{r.left, r.top + i, r.right, r.top + i + 1}, c);
    }
  } else if (op == "round") {
    Outlined(dc, a, 5, false, a.Int(4));
  } else if (op == "ellipse") {
    Outlined(dc, a, 4, true, 0);
  } else if (op == "line") {
    HPEN pen = CreatePen(PS_SOLID, a.Has(5) ? a.Int(5) : 1, a.Colour(4));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, a.Int(0), a.Int(1), nullptr);
    // Arguments 2 and 3 are the end point here, not a width and height.
    LineTo(dc, a.Int(2), a.Int(3));
    SelectObject(dc, old);
    DeleteObject(pen);
  } else if (op == "text") {
    // The added commas let has() match whole flags, including the first and the last.
    std::string flags = "," + a.Str(7) + ",";
    auto has = [&](const char* f) { return flags.find(std::string(",") + f + ",") != std::string::npos; };
    UINT fmt = DT_NOPREFIX;
    fmt |= has("left") ? DT_LEFT : has("right") ? DT_RIGHT : DT_CENTER;
    // GDI applies DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE. Text that wraps or
    // holds a line break mark therefore starts at the top, whatever the other flags say.
    if (has("wrap")) {
      fmt |= DT_WORDBREAK;
    } else if (!has("top") && a.Str(8).find("\\n") == std::string::npos) {
      fmt |= DT_SINGLELINE | (has("bottom") ? DT_BOTTOM : DT_VCENTER);
    }
    // A negative height asks for the character height, without the internal leading that a
    // positive one would include.
    HFONT font = CreateFont(-a.Int(6), 0, 0, 0, has("bold") ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                            0, a.Str(5).c_str());
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, a.Colour(4));
    RECT r = box();
    DrawText(dc, Escapes(a.Str(8)).c_str(), -1, &r, fmt);
    SelectObject(dc, old);
    DeleteObject(font);
  }
}

}  // namespace

bool ParseList(std::string_view text, std::vector<Picture>* out, std::string* error) {
  // Pictures gather here and reach *out only on success, so a failed parse leaves the caller's
  // vector alone.
  std::vector<Picture> pics;
  int lineNo = 0;
  size_t pos = 0;
  auto fail = [&](const std::string& msg) {
    *error = "line " + std::to_string(lineNo) + ": " + msg;
    return false;
  };
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // Going one past the size ends the loop after the last line. Text that ends in a line break
    // yields one more empty line, which is skipped.
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;  // blank or comment
    std::vector<std::string> tok;
    std::string err;
    if (!Tokenize(line, &tok, &err)) return fail(err);
    if (tok.empty()) continue;
    if (tok[0] == "picture") {
      Picture p;
      p.line = lineNo;
      if (tok.size() != 4 || !ToInt(tok[2], &p.width) || !ToInt(tok[3], &p.height))
        return fail("picture takes NAME WIDTH HEIGHT");
      if (!SafeName(tok[1])) return fail("picture name \"" + tok[1] + "\" must stay inside the output folder");
      if (p.width < 1 || p.height < 1 || p.width > kMaxSide || p.height > kMaxSide)
        return fail("picture size must be 1 to " + std::to_string(kMaxSide));
      for (const Picture& q : pics)
        if (q.name == tok[1]) return fail("picture \"" + tok[1] + "\" is declared twice");
      p.name = tok[1];
      pics.push_back(std::move(p));
      continue;
    }
    if (pics.empty()) return fail("\"" + tok[0] + "\" before the first picture");
    Picture& p = pics.back();
    if (tok[0] == "strip") {
      if (tok.size() < 2 || tok.size() > 3 || !ToInt(tok[1], &p.cells) || p.cells < 1 ||
          (tok.size() == 3 && tok[2] != "across" && tok[2] != "down"))
        return fail("strip takes COUNT [across|down]");
      p.down = tok.size() == 3 && tok[2] == "down";
      // DrawPicture divides the side by the count, so nothing may be left over: 96 pixels make 4
      // cells of 24, but 5 cells are refused.
      if ((p.down ? p.height : p.width) % p.cells != 0) return fail("the picture does not divide into that many cells");
      continue;
    }
    Step s;
    s.line = lineNo;
    // From here first is a token index: it points at the op, which is token 1 when the line opens
    // with "cells".
    first = 0;
    if (tok[0] == "cells") {
      if (tok.size() < 2) return fail("cells needs a step");
      s.perCell = true;
      first = 1;
    }
    s.op = tok[first];
    auto it = Steps().find(s.op);
    if (it == Steps().end()) return fail("unknown step \"" + s.op + "\"");
    s.args.assign(tok.begin() + static_cast<std::ptrdiff_t>(first) + 1, tok.end());
    size_t n = s.args.size(), req = std::strlen(it->second.required), opt = std::strlen(it->second.optional);
    if (n < req || n > req + opt)
      return fail(s.op + " takes " + std::to_string(req) + (opt ? " to " + std::to_string(req + opt) : "") +
                  " arguments");
    if (!CheckArgs(s, p.cells, &err)) return fail(err);
    p.steps.push_back(std::move(s));
  }
  *out = std::move(pics);
  return true;
}

bool DrawPicture(const Picture& p, gdi::Surface* out, std::string* error) {
  // Repeats the limits for a Picture that was not built by ParseList. A cell count of zero would
  // break the division below.
  if (p.width < 1 || p.height < 1 || p.width > kMaxSide || p.height > kMaxSide || p.cells < 1) {
    *error = "picture " + p.name + " has a bad size";
    return false;
  }
  gdi::Surface s(p.width, p.height, 0xFFFFFFFFu);
  HDC dc = gdi::CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
  int cw = p.down ? p.width : p.width / p.cells, ch = p.down ? p.height / p.cells : p.height;
  for (const Step& step : p.steps) {
    for (int c = 0; c < (step.perCell ? p.cells : 1); ++c) {
      // Saving and restoring keeps one pass's origin and clip out of the next. Otherwise the clip
      // would keep shrinking, and cell 1 would have no area left to draw in.
      int saved = SaveDC(dc);
      int ox = step.perCell && !p.down ? c * cw : 0, oy = step.perCell && p.down ? c * ch : 0;
      // The origin moves before the clip is set, because IntersectClipRect takes logical
      // coordinates: 0 to cw then means this cell.
      SetViewportOrgEx(dc, ox, oy, nullptr);
      if (step.perCell) IntersectClipRect(dc, 0, 0, cw, ch);
      DrawStep(dc, Args{step, c}, step.perCell ? cw : p.width, step.perCell ? ch : p.height);
      RestoreDC(dc, saved);
    }
  }
  DeleteDC(dc);
  *out = std::move(s);
  return true;
}

}  // namespace artgen
