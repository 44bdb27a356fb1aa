// The animation helpers of Ardlow's drawn table: CAnimationPlayer plays one
// animation of the resource script at a position, CMovingSprite flies one
// along a straight line in steps. Leaves out when they play: the table
// scene starts them.
#pragma once

#include <cstdint>

#include "hge/layer/HgeSprite.h"

namespace ardlow {

class CAnimationPlayer {
 public:
  // Keeps the animation (null: none) and sets its mode.
  void Attach(hge::CHgeAnimation* animation, int mode);
  hge::CHgeAnimation* Animation() const { return m_pAnimation; }
  void Play();
  void Stop();
  bool IsPlaying() const { return m_pAnimation && m_pAnimation->IsPlaying(); }
  bool IsVisible() const { return m_cbVisible != 0; }
  void SetFrame(int n);
  void SetSpeed(float fps);
  void Update(float dt);
  // The current frame, only while visible and playing.
  void Render(float x, float y);

 private:
  float m_fX = 0, m_fY = 0;
  hge::CHgeAnimation* m_pAnimation = nullptr;
  std::uint8_t m_cbVisible = 1;
};

class CMovingSprite {
 public:
  static constexpr float kStepSeconds = 0.05f;

  void SetPath(float fromX, float fromY, float toX, float toY, int stepsX, int stepsY);
  void Attach(hge::CHgeAnimation* animation, int mode);
  void Play();
  void Stop();
  bool IsPlaying() const { return m_cbPlaying != 0; }
  void Update(float dt);
  void Render();
  float X() const { return m_fX; }
  float Y() const { return m_fY; }

 private:
  float m_fX = 0, m_fY = 0, m_fStartX = 0, m_fStartY = 0, m_fEndX = 0, m_fEndY = 0;
  float m_fStepX = 0, m_fStepY = 0;
  std::int32_t m_nStepsX = 0, m_nStepsY = 0;
  hge::CHgeAnimation* m_pAnimation = nullptr;
  std::uint8_t m_cbPlaying = 0;
  // Shared by every moving sprite (the table has one).
  static float s_fTimer;
  static std::int32_t s_nCountX, s_nCountY;
};

}  // namespace ardlow
