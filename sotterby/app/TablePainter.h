// Sotterby's table painter: draws the background, the table, the balls, the
// potted-ball rail, the cue and its aim line, the table message, the frame
// rate and the lucky star on the frame's drawing thread. It draws from a
// snapshot that the user-interface thread publishes after each tick, so no
// frame ever shows a ball half-moved or a message half-written; the shown aim
// point is its own. Leaves out the mouse and the game: the view's and the
// dialog's.
#pragma once

#include <mutex>

#include "platform/frame/GameFrameView.h"
#include "platform/skin/SkinImage.h"
#include "sotterby/controls/ControlMessages.h"
#include "sotterby/rules/BallTable.h"

namespace sotterby {

// The table picture's size; the play area lies 40 pixels inside it.
inline constexpr int kTablePictureWidth = 794;
inline constexpr int kTablePictureHeight = 436;
inline constexpr int kRailPictureWidth = 609;

// What one frame shows: a copy of the model and of the dialog's shared state.
struct tagPaintState {
  CSnookerTable table;
  BYTE cbGameState = kStateIdle;
  BYTE cbLuckyPocket = kNoLuckyPocket;
  CPoint ptOpponentAim{0, 0};  // view pixels
  double dPowerSwing = 0;
  CPoint ptCursor{0, 0};  // view pixels
  bool bPlaceValid = true;
  double dScale = 1.0;
  CPoint ptOrigin{0, 0};  // the play area's top-left, view pixels

  friend bool operator==(const tagPaintState&, const tagPaintState&) = default;
};

class CTablePainter : public CThreadDraw {
 public:
  static constexpr UINT kBackground = 148;
  static constexpr UINT kTable = 132;
  static constexpr UINT kBalls = 129;
  static constexpr UINT kRailBalls = 143;
  static constexpr UINT kCue = 135;
  static constexpr UINT kRail = 136;
  static constexpr UINT kStar = 159;
  static constexpr int kAimStepsPerFrame = 50;

  explicit CTablePainter(CWnd* view = nullptr);
  ~CTablePainter() override;

  // User-interface thread: the state the next frames draw.
  void Publish(const tagPaintState& state);

  bool InitDraw(CDC* dc) override;
  void UnInitDraw() override;
  void ThreadDrawView(CDC* dc, int width, int height) override;
  // A new snapshot, the blinking star, the opponent's shown aim on its way or
  // a new frame rate: anything else keeps the frame shown.
  bool FrameChanged() override;

  // The aim point the cue is drawn toward (view pixels) and frames drawn.
  CPoint ShownAim() const { return m_ptShownAim; }
  int Frames() const { return m_nFrames; }
  // Where the cue's tip and butt were drawn in the last frame (view pixels).
  CPoint CueTip() const { return m_ptCueTip; }
  CPoint CueButt() const { return m_ptCueButt; }

 private:
  void DrawPicture(CDC* dc, CSkinImage& image, int x, int y, int w, int h, int srcX, int srcY, int srcW, int srcH);
  void DrawCue(CDC* dc, const tagPaintState& s);
  // The grey, the tiled background and the table.
  void DrawBase(CDC* dc, int width, int height, const tagPaintState& s);

  mutable std::mutex m_lock;
  tagPaintState m_shared;
  tagPaintState m_state;  // the drawing thread's copy

  CSkinImage m_ImageBackground, m_ImageTable, m_ImageBalls, m_ImageRailBalls, m_ImageCue, m_ImageRail, m_ImageStar;
  CPoint m_ptShownAim{0, 0};
  CPoint m_ptCueTip{0, 0}, m_ptCueButt{0, 0};
  int m_nFrames = 0;
  DWORD m_dwShownSpeed = 0;  // the rate the last frame shows
  gdi::Surface m_Base;  // DrawBase's picture for the size, origin and scale below
  CPoint m_ptBaseOrigin{0, 0};
  double m_dBaseScale = 0;
};

}  // namespace sotterby
