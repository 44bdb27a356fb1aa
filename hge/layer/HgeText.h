// Text resources read through the engine's loader: the bitmap font (up to
// 256 single-byte glyphs cut from one texture) and the string table.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hge/layer/HgeSprite.h"

namespace hge {

// Alignment: low two bits left 0, right 1, centre 2; for boxes top 0, bottom 4, middle 8.
constexpr int HGETEXT_LEFT = 0;
constexpr int HGETEXT_RIGHT = 1;
constexpr int HGETEXT_CENTER = 2;
constexpr int HGETEXT_HORZMASK = 3;
constexpr int HGETEXT_TOP = 0;
constexpr int HGETEXT_BOTTOM = 4;
constexpr int HGETEXT_MIDDLE = 8;
constexpr int HGETEXT_VERTMASK = 12;

class CHgeBitmapFont {
 public:
  CHgeBitmapFont(const char* filename, bool mipmap = false);
  ~CHgeBitmapFont();
  CHgeBitmapFont(const CHgeBitmapFont&) = delete;
  CHgeBitmapFont& operator=(const CHgeBitmapFont&) = delete;

  void Render(float x, float y, int align, const char* text);
  void Printf(float x, float y, int align, const char* format, ...);
  void PrintfBox(float x, float y, float w, float h, int align, const char* format, ...);

  void SetColor(DWORD color);
  void SetZ(float z);
  void SetBlendMode(int blend);
  void SetScale(float scale) { scale_ = scale; }
  void SetProportion(float prop) { proportion_ = prop; }
  void SetRotation(float rot) { rotation_ = rot; }
  void SetTracking(float tracking) { tracking_ = tracking; }
  void SetSpacing(float spacing) { spacing_ = spacing; }

  float GetHeight() const { return height_; }
  float GetStringWidth(const char* text, bool multiline = true) const;
  CHgeSprite* GetSprite(unsigned char c) const { return letters_[c]; }
  HTEXTURE GetTexture() const { return texture_; }

 private:
  const CHgeSprite* Glyph(unsigned char c, int* index) const;
  float LineWidth(const char* text) const;
  void RenderFormatted(float x, float y, float w, float h, int align, bool box);

  HGE* hge_;
  HTEXTURE texture_ = 0;
  CHgeSprite* letters_[256] = {};
  float pre_[256] = {};
  float post_[256] = {};
  float height_ = 0;
  float scale_ = 1.0f, proportion_ = 1.0f, rotation_ = 0, tracking_ = 0, spacing_ = 1.0f;
  DWORD color_ = 0xFFFFFFFFu;
  float z_ = 0.5f;
  int blend_ = BLEND_DEFAULT;
};

class CHgeStringTable {
 public:
  explicit CHgeStringTable(const char* filename);
  ~CHgeStringTable();
  CHgeStringTable(const CHgeStringTable&) = delete;
  CHgeStringTable& operator=(const CHgeStringTable&) = delete;

  // The value of the newest entry with that name, or null.
  const char* GetString(const char* name) const;

 private:
  HGE* hge_;
  std::vector<std::pair<std::string, std::string>> entries_;  // newest first
};

}  // namespace hge
