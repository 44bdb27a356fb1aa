// The board window's moving pictures on the 3D device: a sprite showing one
// frame of a texture (a still picture, a frame of a sheet, or an animation
// stepped from outside), the fly-star burst of point sprites, and the texts
// that rise and vanish. Nothing here owns the device or the fonts.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "platform/d3d9/d3dx9.h"

namespace lindrel {

class CSpriteAnim {
 public:
  CSpriteAnim() { Init(); }
  ~CSpriteAnim();
  CSpriteAnim(const CSpriteAnim&) = delete;
  CSpriteAnim& operator=(const CSpriteAnim&) = delete;

  // Playing, not still, not whole-texture, one column, frame 0, no texture.
  void Init();
  // The sprite keeps a reference to the texture until it is replaced or released.
  void SetTexture(IDirect3DTexture9* texture);
  void ReleaseTexture();
  // Draws the current frame at the position with alpha 0..1; nothing
  // without a texture or once stopped.
  void Draw(IDirect3DDevice9* device, float alpha);
  // One frame on; at the frame count back to the restart frame, and stopped.
  void Advance();

  void SetName(const std::string& name) { m_strName = name.substr(0, 24); }
  const std::string& GetName() const { return m_strName; }
  void SetFrameSize(int width, int height) {
    m_nFrameWidth = width;
    m_nFrameHeight = height;
  }
  // `columns` frames a row of the sheet; at least one.
  void SetFrames(int count, int columns, int restart = 0) {
    m_nFrameCount = count;
    m_nColumns = columns > 0 ? columns : 1;
    m_nRestartFrame = restart;
  }
  void SetFrame(int frame) { m_nCurFrame = frame; }
  int GetFrame() const { return m_nCurFrame; }
  void SetPosition(float x, float y) {
    m_fX = x;
    m_fY = y;
  }
  void SetStill(bool still) { m_bStill = still; }
  void SetWholeTexture(bool whole) { m_bWholeTexture = whole; }
  void SetPlaying(bool playing) { m_bPlaying = playing; }
  bool IsPlaying() const { return m_bPlaying; }
  // The source rectangle of the last draw.
  const RECT& GetSourceRect() const { return m_rcSource; }

 private:
  IDirect3DTexture9* m_pTexture = nullptr;
  ID3DXSprite* m_pSprite = nullptr;
  RECT m_rcSource{};
  D3DXVECTOR3 m_vCenter, m_vPosition;
  bool m_bPlaying = true, m_bStill = false, m_bWholeTexture = false;
  std::string m_strName;
  int m_nFrameWidth = 0, m_nFrameHeight = 0, m_nRestartFrame = 0, m_nFrameCount = 1, m_nColumns = 1, m_nCurFrame = 0;
  float m_fX = 0, m_fY = 0;
};

// 100 coloured point sprites flying out of the centre for four seconds from
// the last start, timed on the project clock.
class CStarParticles {
 public:
  static constexpr int kCount = 100;
  static constexpr std::uint64_t kLifeMs = 4000;
  struct Particle {
    float position[3];
    float velocity[3];
    D3DCOLOR colour;
  };

  CStarParticles() = default;
  ~CStarParticles() { Destroy(); }
  CStarParticles(const CStarParticles&) = delete;
  CStarParticles& operator=(const CStarParticles&) = delete;

  // Loads the particle texture (63 x 63, black transparent) from the
  // program's resources; false, and the burst never draws, when it fails.
  bool Create(IDirect3DDevice9* device, LPCSTR textureResource);
  void Start();
  // Once a frame: moves the particles and draws them added to the picture.
  void Draw();
  void Destroy();

  bool IsActive() const { return m_bActive; }
  const std::array<Particle, kCount>& Particles() const { return m_particles; }

 private:
  void Place();
  // False once the burst has run its four seconds (and is placed anew).
  bool Update();

  bool m_bActive = false, m_bRestart = false;
  std::array<Particle, kCount> m_particles{};
  IDirect3DDevice9* m_pDevice = nullptr;
  IDirect3DVertexBuffer9* m_pVertices = nullptr;
  IDirect3DTexture9* m_pTexture = nullptr;
  std::mt19937 m_random;
  // Kept for the whole program, as one burst runs at a time.
  static std::uint64_t s_startTime, s_lastUpdate;
  static bool s_bClockRead;
};

// A text that rises by `rise` pixels a frame and lives `life` frames.
class CFloatingText {
 public:
  CFloatingText(int x, int y, std::string text, int life, int rise, ID3DXFont* font)
      : m_nLife(life), m_nRise(rise), m_rcText{x, y, x, y}, m_pFont(font), m_strText(std::move(text)) {}
  // Draws in opaque red, then ages by a frame.
  void Draw();
  bool IsAlive() const { return m_nLife > 0; }
  int GetLife() const { return m_nLife; }
  const RECT& GetRect() const { return m_rcText; }

 private:
  int m_nLife;
  int m_nRise;
  RECT m_rcText;
  ID3DXFont* m_pFont;
  std::string m_strText;
};

}  // namespace lindrel
