// The board window of the tile race: a 788 x 768 child window drawn through
// the 3D device. It keeps the race as this client sees it (four boards by
// view seat, the local one at seat 2), takes the local player's clicks,
// links pairs with combos, uses the three items, runs the countdown and
// makes practice boards, and reports back by window messages
// (ControlMessages.h). A thread of its own sends it a frame every 10 ms.
// Leaves out: the requests themselves (the dialog makes them) and the side
// panel's item counters.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lindrel/controls/SpriteAnim.h"
#include "lindrel/rules/GameRules.h"
#include "platform/d3d9/d3dx9.h"
#include "win/afxwin.h"

namespace lindrel {

constexpr int kViewSeats = 4;
constexpr int kLocalSeat = 2;
constexpr int kCountdownSteps = 30;

// The picture and texture ids the board window loads.
namespace board_art {
inline constexpr int kBackground = 330, kSmallFrame = 383, kBases = 382, kFaces1 = 385, kFaces2 = 407,
                     kSmallFaces = 380, kBarBack = 391, kBarFill = 392;
inline constexpr int kBoltFirst = 164, kBoltCount = 10, kStarFirst = 333, kStarCount = 46;
inline constexpr int kReady = 402, kSelect = 405, kRank = 403, kScoreBox = 409, kWon = 401, kLost = 410,
                     kParticle = 393;
}  // namespace board_art

class CD3DWnd : public CWnd {
 public:
  static constexpr int kWidth = 788, kHeight = 768, kSceneHeight = 740;
  static constexpr int kCellWidth = 42, kCellHeight = 47, kBoardTop = 190;

  struct SeatUser {
    bool present = false;
    std::string name;
    std::uint8_t status = 0;
  };
  // One segment kind per path cell.
  enum class Segment { End, Horizontal, Vertical, LeftDown, RightDown, LeftUp, RightUp };

  CD3DWnd();
  ~CD3DWnd() override;

  // The child window at (0, 0) of `parent`.
  using CWnd::Create;
  BOOL Create(CWnd* parent, UINT id);

  // ---- play ----
  void Reset();
  void MakePracticeBoard();
  void SelectCell(int column, int row);
  // A link the server reports for the local seat while watching; cells that
  // are one cell or do not hold matching tiles change nothing.
  bool LinkWatched(CellPoint first, CellPoint second);
  void UseCompass();
  void ShuffleBoard();
  void UseBomb();

  // ---- what the dialog and view set ----
  void SetBoard(int viewSeat, const std::uint8_t* cells);  // 209 bytes; null empties it
  // One cell of a small board (another seat's link), repainted around it.
  void SetCell(int viewSeat, CellPoint cell, std::uint8_t code);
  void SetSeatState(int viewSeat, std::uint8_t state);
  void SetUser(int viewSeat, const SeatUser& user);  // a user not present clears the seat
  void SetRunning(bool running) { m_bRunning = running; }
  void SetGameOver(bool over);
  void SetLost(int viewSeat, bool lost);
  void SetRank(int viewSeat, std::uint8_t rank);
  void SetScore(int viewSeat, std::int32_t score);
  void SetStep(int step);  // limited to 0..30, bar redrawn
  void ComposeScene();

  // ---- what tests and the dialog read ----
  bool IsRunning() const { return m_bRunning; }
  bool IsPractice() const { return m_bPractice; }
  bool IsGameOver() const { return m_bGameOver; }
  bool IsLost(int viewSeat) const;
  int GetStep() const { return m_nStep; }
  int GetComboCount() const { return m_nComboCount; }
  bool GetComboFlag() const { return m_bCombo; }
  CellPoint GetFirstSelection() const { return m_ptFirst; }
  CellPoint GetSecondSelection() const { return m_ptSecond; }
  CellPoint GetLastLinked(int which) const { return m_ptLinked[which & 1]; }
  const std::uint8_t* GetBoard(int viewSeat) const;
  const std::string& GetRemainingText() const { return m_strRemaining; }
  const std::list<CFloatingText>& GetFloatingTexts() const { return m_texts; }
  std::size_t GetLinkAnimationCount() const { return m_links.size(); }
  int GetBarFillWidth() const;
  bool HasDevice() const { return m_pDevice != nullptr; }
  IDirect3DDevice9* GetDevice() const { return m_pDevice; }
  CStarParticles& GetBurst() { return m_burst; }
  // The practice codes' generator (seedable for tests).
  std::mt19937& Random() { return m_random; }

  // The two download addresses of the device prompts (settings).
  void SetDownloadAddresses(const std::string& onCreate, const std::string& onRestore) {
    m_strDownloadOnCreate = onCreate;
    m_strDownloadOnRestore = onRestore;
  }

  // Runs one frame now (as the tick does).
  void RunFrame();
  // The frame clock starts again now with `owedMs` already run towards the
  // next countdown step and animation step (a case that must not depend on
  // the frames before it).
  void RestartFrameClock(std::uint64_t owedMs);

 protected:
  const MessageMap* GetMessageMap() const override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  LRESULT OnTick(WPARAM, LPARAM);

 private:
  struct LinkAnimation {
    std::vector<CellPoint> cells;
    std::vector<Segment> segments;
    std::unique_ptr<CSpriteAnim> line, link;
  };

  // Play.
  bool LinkSelected(bool local);
  void HandleLinkResult(bool linked);
  void ClearSelections();
  void UpdateRemainingText();
  void SendToMain(UINT message, WPARAM wp, LPARAM lp = 0);
  void PracticeRefillIfEmpty();
  void AddLinkAnimation(const std::vector<CellPoint>& path);
  void StepCountdown();

  // Rendering (D3DWndRender.cpp).
  bool CreateDevice(bool restoring);
  void LoadResources();
  void ReleaseResources();
  IDirect3DSurface9* LoadSurface(int id, int width, int height);
  IDirect3DSurface9* MakeSurface(int width, int height);
  void LoadSceneBackground();
  bool CopyKeyed(IDirect3DSurface9* source, const RECT& from, IDirect3DSurface9* dest, int x, int y);
  void Copy(IDirect3DSurface9* source, const RECT& from, IDirect3DSurface9* dest, int x, int y);
  void DrawBar();
  void DrawTiles();
  void DrawLocalTile(int column, int row, IDirect3DSurface9* target, int dx, int dy);
  void DrawSmallTile(int viewSeat, int column, int row);
  void RepaintLocalBlock(CellPoint cell);
  void RepaintSmallBlock(int viewSeat, CellPoint cell);
  void RepaintSmallBoard(int viewSeat);
  void GreyBoardArea();
  void DrawLinkAnimations();
  void DrawOverlay();
  void DrawText(ID3DXFont* font, const std::string& text, int x, int y, D3DCOLOR colour);
  void RenderFrame();
  void RecoverDevice();

  // Play state.
  CellPoint m_ptFirst, m_ptSecond, m_ptLinked[2], m_ptTurn1, m_ptTurn2;
  std::uint8_t m_cbBoard[kViewSeats][kBoardCells];
  std::uint8_t m_cbSeatState[kViewSeats] = {};
  SeatUser m_users[kViewSeats];
  bool m_bRunning = false, m_bGameOver = false, m_bLost[kViewSeats] = {}, m_bPractice = false;
  std::uint8_t m_cbRank[kViewSeats] = {};
  std::int32_t m_lScore[kViewSeats] = {};
  CGameRules m_rules;
  bool m_bCombo = false;
  int m_nComboCount = 0;
  int m_nStep = 0;
  std::string m_strRemaining;
  std::list<LinkAnimation> m_links;
  std::list<CFloatingText> m_texts;
  std::mt19937 m_random;

  // Device and pictures.
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
  D3DDISPLAYMODE m_displayMode{};
  D3DPRESENT_PARAMETERS m_params{};
  ID3DXFont* m_pFont14 = nullptr;
  ID3DXFont* m_pFont18 = nullptr;
  IDirect3DSurface9* m_pWork = nullptr;
  IDirect3DSurface9* m_pScene = nullptr;
  IDirect3DSurface9* m_pGrey = nullptr;
  IDirect3DSurface9* m_pBases = nullptr;
  IDirect3DSurface9* m_pFaces1 = nullptr;
  IDirect3DSurface9* m_pFaces2 = nullptr;
  IDirect3DSurface9* m_pSmallFaces = nullptr;
  IDirect3DSurface9* m_pBarBack = nullptr;
  IDirect3DSurface9* m_pBarFill = nullptr;
  IDirect3DTexture9* m_pBolts[board_art::kBoltCount] = {};
  IDirect3DTexture9* m_pStars[board_art::kStarCount] = {};
  CSpriteAnim m_sprReady, m_sprSelect, m_sprRank, m_sprScoreBox, m_sprWon, m_sprLost;
  CStarParticles m_burst;
  bool m_bGreyCached = false;
  std::uint64_t m_lastFrame = 0, m_animAccum = 0, m_stepAccum = 0, m_lostRetryAt = 0;
  std::string m_strDownloadOnCreate, m_strDownloadOnRestore;

  // The tick thread.
  static DWORD TickThread(LPVOID self);
  void StopTick();
  std::atomic<bool> m_bTickRun{false};
  HANDLE m_hTickStop = nullptr;
  HANDLE m_hTickThread = nullptr;
};

}  // namespace lindrel
