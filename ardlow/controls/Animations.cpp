// Ardlow's animation helpers.

#include "ardlow/controls/Animations.h"

#include <cmath>

namespace ardlow {

// Plays animations at a position given on each draw, or flies one along a straight line in timed
// steps. Both classes keep a pointer they never create or delete, and they skip the animation
// calls while it is null. Update has to run each frame to advance, and Render draws only what is
// playing.
void CAnimationPlayer::Attach(hge::CHgeAnimation* animation, int mode) {
  m_pAnimation = animation;
  if (m_pAnimation) m_pAnimation->SetMode(mode);
}

void CAnimationPlayer::Play() {
  m_cbVisible = 1;
  if (m_pAnimation) m_pAnimation->Play();
}

void CAnimationPlayer::Stop() {
  m_cbVisible = 0;
  if (m_pAnimation) m_pAnimation->Stop();
}

void CAnimationPlayer::SetFrame(int n) {
  if (m_pAnimation) m_pAnimation->SetFrame(n);
}

void CAnimationPlayer::SetSpeed(float fps) {
  if (m_pAnimation) m_pAnimation->SetSpeed(fps);
}

void CAnimationPlayer::Update(float dt) {
  if (m_pAnimation) m_pAnimation->Update(dt);
}

// Visibility starts at 1, so Stop is what hides the animation until the next Play. IsPlaying also
// tests the pointer, which makes the dereference valid.
void CAnimationPlayer::Render(float x, float y) {
  m_fX = x;
  m_fY = y;
  if (m_cbVisible && IsPlaying()) m_pAnimation->Render(x, y);
}

float CMovingSprite::s_fTimer = 0;
std::int32_t CMovingSprite::s_nCountX = 0;
std::int32_t CMovingSprite::s_nCountY = 0;

void CMovingSprite::SetPath(float fromX, float fromY, float toX, float toY, int stepsX, int stepsY) {
  m_fX = m_fStartX = fromX;
  m_fY = m_fStartY = fromY;
  m_fEndX = toX;
  m_fEndY = toY;
  m_nStepsX = stepsX;
  m_nStepsY = stepsY;
  // Step sizes are unsigned; Update supplies the direction. From 600 to 0 in 20 steps gives 30,
  // subtracted each time. Zero steps gives 0 instead of a division by zero.
  m_fStepX = stepsX != 0 ? std::fabs(toX - fromX) / static_cast<float>(stepsX) : 0;
  m_fStepY = stepsY != 0 ? std::fabs(toY - fromY) / static_cast<float>(stepsY) : 0;
}

void CMovingSprite::Attach(hge::CHgeAnimation* animation, int mode) {
  m_pAnimation = animation;
  if (m_pAnimation) m_pAnimation->SetMode(mode);
}

void CMovingSprite::Play() {
  m_cbPlaying = 1;
  if (m_pAnimation) m_pAnimation->Play();
}

void CMovingSprite::Stop() {
  m_cbPlaying = 0;
  if (m_pAnimation) m_pAnimation->Stop();
}

void CMovingSprite::Update(float dt) {
  if (!m_pAnimation) return;
  s_fTimer += dt;
  // One call moves at most one step, since the timer restarts from 0 and drops any excess. With dt
  // 0.02 the third call reaches 0.06 and moves.
  if (m_cbPlaying && s_fTimer > kStepSeconds) {
    if (s_nCountX < m_nStepsX) {
      m_fX += m_fEndX >= m_fStartX ? m_fStepX : -m_fStepX;
      ++s_nCountX;
    }
    if (s_nCountY < m_nStepsY) {
      m_fY += m_fEndY >= m_fStartY ? m_fStepY : -m_fStepY;
      ++s_nCountY;
    }
    // The axes may need different step counts, so the flight ends when both are used up. Returning
    // to the start lets Play repeat the path without SetPath.
    if (s_nCountX >= m_nStepsX && s_nCountY >= m_nStepsY) {
      Stop();
      s_nCountX = s_nCountY = 0;
      m_fX = m_fStartX;
      m_fY = m_fStartY;
    }
    s_fTimer = 0;
  }
  m_pAnimation->Update(dt);
}

void CMovingSprite::Render() {
  if (m_cbPlaying && m_pAnimation) m_pAnimation->Render(m_fX, m_fY);
}

}  // namespace ardlow
