// The claim animation of a four-seat table view: each view seat's action
// code and the running frame, stepped every 250 ms through 12 frames by the
// view's timer 101. A view derives it beside its frame view and draws the
// cells itself (DrawActionCell). Leaves out the pictures and what a code
// shows.
#pragma once

#include "win/afxwin.h"

namespace mahjong {

class CActionAnimation {
 public:
  static constexpr UINT kTimer = 101;
  static constexpr int kFrames = 12;
  static constexpr UINT kFrameMs = 250;

  BYTE m_cbUserAction[4] = {};
  BYTE m_cbActionRunning = 0;
  BYTE m_cbActionFrame = 0;

 protected:
  // From frame 0, the timer on `view` (when it is a window).
  void StartActionAnimation(CWnd& view);
  void StopActionAnimation(CWnd& view);
  // A seat 0 to 3 takes `action` and starts the animation again; any other
  // seat clears every seat's code and stops a running animation.
  void SetSeatAction(CWnd& view, WORD seat, BYTE action);
  // The timer's tick: the next frame, or the animation stopped after the
  // last (a tick with nothing running kills the timer).
  void StepActionAnimation(CWnd& view);
};

}  // namespace mahjong
