// Bitmap font drawing and measuring, and the string table.

#include "hge/layer/HgeText.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "hge/parse/TextFiles.h"

namespace hge {

namespace {

// Shared by every bitmap font, as the formatted text of Printf.
char g_buffer[1024];

// Halves to even, as the drawing rounds.
float RoundEven(float v) { return std::nearbyint(v); }

// Copies the resource into a string and frees the engine's buffer at once, so callers have nothing
// to release. An empty string alone would not tell a missing resource from an empty one, which is
// why ok is set apart.
std::string LoadText(HGE* hge, const char* filename, bool* ok) {
  *ok = false;
  if (!hge || !filename) return std::string();
  DWORD size = 0;
  void* data = hge->Resource_Load(filename, &size);
  if (!data) return std::string();
  std::string text(static_cast<const char*>(data), size);
  hge->Resource_Free(data);
  *ok = true;
  return text;
}

}  // namespace

// Lines are taken in file order, as a glyph is cut from the texture that the Bitmap line before it
// loaded. When the load or the format fails, the font stays without glyphs: drawing then shows
// nothing and widths are 0.
CHgeBitmapFont::CHgeBitmapFont(const char* filename, bool mipmap) : hge_(hgeCreate(HGE_VERSION)) {
  bool ok = false;
  std::string text = LoadText(hge_, filename, &ok);
  if (!ok) return;
  std::vector<FontFileLine> lines;
  if (!ParseFontFile(text.data(), text.size(), &lines)) {
    hge_->System_Log("Font %s has incorrect format.", filename);
    return;
  }
  for (const FontFileLine& l : lines) {
    if (l.kind == FontFileLine::Bitmap) {
      texture_ = hge_->Texture_Load(FontBitmapPath(filename, l.bitmap).c_str(), 0, mipmap);
      // Without its texture no further glyph is made.
      if (!texture_) break;
      continue;
    }
    // A code listed twice keeps its last glyph, and the earlier sprite is freed here.
    delete letters_[l.code];
    letters_[l.code] = new CHgeSprite(texture_, static_cast<float>(l.x), static_cast<float>(l.y),
                                      static_cast<float>(l.w), static_cast<float>(l.h));
    pre_[l.code] = static_cast<float>(l.pre);
    post_[l.code] = static_cast<float>(l.post);
    if (l.h > height_) height_ = static_cast<float>(l.h);
  }
}

CHgeBitmapFont::~CHgeBitmapFont() {
  for (CHgeSprite*& s : letters_) {
    delete s;
    s = nullptr;
  }
  // The texture goes back through hge_, so the engine reference is given up last.
  if (hge_ && texture_) hge_->Texture_Free(texture_);
  if (hge_) hge_->Release();
}

// Render passes no colour, so the value has to be put into each glyph's sprite. Slots without a
// glyph are null and passed over.
void CHgeBitmapFont::SetColor(DWORD color) {
  color_ = color;
  for (CHgeSprite* s : letters_)
    if (s) s->SetColor(color);
}

void CHgeBitmapFont::SetZ(float z) {
  z_ = z;
  for (CHgeSprite* s : letters_)
    if (s) s->SetZ(z);
}

void CHgeBitmapFont::SetBlendMode(int blend) {
  blend_ = blend;
  for (CHgeSprite* s : letters_)
    if (s) s->SetBlendMode(blend);
}

// The index is the slot really used: for a code without a glyph it is that of '?', so pre_ and
// post_ fit the sprite returned. In a font without '?' the result is null.
const CHgeSprite* CHgeBitmapFont::Glyph(unsigned char c, int* index) const {
  if (!letters_[c]) c = '?';
  *index = c;
  return letters_[c];
}

// Measures up to the line break, before scaling. Tracking is added after the last glyph too, as
// Render does.
float CHgeBitmapFont::LineWidth(const char* text) const {
  float w = 0;
  for (const char* p = text; *p && *p != '\n'; ++p) {
    int i;
    if (const CHgeSprite* s = Glyph(static_cast<unsigned char>(*p), &i))
      w += pre_[i] + post_[i] + tracking_ + s->GetWidth();
  }
  return w;
}

// With one glyph 10 wide, pre 1, post 1, no tracking, scale 2 and proportion 0.5, the sum 12 gives
// 12 * 2 * 0.5 = 12.
float CHgeBitmapFont::GetStringWidth(const char* text, bool multiline) const {
  if (!text) return 0;
  float widest = 0;
  for (const char* line = text;;) {
    float w = LineWidth(line);
    if (w > widest) widest = w;
    if (!multiline) break;
    line = std::strchr(line, '\n');
    if (!line) break;
    ++line;
  }
  return widest * scale_ * proportion_;
}

// Each line is aligned on its own about x, so the start is worked out again after every break.
void CHgeBitmapFont::Render(float x, float y, int align, const char* text) {
  if (!text) return;
  auto lineStart = [&](const char* line) {
    float w = GetStringWidth(line, false);
    if ((align & HGETEXT_HORZMASK) == HGETEXT_RIGHT) return x - w;
    // A width of 5 halves to 2.5 and rounds to 2, so with x = 100 the line starts at 98.
    if ((align & HGETEXT_HORZMASK) == HGETEXT_CENTER) return x - RoundEven(w / 2);
    return x;
  };
  float pen = lineStart(text);
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      y += RoundEven(height_ * spacing_ * scale_);
      pen = lineStart(p + 1);
      continue;
    }
    int i;
    CHgeSprite* s = letters_[static_cast<unsigned char>(*p)] ? letters_[static_cast<unsigned char>(*p)]
                                                             : letters_[static_cast<unsigned char>('?')];
    // With neither the glyph nor '?' the character takes no room, the same as in LineWidth.
    if (!s) continue;
    Glyph(static_cast<unsigned char>(*p), &i);
    pen += pre_[i] * scale_ * proportion_;
    // The pen moves along x whatever rotation_ is, so the line itself is not tilted.
    s->RenderEx(pen, y, rotation_, scale_ * proportion_, scale_);
    pen += (post_[i] + tracking_ + s->GetWidth()) * scale_ * proportion_;
  }
}

void CHgeBitmapFont::Printf(float x, float y, int align, const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  // Text beyond 1023 characters is cut. An argument must not point into g_buffer, as it is being
  // written here.
  std::vsnprintf(g_buffer, sizeof g_buffer, format, args);
  va_end(args);
  Render(x, y, align, g_buffer);
}

void CHgeBitmapFont::PrintfBox(float x, float y, float w, float h, int align, const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(g_buffer, sizeof g_buffer, format, args);
  va_end(args);
  RenderFormatted(x, y, w, h, align, true);
}

// Takes its text from g_buffer, where PrintfBox has just put it, and wraps it in place. The line
// count must follow each break, because the block's height is worked out from it.
void CHgeBitmapFont::RenderFormatted(float x, float y, float w, float h, int align, bool box) {
  // Word wrap: the space before a word that overflows the box becomes a break.
  char* text = g_buffer;
  int lines = 1;
  char* lineStart = text;
  char* lastSpace = nullptr;
  for (char* p = text;; ++p) {
    if (*p == ' ' || *p == '\n' || *p == 0) {
      // The separator is swapped for a terminator so that only the text up to this word is
      // measured, then put back.
      char keep = *p;
      *p = 0;
      float lw = GetStringWidth(lineStart, false);
      *p = keep;
      // A word wider than the box with no space before it on its line stays whole and runs over
      // the edge.
      if (lw > w && lastSpace) {
        *lastSpace = '\n';
        lineStart = lastSpace + 1;
        ++lines;
        lastSpace = nullptr;
        --p;  // measure this word again on its new line
        continue;
      }
      // Tested after the overflow check, so the last word can still be wrapped.
      if (*p == 0) break;
      if (*p == '\n') {
        lineStart = p + 1;
        lastSpace = nullptr;
        ++lines;
      } else {
        lastSpace = p;
      }
    }
  }
  // Three lines of height 16 at spacing and scale 1 make 48. In a box 100 high, middle alignment
  // then moves the text down by 26.
  float block = static_cast<float>(lines) * height_ * spacing_ * scale_;
  float tx = x, ty = y;
  if ((align & HGETEXT_HORZMASK) == HGETEXT_RIGHT) tx = x + w;
  else if ((align & HGETEXT_HORZMASK) == HGETEXT_CENTER) tx = x + RoundEven(w / 2);
  if ((align & HGETEXT_VERTMASK) == HGETEXT_BOTTOM) ty = y + h - block;
  else if ((align & HGETEXT_VERTMASK) == HGETEXT_MIDDLE) ty = y + RoundEven((h - block) / 2);
  (void)box;
  Render(tx, ty, align, text);
}

// ---- string table ---------------------------------------------------------------------------
CHgeStringTable::CHgeStringTable(const char* filename) : hge_(hgeCreate(HGE_VERSION)) {
  bool ok = false;
  std::string text = LoadText(hge_, filename, &ok);
  if (!ok) return;
  std::vector<std::pair<std::string, std::string>> read;
  // Entries read before the error are still kept below.
  if (!ParseStringTable(text.data(), text.size(), &read)) hge_->System_Log("String table %s has incorrect format.", filename);
  // Reversed so that the search from the front meets the last entry of a repeated name first.
  entries_.assign(read.rbegin(), read.rend());
}

CHgeStringTable::~CHgeStringTable() {
  if (hge_) hge_->Release();
}

// The pointer belongs to the table and must not be used after the table is gone.
const char* CHgeStringTable::GetString(const char* name) const {
  if (!name) return nullptr;
  for (const auto& [n, v] : entries_)
    if (n == name) return v.c_str();
  return nullptr;
}

}  // namespace hge
