/*
 * Steps one frame counter, shared by the four seats, on the view's timer; a new action for a seat
 * starts it again from frame 0.
 */
#include "mahjong/view/ActionAnimation.h"

#include <algorithm>
#include <iterator>

namespace mahjong {

void CActionAnimation::StartActionAnimation(CWnd& view) {
  m_cbActionRunning = 1;
  m_cbActionFrame = 0;
  if (view.GetSafeHwnd()) view.SetTimer(kTimer, kFrameMs, nullptr);
}

void CActionAnimation::StopActionAnimation(CWnd& view) {
  if (view.GetSafeHwnd()) view.KillTimer(kTimer);
  m_cbActionRunning = 0;
  m_cbActionFrame = 0;
}

void CActionAnimation::SetSeatAction(CWnd& view, WORD seat, BYTE action) {
  if (seat < std::size(m_cbUserAction)) {
    m_cbUserAction[seat] = action;
    StartActionAnimation(view);
  } else {
    std::fill(std::begin(m_cbUserAction), std::end(m_cbUserAction), 0);
    if (m_cbActionRunning) StopActionAnimation(view);
  }
}

void CActionAnimation::StepActionAnimation(CWnd& view) {
  if (m_cbActionRunning == 0) {
    if (view.GetSafeHwnd()) view.KillTimer(kTimer);
    return;
  }
  // Frames 0 to 11 are stepped through, and the tick that finds frame 11 ends the run, after 12 x
  // 250 = 3000 ms. The seats' codes stay set.
  if (m_cbActionFrame + 1 < kFrames)
    ++m_cbActionFrame;
  else
    StopActionAnimation(view);
}

}  // namespace mahjong
