// Ardlow's table scene: the whole drawn table. It is the program's engine
// object (the engine of the engine-drawn clients with Ardlow's script), loads
// the sprites, fonts, animations and GUI objects the script names, keeps what
// the table shows per view seat (0 and 2 the other players, 1 the player),
// lays it out for the window's size, runs the frame (the back cards turning
// over, animations, button clicks sent to the game dialog as window messages)
// and draws it. The dialog changes it through the setters and the controls;
// the scene decides no rule.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ardlow/controls/Animations.h"
#include "ardlow/controls/CardControl.h"
#include "ardlow/controls/ScorePanels.h"
#include "hge/layer/HgeEngine.h"
#include "hge/layer/HgeGlyphFont.h"
#include "platform/frame/GlobalFrame.h"
#include "win/windef.h"

namespace ardlow {

// Buttons, by their index in the control table.
enum SceneButton {
  BTN_GO_ON, BTN_QUIT, BTN_START, BTN_OUT_CARD, BTN_PASS, BTN_CALL1, BTN_CALL2, BTN_CALL3, BTN_CALL_NONE,
  BTN_PROMPT, BTN_SORT, BTN_TRUSTEE_ON, BTN_TRUSTEE_OFF, BTN_STRAIGHTS, BTN_PAIRS, BTN_THREES, BTN_BOMBS,
  BTN_DOUBLE, BTN_NO_DOUBLE, BUTTON_COUNT
};

inline constexpr WORD kAllSeats = 0xFFFF;
inline constexpr WORD kNoSeat = 0xFFFF;

class CHgeTableScene : public hge::CGameHgeEngine, public hge::CHgeSceneHooks {
 public:
  static constexpr int kControlCount = 28;

  CHgeTableScene();
  ~CHgeTableScene() override;

  // ---- engine ----
  bool StartHgeEngine() override { return CGameHgeEngine::StartHgeEngine(); }
  const char* GetScriptName() override { return "script.res"; }
  bool OnFrame() override;
  bool OnRender() override;
  bool LoadSceneResources() override;
  bool WantsFrames() override;

  // ---- setters: each only stores ----
  void SetNoBiggerTip(bool flag) { m_cbNoBiggerTip = flag ? 1 : 0; }
  void SetTimes(WORD times) { m_wTimes = times; }
  void SetBaseScore(std::int64_t score) { m_lBaseScore = score; }
  void SetBackCards(const BYTE cards[3]);
  void SetDoubleRound(bool flag) { m_cbDoubleRound = flag ? 1 : 0; }
  void SetPassFlag(WORD seat, bool flag) { SetSeatValue(m_cbPass, seat, flag ? 1 : 0); }
  void SetCardCount(WORD seat, BYTE count) { SetSeatValue(m_cbCardCount, seat, count); }
  void SetBanker(WORD seat, BYTE score);
  // 0xFFFF clears all three.
  void SetCallScore(WORD seat, BYTE score);
  void SetDoubleFlag(WORD seat, BYTE flag) { SetSeatValue(m_cbDouble, seat, flag); }
  void SetDoubleAnswered(WORD seat, bool flag) { SetSeatValue(m_cbDoubleAnswered, seat, flag ? 1 : 0); }
  void SetTrusteeFlag(WORD seat, bool flag) { SetSeatValue(m_cbTrustee, seat, flag ? 1 : 0); }
  // Stores a change, writes it to the profile and lays the table out again.
  void SetDeasilOrder(bool flag);
  // The animation of a played hand at a seat.
  void PlayHandAnimation(WORD seat, BYTE type, BYTE count);
  void ResetScene();
  void Layout(float width, float height);
  // Layout at the engine window's size.
  void Relayout();
  void ClearTaskLines() { m_TaskLines.clear(); }
  void AddTaskLine(const std::string& gbk) { m_TaskLines.push_back(gbk); }
  // The frame's task records as lines "name：progress/goal".
  void RefreshTaskLines(const std::vector<tagTaskItem>& tasks);

  // ---- the GUI ----
  // The buttons' ids 1100 to 1118 as window messages to the main window.
  void OnGuiCommand(int id);
  void ShowButton(SceneButton b, bool show, bool enable);
  void ShowButton(SceneButton b, bool show) { ShowButton(b, show, show); }
  void EnableButton(SceneButton b, bool enable);
  bool IsButtonVisible(SceneButton b) const;
  bool IsButtonEnabled(SceneButton b) const;
  hge::CHgeGuiControl* Button(SceneButton b) const { return m_pControls[b]; }
  // Seat 0..2's hand and played-cards controls.
  CHgeCardControl* Hand(WORD seat) const { return seat < 3 ? m_pHands[seat] : nullptr; }
  CHgeCardControl* Played(WORD seat) const { return seat < 3 ? m_pPlayed[seat] : nullptr; }
  CHgeBackCardControl* BackCards() const { return m_pBackCard; }
  CGameEndPanel* GameEnd() const { return m_pGameEnd; }
  CUserTipsPanel* Tips() const { return m_pTips; }
  hge::CHgeGuiControl* Control(int index) const { return index >= 0 && index < kControlCount ? m_pControls[index] : nullptr; }

  // ---- animations the dialog starts ----
  CAnimationPlayer& DealAnimation() { return m_DealAni; }
  CAnimationPlayer& TurnClock() { return m_TurnClock; }
  CAnimationPlayer& Warning(WORD seat) { return m_Warn[seat < 3 ? seat : 0]; }
  CAnimationPlayer& Reveal(int k) { return m_Revers[k]; }
  CAnimationPlayer& Rocket() { return m_Rocket; }
  CAnimationPlayer& Bomb() { return m_Bomb; }
  CAnimationPlayer& Straight(WORD seat) { return m_Straight[seat < 3 ? seat : 0]; }
  CAnimationPlayer& PairStraight(WORD seat) { return m_PairStraight[seat < 3 ? seat : 0]; }
  CMovingSprite& Plane() { return m_Plane; }

  // Where the buttons' messages go: posted to the main window, unless a
  // test listens.
  std::function<void(UINT, WPARAM)> m_SendCommand;

  // ---- what the dialog and the tests read ----
  bool GetDeasilOrder() const { return m_cbDeasil != 0; }
  WORD GetBanker() const { return m_wBanker; }
  BYTE GetBankerScore() const { return m_cbBankerScore; }
  WORD GetTimes() const { return m_wTimes; }
  std::int64_t GetBaseScore() const { return m_lBaseScore; }
  // The base times the banker's called score, held at the range's ends.
  std::int64_t GetBankerStake() const;
  bool GetNoBiggerTip() const { return m_cbNoBiggerTip != 0; }
  bool GetDoubleRound() const { return m_cbDoubleRound != 0; }
  BYTE GetPassFlag(WORD seat) const { return seat < 3 ? m_cbPass[seat] : 0; }
  BYTE GetCallScore(WORD seat) const { return seat < 3 ? m_cbCallScore[seat] : 0; }
  BYTE GetCardCount(WORD seat) const { return seat < 3 ? m_cbCardCount[seat] : 0; }
  BYTE GetTrusteeFlag(WORD seat) const { return seat < 3 ? m_cbTrustee[seat] : 0; }
  BYTE GetDoubleFlag(WORD seat) const { return seat < 3 ? m_cbDouble[seat] : 0; }
  BYTE GetDoubleAnswered(WORD seat) const { return seat < 3 ? m_cbDoubleAnswered[seat] : 0; }
  const std::vector<std::string>& TaskLines() const { return m_TaskLines; }
  // Anchors by kind (user frame, name, score, clock, flag, banker mark, tip, trustee) and seat.
  enum Anchor { ANCHOR_FRAME, ANCHOR_NAME, ANCHOR_SCORE, ANCHOR_CLOCK, ANCHOR_FLAG, ANCHOR_BANKER, ANCHOR_TIP,
                ANCHOR_TRUSTEE, ANCHOR_COUNT };
  POINT GetAnchor(Anchor kind, WORD seat) const { return m_Anchors[kind][seat < 3 ? seat : 0]; }
  float Width() const { return m_fWidth; }
  float Height() const { return m_fHeight; }

 private:
  static void SetSeatValue(BYTE (&values)[3], WORD seat, BYTE value);
  void LoadSprites();
  void LoadControls();
  void LoadAnimations();
  void StepReveal();
  void RenderBackground();
  void RenderSeats();
  void RenderNames();
  void RenderOverlay();
  void DrawText(hge::CHgeGlyphFont* font, const std::string& gbk, float x, float y, DWORD colour, float width);
  void DrawDigits(int value, float x, float y);

  // State.
  WORD m_wBanker = kNoSeat;
  BYTE m_cbBankerScore = 0;
  WORD m_wTimes = 1;
  std::int64_t m_lBaseScore = 0;
  BYTE m_cbBackCards[3] = {};
  BYTE m_cbNoBiggerTip = 0;
  BYTE m_cbPass[3] = {}, m_cbCallScore[3] = {}, m_cbCardCount[3] = {}, m_cbTrustee[3] = {}, m_cbDouble[3] = {},
       m_cbDoubleAnswered[3] = {};
  BYTE m_cbDeasil = 0;
  BYTE m_cbDoubleRound = 0;
  POINT m_Anchors[ANCHOR_COUNT][3] = {};
  std::vector<std::string> m_TaskLines;
  float m_fWidth = 0, m_fHeight = 0;

  // Resources.
  enum Sprite { SPR_BG, SPR_BBG, SPR_TRUSTEE, SPR_READY, SPR_NUM, SPR_NUM2, SPR_FRAME, SPR_LORD, SPR_FARM_L,
                SPR_FARM_R, SPR_TIPS, SPR_DOUBLE, SPR_NOBIG, SPR_EDGE1, SPR_EDGE2, SPR_EDGE3, SPRITE_COUNT };
  hge::CHgeSprite* m_pSprites[SPRITE_COUNT] = {};
  float m_fTipsX = 0, m_fTipsY = 0, m_fNumX = 0, m_fNumY = 0, m_fNumW = 0, m_fNumH = 0;
  hge::CHgeGlyphFont* m_pCommonFont = nullptr;
  hge::CHgeGlyphFont* m_pNameFont = nullptr;
  CAnimationPlayer m_Warn[3], m_Revers[3], m_DealAni, m_Rocket, m_Bomb, m_Straight[3], m_PairStraight[3], m_TurnClock;
  CMovingSprite m_Plane;
  hge::CHgeGuiControl* m_pControls[kControlCount] = {};
  CHgeBackCardControl* m_pBackCard = nullptr;
  CHgeCardControl* m_pPlayed[3] = {};
  CHgeCardControl* m_pHands[3] = {};
  CGameEndPanel* m_pGameEnd = nullptr;
  CUserTipsPanel* m_pTips = nullptr;
};

}  // namespace ardlow
