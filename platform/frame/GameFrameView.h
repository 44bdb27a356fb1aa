// The table view base the clients' views derive from: seat data and the
// frame's drawings (faces, ready marks, countdowns), the layout members, the
// paint cycle with a back buffer, and CThreadDraw, a painter that draws the
// view on its own thread. Leaves out video at the seats and user menus.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/frame/GlobalFrame.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"
#include "win/surface.h"

class CGameFrameDlg;

// DrawViewImage modes.
constexpr BYTE DRAW_MODE_SPREAD = 0;     // tiled over the view
constexpr BYTE DRAW_MODE_CENTENT = 1;    // centred
constexpr BYTE DRAW_MODE_ELONGGATE = 2;  // stretched over the view

// A painter on its own thread. The view starts it when its window exists and
// stops it (flag and join) when the window goes. Each frame is drawn into the
// painter's own buffer at the size the view had when the frame began; the
// view shows the last finished frame and repaints only the part where it
// differs from the one before. A frame that would show nothing new
// (FrameChanged false) is kept: nothing is drawn, copied or repainted.
class CThreadDraw {
 public:
  explicit CThreadDraw(CWnd* window = nullptr);
  virtual ~CThreadDraw();
  // On the drawing thread, before the first frame; false stops the thread.
  virtual bool InitDraw(CDC* dc);
  // On the drawing thread, after the last frame.
  virtual void UnInitDraw();
  // One frame.
  virtual void ThreadDrawView(CDC* dc, int width, int height) = 0;
  // On the drawing thread, before each frame but the first of a size: false
  // when the frame would look like the one shown, which is then kept.
  virtual bool FrameChanged() { return true; }
  // Frames shown in the last second of the project clock, kept ones included.
  DWORD GetSpeed() const { return m_speed.load(); }

  // Used by the view.
  bool BeginThread(CWnd* window, UINT frameMessage);
  void EndThread();
  bool IsRunning() const { return m_thread != nullptr; }
  void SetViewSize(int width, int height);
  // Copies `area` of the last finished frame into `dc` at the same place;
  // false when there is none yet.
  bool PaintFrame(HDC dc, const RECT& area);
  // The view takes the last frame's notice: the part of the view that
  // changed since the last notice (empty for none); the next frame posts again.
  RECT TakeChangedRect();
  void SetFrameInterval(DWORD ms) { m_interval = ms; }

 protected:
  CWnd* m_pWnd;

 private:
  static DWORD WINAPI Entry(LPVOID self);
  void ThreadMain();
  // A toolkit thread, so that virtual time waits for its frames.
  HANDLE m_thread = nullptr;
  HWND m_notify = nullptr;
  UINT m_frameMessage = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_width{0};
  std::atomic<int> m_height{0};
  std::atomic<DWORD> m_speed{0};
  std::atomic<bool> m_posted{false};  // a frame's notice waits in the queue
  DWORD m_interval = 10;
  mutable std::mutex m_frameLock;
  gdi::Surface m_front;
  bool m_hasFrame = false;
  RECT m_changed{0, 0, 0, 0};  // where the frames since the last notice differ
};

class CGameFrameView : public CWnd {
 public:
  // `doubleBuffer` paints through a back buffer; `bitsPerPixel` is kept for
  // the clients that pass it; `painter` (may be null) draws on its own thread.
  CGameFrameView(bool doubleBuffer, int bitsPerPixel, CThreadDraw* painter = nullptr);
  ~CGameFrameView() override;

  // ---- Services ----
  // Redraws the view (`rect`, or all of it for null).
  virtual void UpdateGameView(const CRect* rect);
  // The user at a view seat, null for an empty seat.
  const tagUserData* GetUserInfo(WORD viewChair) const;
  // Seconds left of the countdown running at a view seat, 0 for none.
  WORD GetUserTimer(WORD viewChair) const;
  void DrawUserFace(CDC* dc, const tagUserData* user, int x, int y, bool offline);
  // The ready mark and the countdown clock are centred on (x, y).
  void DrawUserReady(CDC* dc, int x, int y);
  void DrawUserTimer(CDC* dc, int x, int y, WORD seconds, WORD maxSeconds = 99);
  bool SetUserFaceRes(IUserFaceRes* faces);
  void DrawViewImage(CDC* dc, CSkinImage& image, BYTE mode);
  const std::vector<tagTaskItem>& GetTaskList() const;

  // ---- Layout: sizes of the frame's pictures and the per-seat points ----
  int m_nXFace;
  int m_nYFace;
  int m_nXBorder;
  int m_nYBorder;
  int m_nXTimer;
  int m_nYTimer;
  CPoint NamePoint[MAX_CHAIR];
  CPoint FacePoint[MAX_CHAIR];
  CPoint TimerPoint[MAX_CHAIR];
  CPoint ReadyPoint[MAX_CHAIR];

  // ---- Hooks ----
  virtual void ResetTableView() {}
  virtual void LayoutTableView(int width, int height) {}
  virtual void DrawTableView(CDC* dc, int width, int height) {}
  // True when the view shows its frame's window itself once its first
  // picture is drawn (a view drawn by an engine of its own), so that the
  // player never sees an empty window; the frame then leaves it hidden.
  virtual bool ShowsFrameWhenDrawn() const { return false; }

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override { return TRUE; }
  void OnSize(UINT type, int cx, int cy) override;
  const MessageMap* GetMessageMap() const override;

  // Set by the frame dialog the view belongs to.
  void AttachFrame(CGameFrameDlg* frame) { m_pGameFrameDlg = frame; }
  CGameFrameDlg* GetGameFrame() const { return m_pGameFrameDlg; }
  CThreadDraw* GetPainter() const { return m_pThreadDraw; }

 protected:
  CGameFrameDlg* m_pGameFrameDlg = nullptr;
  const bool m_bDoubleBuffer;
  const int m_nBitsPerPixel;
  CThreadDraw* m_pThreadDraw;
  IUserFaceRes* m_pUserFaceRes = nullptr;

 private:
  LRESULT OnThreadFrame(WPARAM, LPARAM);
  CBitmap m_paintBuffer;
  CSize m_paintBufferSize;
};
