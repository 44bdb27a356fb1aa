// Sprites and animations.

#include "hge/layer/HgeSprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hge {

namespace {
// Shared by every sprite. Each render call only fills in the corners of quad_ and ends in Draw,
// which picks the sink or the engine, so a sink set here catches sprites and animations alike.
CHgeQuadSink* g_quadSink = nullptr;
}  // namespace

// The pointer is kept, not owned: set it back to null before the sink dies. CHgeStillLayer sets
// itself in Begin and clears it in End before it renders the recorded quads.
void SetQuadSink(CHgeQuadSink* sink) { g_quadSink = sink; }

void CHgeSprite::Draw() {
  if (g_quadSink) g_quadSink->OnQuad(quad_);
  else if (hge_) hge_->Gfx_RenderQuad(&quad_);
}

CHgeSprite::CHgeSprite(HTEXTURE texture, float x, float y, float w, float h)
    : hge_(hgeCreate(HGE_VERSION)), tx_(x), ty_(y), width_(w), height_(h), hotX_(0), hotY_(0), flipX_(false),
      flipY_(false), flipHot_(false) {
  // Divisors that turn texels into 0..1 coordinates. Without a texture, or with a size of zero,
  // they become 1 so that MapTexture can divide by them.
  texWidth_ = texture && hge_ ? static_cast<float>(hge_->Texture_GetWidth(texture)) : 1.0f;
  texHeight_ = texture && hge_ ? static_cast<float>(hge_->Texture_GetHeight(texture)) : 1.0f;
  if (texWidth_ <= 0) texWidth_ = 1.0f;
  if (texHeight_ <= 0) texHeight_ = 1.0f;
  quad_.tex = texture;
  quad_.blend = BLEND_DEFAULT;
  for (hgeVertex& v : quad_.v) {
    v.x = v.y = 0;
    v.z = 0.5f;
    v.col = 0xFFFFFFFFu;
  }
  // Reads the size, the divisors and the flip flags, so all of them must be set by now.
  MapTexture(x, y);
}

// Takes its own engine reference, because each destructor releases one. The texture handle is
// shared; the destructor does not free it.
CHgeSprite::CHgeSprite(const CHgeSprite& o)
    : hge_(hgeCreate(HGE_VERSION)), quad_(o.quad_), tx_(o.tx_), ty_(o.ty_), width_(o.width_), height_(o.height_),
      texWidth_(o.texWidth_), texHeight_(o.texHeight_), hotX_(o.hotX_), hotY_(o.hotY_), flipX_(o.flipX_),
      flipY_(o.flipY_), flipHot_(o.flipHot_) {}

CHgeSprite::~CHgeSprite() {
  if (hge_) hge_->Release();
}

// Corners run top left, top right, bottom right, bottom left. tx_ and ty_ stay untouched, which
// lets SetFrame map a later frame without losing the place of the first.
void CHgeSprite::MapTexture(float x, float y) {
  float x1 = x / texWidth_, y1 = y / texHeight_;
  float x2 = (x + width_) / texWidth_, y2 = (y + height_) / texHeight_;
  quad_.v[0].tx = x1; quad_.v[0].ty = y1;
  quad_.v[1].tx = x2; quad_.v[1].ty = y1;
  quad_.v[2].tx = x2; quad_.v[2].ty = y2;
  quad_.v[3].tx = x1; quad_.v[3].ty = y2;
  bool fx = flipX_, fy = flipY_, fh = flipHot_;
  // The corners were just written unflipped. With the flags cleared, SetFlip swaps them exactly
  // where a flip was on, and leaves the hot spot alone.
  flipX_ = flipY_ = false;
  SetFlip(fx, fy, fh);
}

void CHgeSprite::Render(float x, float y) {
  float x1 = x - hotX_, y1 = y - hotY_;
  RenderStretch(x1, y1, x1 + width_, y1 + height_);
}

void CHgeSprite::RenderStretch(float x1, float y1, float x2, float y2) {
  quad_.v[0].x = x1; quad_.v[0].y = y1;
  quad_.v[1].x = x2; quad_.v[1].y = y1;
  quad_.v[2].x = x2; quad_.v[2].y = y2;
  quad_.v[3].x = x1; quad_.v[3].y = y2;
  Draw();
}

// Corners are taken relative to the hot spot, scaled, turned by rotation in radians, then moved to
// (x, y), so the hot spot lands there. A 32 wide sprite with hotX_ 16 and hscale 2 spans -32 to 32
// before the turn.
void CHgeSprite::RenderEx(float x, float y, float rotation, float hscale, float vscale) {
  // Zero, the default, means the same scale both ways.
  if (vscale == 0) vscale = hscale;
  float x1 = -hotX_ * hscale, y1 = -hotY_ * vscale;
  float x2 = (width_ - hotX_) * hscale, y2 = (height_ - hotY_) * vscale;
  const float cx[4] = {x1, x2, x2, x1};
  const float cy[4] = {y1, y1, y2, y2};
  float c = 1, s = 0;
  if (rotation != 0.0f) {
    c = std::cos(rotation);
    s = std::sin(rotation);
  }
  for (int i = 0; i < 4; ++i) {
    quad_.v[i].x = cx[i] * c - cy[i] * s + x;
    quad_.v[i].y = cx[i] * s + cy[i] * c + y;
  }
  Draw();
}

void CHgeSprite::SetTexture(HTEXTURE texture) {
  float w = texture && hge_ ? static_cast<float>(hge_->Texture_GetWidth(texture)) : 1.0f;
  float h = texture && hge_ ? static_cast<float>(hge_->Texture_GetHeight(texture)) : 1.0f;
  if (w <= 0) w = 1.0f;
  if (h <= 0) h = 1.0f;
  quad_.tex = texture;
  // Texel 64 of a 128 wide texture is 0.5; on a 256 wide one it becomes 0.5 * 128 / 256 = 0.25,
  // still texel 64.
  if (w != texWidth_ || h != texHeight_) {
    // The same pixels stay selected.
    for (hgeVertex& v : quad_.v) {
      v.tx = v.tx * texWidth_ / w;
      v.ty = v.ty * texHeight_ / h;
    }
    texWidth_ = w;
    texHeight_ = h;
  }
}

void CHgeSprite::SetTextureRect(float x, float y, float w, float h, bool adjustSize) {
  tx_ = x;
  ty_ = y;
  if (adjustSize) {
    width_ = w;
    height_ = h;
  }
  // MapTexture takes the rectangle's size from width_ and height_, so they are lent to it and put
  // back. Without adjustSize, Render keeps the old size and stretches the new rectangle over it.
  float keepW = width_, keepH = height_;
  width_ = w;
  height_ = h;
  MapTexture(x, y);
  width_ = keepW;
  height_ = keepH;
}

// -1 means all four corners; other values outside 0..3 are ignored.
void CHgeSprite::SetColor(DWORD color, int corner) {
  if (corner >= 0 && corner < 4) quad_.v[corner].col = color;
  else if (corner == -1)
    for (hgeVertex& v : quad_.v) v.col = color;
}

void CHgeSprite::SetZ(float z, int corner) {
  if (corner >= 0 && corner < 4) quad_.v[corner].z = z;
  else if (corner == -1)
    for (hgeVertex& v : quad_.v) v.z = z;
}

void CHgeSprite::SetFlip(bool x, bool y, bool hotSpot) {
  if (flipHot_ && flipX_) hotX_ = width_ - hotX_;
  if (flipHot_ && flipY_) hotY_ = height_ - hotY_;
  flipHot_ = hotSpot;
  if (flipHot_ && flipX_) hotX_ = width_ - hotX_;
  if (flipHot_ && flipY_) hotY_ = height_ - hotY_;
  // Swaps only on a change, since a second swap would undo the first. Only texture coordinates
  // move; colour and z stay with their corners.
  if (x != flipX_) {
    std::swap(quad_.v[0].tx, quad_.v[1].tx);
    std::swap(quad_.v[0].ty, quad_.v[1].ty);
    std::swap(quad_.v[3].tx, quad_.v[2].tx);
    std::swap(quad_.v[3].ty, quad_.v[2].ty);
    flipX_ = x;
  }
  if (y != flipY_) {
    std::swap(quad_.v[0].tx, quad_.v[3].tx);
    std::swap(quad_.v[0].ty, quad_.v[3].ty);
    std::swap(quad_.v[1].tx, quad_.v[2].tx);
    std::swap(quad_.v[1].ty, quad_.v[2].ty);
    flipY_ = y;
  }
}

void CHgeSprite::GetTextureRect(float* x, float* y, float* w, float* h) const {
  if (x) *x = tx_;
  if (y) *y = ty_;
  if (w) *w = width_;
  if (h) *h = height_;
}

DWORD CHgeSprite::GetColor(int corner) const { return corner >= 0 && corner < 4 ? quad_.v[corner].col : 0; }
float CHgeSprite::GetZ(int corner) const { return corner >= 0 && corner < 4 ? quad_.v[corner].z : 0.0f; }

void CHgeSprite::GetHotSpot(float* x, float* y) const {
  if (x) *x = hotX_;
  if (y) *y = hotY_;
}

void CHgeSprite::GetFlip(bool* x, bool* y) const {
  if (x) *x = flipX_;
  if (y) *y = flipY_;
}

// ---- animation --------------------------------------------------------------------------
CHgeAnimation::CHgeAnimation(HTEXTURE texture, int frames, float fps, float x, float y, float w, float h)
    : CHgeSprite(texture, x, y, w, h),
      imageWidth_(texture && hge_ ? hge_->Texture_GetWidth(texture, true) : 0),
      playing_(false),
      secondsPerFrame_(fps != 0 ? 1.0f / fps : 0.0f),
      time_(-1.0f),
      mode_(HGEANIM_FWD | HGEANIM_LOOP),
      step_(1),
      frames_(frames > 0 ? frames : 1),
      frame_(0) {}

// Not virtual: called through a CHgeSprite it would leave imageWidth_, and so the frame layout, at
// the old texture's value.
void CHgeAnimation::SetTexture(HTEXTURE texture) {
  CHgeSprite::SetTexture(texture);
  imageWidth_ = texture && hge_ ? hge_->Texture_GetWidth(texture, true) : 0;
}

void CHgeAnimation::SetTextureRect(float x, float y, float w, float h) {
  CHgeSprite::SetTextureRect(x, y, w, h, true);
  // The base call mapped the first frame, so the current one is selected again.
  SetFrame(frame_);
}

void CHgeAnimation::SetFrame(int n) {
  // Wraps both ways: with 4 frames, 5 gives 1 and -1 gives 3. Update relies on this to loop.
  // frames_ is kept at 1 or more, so the division is valid.
  n %= frames_;
  if (n < 0) n += frames_;
  frame_ = n;
  // Frames run left to right from the sprite's x; later rows start at 0.
  // A frame of no width stays on the first frame's place.
  float x = tx_, y = ty_;
  long fw = std::lround(width_);
  if (fw > 0 && n > 0) {
    // With a 256 wide image, tx_ 64 and 64 wide frames, firstRow is 3 and perRow 4. Frame 2 sits
    // at x 192, frame 3 at x 0 one row down, frame 7 at x 0 two rows down.
    long firstRow = (imageWidth_ - static_cast<long>(tx_)) / fw;
    if (firstRow < 0) firstRow = 0;
    long perRow = imageWidth_ / fw;
    if (perRow < 1) perRow = 1;
    if (n < firstRow) {
      x = tx_ + static_cast<float>(n * fw);
    } else {
      long rest = n - firstRow;
      x = static_cast<float>(fw * (rest % perRow));
      y = ty_ + height_ * static_cast<float>(1 + rest / perRow);
    }
  }
  MapTexture(x, y);
}

// Also jumps to the mode's starting frame: the last in reverse, else the first.
void CHgeAnimation::SetMode(int mode) {
  mode_ = mode;
  if (mode & HGEANIM_REV) {
    step_ = -1;
    SetFrame(frames_ - 1);
  } else {
    step_ = 1;
    SetFrame(0);
  }
}

void CHgeAnimation::Play() {
  playing_ = true;
  // Marks the start: the next Update only sets the clock to 0 and drops its own delta, so the
  // first frame gets its full time. Resume keeps the clock instead.
  time_ = -1.0f;
  SetMode(mode_);
}

float CHgeAnimation::SecondsToNextFrame() const {
  // Written as a negation so that NaN counts as no speed too.
  if (!playing_ || !(secondsPerFrame_ > 0)) return -1.0f;
  // Not started: the next Update starts it.
  if (time_ < 0) return 0.0f;
  return std::max(secondsPerFrame_ - time_, 0.0f);
}

void CHgeAnimation::Update(float deltaTime) {
  if (!playing_) return;
  if (time_ == -1.0f) {
    time_ = 0;
    return;
  }
  time_ += deltaTime;
  if (!(secondsPerFrame_ > 0)) return;
  // A long pause does not step through more than a few laps of frames.
  for (int guard = 0; time_ >= secondsPerFrame_ && guard < 4 * frames_ + 4; ++guard) {
    time_ -= secondsPerFrame_;
    // Past the last frame, modes 0 and 3 stop and 2, 6 and 7 turn back. Mode 4 has no case and
    // wraps to 0 in SetFrame; below frame 0, mode 5 wraps to the last likewise. Mode 2 with 3
    // frames shows 0, 1, 2, 1, 0 and stops.
    if (frame_ + step_ == frames_) {
      switch (mode_) {
        case 0: case 3: playing_ = false; break;
        case 2: case 6: case 7: step_ = -step_; break;
      }
    } else if (frame_ + step_ < 0) {
      switch (mode_) {
        case 1: case 2: playing_ = false; break;
        case 3: case 6: case 7: step_ = -step_; break;
      }
    }
    // A stopped animation stays on its end frame.
    if (playing_) SetFrame(frame_ + step_);
  }
  // Drops the whole frames left when the guard ran out, so the next Update does not go on catching
  // up.
  if (time_ >= secondsPerFrame_) time_ = std::fmod(time_, secondsPerFrame_);
}

}  // namespace hge
