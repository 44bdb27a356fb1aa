// The layer's sprite and animation: one engine quad cut from a texture, drawn
// at a hot spot, stretched, rotated and scaled; an animation steps through
// frames laid out left to right, row by row.
#pragma once

#include <cstdint>

#include "platform/hgecore/hge.h"

namespace hge {

// Where sprites hand their quads instead of the engine while one is set
// (UI thread): a scene records what a frame would draw and draws it itself.
class CHgeQuadSink {
 public:
  virtual void OnQuad(const hgeQuad& quad) = 0;

 protected:
  ~CHgeQuadSink() = default;
};
void SetQuadSink(CHgeQuadSink* sink);

class CHgeSprite {
 public:
  CHgeSprite(HTEXTURE texture, float x, float y, float w, float h);
  CHgeSprite(const CHgeSprite& other);
  CHgeSprite& operator=(const CHgeSprite& other) = delete;
  virtual ~CHgeSprite();

  void Render(float x, float y);
  void RenderEx(float x, float y, float rotation, float hscale = 1.0f, float vscale = 0.0f);
  void RenderStretch(float x1, float y1, float x2, float y2);

  void SetTexture(HTEXTURE texture);
  void SetTextureRect(float x, float y, float w, float h, bool adjustSize = true);
  void SetColor(DWORD color, int corner = -1);
  void SetZ(float z, int corner = -1);
  void SetBlendMode(int blend) { quad_.blend = blend; }
  void SetHotSpot(float x, float y) { hotX_ = x; hotY_ = y; }
  void SetFlip(bool x, bool y, bool hotSpot = false);

  HTEXTURE GetTexture() const { return quad_.tex; }
  void GetTextureRect(float* x, float* y, float* w, float* h) const;
  DWORD GetColor(int corner = 0) const;
  float GetZ(int corner = 0) const;
  int GetBlendMode() const { return quad_.blend; }
  void GetHotSpot(float* x, float* y) const;
  void GetFlip(bool* x, bool* y) const;
  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }
  const hgeQuad& Quad() const { return quad_; }

 protected:
  // Texture coordinates of the rectangle (x, y, width, height) on the corners,
  // with the flips applied again.
  void MapTexture(float x, float y);
  // The quad to the sink when one is set, else to the engine.
  void Draw();

  HGE* hge_;
  hgeQuad quad_;
  float tx_, ty_, width_, height_;
  float texWidth_, texHeight_;
  float hotX_, hotY_;
  bool flipX_, flipY_, flipHot_;
};

class CHgeAnimation : public CHgeSprite {
 public:
  CHgeAnimation(HTEXTURE texture, int frames, float fps, float x, float y, float w, float h);

  void Play();
  void Stop() { playing_ = false; }
  void Resume() { playing_ = true; }
  void Update(float deltaTime);
  bool IsPlaying() const { return playing_; }
  // Seconds of Update until the frame shown changes; negative when it will
  // not (stopped, or no speed).
  float SecondsToNextFrame() const;

  void SetTexture(HTEXTURE texture);
  void SetTextureRect(float x, float y, float w, float h);
  void SetMode(int mode);
  void SetSpeed(float fps) { secondsPerFrame_ = fps != 0 ? 1.0f / fps : 0.0f; }
  void SetFrame(int n);
  void SetFrames(int n) { frames_ = n > 0 ? n : 1; }

  int GetMode() const { return mode_; }
  float GetSpeed() const { return secondsPerFrame_ != 0 ? 1.0f / secondsPerFrame_ : 0.0f; }
  int GetFrame() const { return frame_; }
  int GetFrames() const { return frames_; }

 private:
  int imageWidth_;
  bool playing_;
  float secondsPerFrame_;
  float time_;
  int mode_;
  int step_;
  int frames_;
  int frame_;
};

// Animation mode bits.
constexpr int HGEANIM_FWD = 0;
constexpr int HGEANIM_REV = 1;
constexpr int HGEANIM_PINGPONG = 2;
constexpr int HGEANIM_NOPINGPONG = 0;
constexpr int HGEANIM_LOOP = 4;
constexpr int HGEANIM_NOLOOP = 0;

}  // namespace hge
