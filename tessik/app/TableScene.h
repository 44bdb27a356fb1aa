// The one table scene of Tessik: everything on the table, drawn through the
// HGE layer every frame. It holds the sprites, buttons, animations, fonts and
// sounds the resource pack names (by slot), the point table the layout
// computes, the seat values the controller sets, and the card areas, panels
// and score view. The controller changes what is shown only through the
// setters and the controls; the scene decides no rule. Its frame and render
// hooks run on the user-interface thread, one frame at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "hge/layer/HgeEngine.h"
#include "hge/layer/HgeObjects.h"
#include "hge/layer/HgeStillLayer.h"
#include "tessik/controls/ChoicePanel.h"
#include "tessik/controls/HandCardControl.h"
#include "tessik/controls/HgeScoreView.h"
#include "tessik/controls/OperatePanel.h"
#include "tessik/controls/SeatCardControls.h"
#include "tessik/protocol/Protocol.h"
#include "win/windef.h"

namespace tessik {

// Game sounds of PlayGameSound.
enum GameSound { SOUND_START = 1, SOUND_END, SOUND_WIN, SOUND_LOST, SOUND_SEND_CARD, SOUND_WARN };

class CTableScene : public hge::CHgeSceneHooks {
 public:
  static constexpr int SPRITE_COUNT = 33;
  static constexpr int POINT_COUNT = 67;
  static constexpr int BUTTON_COUNT = 5;
  static constexpr int ANIMATION_COUNT = 14;
  static constexpr int FONT_COUNT = 2;
  static constexpr int SOUND_COUNT = 68;
  static constexpr int WEAVES_PER_SEAT = 7;
  enum Button { BTN_START, BTN_START_TRUSTEE, BTN_STOP_TRUSTEE, BTN_JIABAKUAI, BTN_QUIT };

  CTableScene();
  virtual ~CTableScene();
  CTableScene(const CTableScene&) = delete;
  CTableScene& operator=(const CTableScene&) = delete;

  // ---- setters: each only stores; every frame redraws everything ----
  void SetStockCount(BYTE count) { m_cbStockCount = count; }
  void SetBankerViewChair(WORD viewChair) { m_wBankerView = viewChair; }
  void SetBaseScore(LONG score) { m_lBaseScore = score; }
  void SetRoundCount(DWORD count) { m_dwRoundCount = count; }
  void SetCurrentCard(WORD viewChair, BYTE card) {
    m_wCurrentView = viewChair;
    m_cbCurrentCard = card;
  }
  void SetUserAction(WORD viewChair, WORD flags);
  void SetPrompt(BYTE outCard, BYTE wait) {
    m_cbOutCardPrompt = outCard;
    m_cbWaitPrompt = wait;
  }
  void SetHuPoints(WORD viewChair, BYTE points);
  void SetDrawGame(BYTE draw) { m_cbDrawGame = draw; }
  void SetJiaBaKuai(WORD chair, BYTE added);
  void EnableSoundEffects(BYTE on) { m_cbSoundOn = on; }
  void ShowUpDownTip(BYTE show) { m_cbUpDownTip = show; }
  void ShowDownUpTip(BYTE show) { m_cbDownUpTip = show; }

  // ---- life ----
  void Reset();
  void Layout(float width, float height);
  bool LoadAllResources();
  bool OnFrame() override;
  bool OnRender() override;
  bool LoadSceneResources() override { return LoadAllResources(); }
  void OnViewReset() override { Reset(); }
  void OnViewLayout(float width, float height) override { Layout(width, height); }
  // A seat's action is shown as a running animation.
  bool WantsFrames() override;
  DWORD FrameDueIn() override;

  // ---- input (the frame's GUI and mouse) ----
  void OnGuiCommand(int id);
  void OnInput(float x, float y);
  void StartTrustee();
  void StopTrustee();

  // ---- the end of a hand moves the side seats' groups down, and back ----
  void LowerSideWeaves();
  void RestoreSideWeaves();

  // ---- sound: a slot still playing is stopped, else started; nothing while the switch is clear ----
  void PlayCardVoice(BYTE gender, BYTE card);
  void PlayActionVoice(BYTE gender, WORD action);
  void PlayGameSound(int kind);

  // ---- what the controller and the tests reach ----
  hge::CHgeButtonObject& GetButton(Button b) { return m_Buttons[b]; }
  POINT GetPoint(int index) const { return m_Points[index]; }
  BYTE GetStockCount() const { return m_cbStockCount; }
  BYTE GetCurrentCard() const { return m_cbCurrentCard; }
  WORD GetCurrentView() const { return m_wCurrentView; }
  BYTE GetPrompt(bool wait) const { return wait ? m_cbWaitPrompt : m_cbOutCardPrompt; }
  BYTE GetDrawGame() const { return m_cbDrawGame; }
  BYTE GetUpDownTip() const { return m_cbUpDownTip; }
  BYTE GetDownUpTip() const { return m_cbDownUpTip; }
  BYTE GetJiaBaKuai(WORD chair) const { return m_cbJiaBaKuai[chair]; }
  BYTE GetHuPoints(WORD viewChair) const { return m_cbHuPoints[viewChair]; }
  WORD GetUserAction(WORD viewChair) const { return m_wUserAction[viewChair]; }
  BYTE IsSoundOn() const { return m_cbSoundOn; }
  hge::CHgeSoundObject& GetSound(int slot) { return m_Sounds[slot]; }
  hge::CHgeGui* GetGui() const { return m_pGui; }
  hge::CHgeResourceManager* GetResourceManager() const { return m_pResourceManager; }
  // Cut for display: at most 10 bytes whole, else the first 11 (on a
  // character boundary) and "..."; measured inside the 32-byte field.
  static std::string DisplayName(const char* field);

  CHandCardControl m_HandCard;
  CSideHandControl m_SideHand[2];  // view seats 0 and 2
  COutCardQueue m_OutCards[3];
  COperatePanel m_OperatePanel;
  CChoicePanel m_ChoicePanel[3];
  CWeaveCardControl m_Weaves[3 * WEAVES_PER_SEAT];  // seat 0's seven first
  CHgeScoreView m_ScoreView;
  CStockPileControl m_StockPile;

 private:
  void LoadSprites();
  void LoadButtons();
  void LoadAnimations();
  void LoadFonts();
  void LoadSounds();
  void PlaySlot(int slot);
  void PlaceWeaves(int seat0Step, int seat2Step);
  void DrawStripDigit(int slot, float cellWidth, int digit, float x, float y);
  // Background fill and the four quarters.
  void RenderBackground();
  void RenderTable();
  void RenderCurrentCard();
  void RenderSeats();
  void RenderSeatActions();
  void RenderSeatTexts();
  void OnLeftClick();
  void OnRightButtonDown(float x, float y);
  void OnRightButtonUp(float x, float y);

  std::vector<hge::CHgeSpriteObject> m_Sprites;
  std::vector<POINT> m_Points;
  std::vector<hge::CHgeButtonObject> m_Buttons;
  std::vector<hge::CHgeAnimationObject> m_Animations;
  std::vector<hge::CHgeFontObject> m_Fonts;
  std::vector<hge::CHgeSoundObject> m_Sounds;
  float m_OriginX[SPRITE_COUNT] = {}, m_OriginY[SPRITE_COUNT] = {};
  BYTE m_cbStockCount = 0xFF;
  WORD m_wBankerView = 0xFFFF;
  LONGLONG m_lBaseScore = 0;
  DWORD m_dwRoundCount = 0;
  hge::CHgeGui* m_pGui = nullptr;
  hge::CHgeResourceManager* m_pResourceManager = nullptr;
  BYTE m_cbCurrentCard = 0;
  WORD m_wCurrentView = 0xFFFF;
  WORD m_wUserAction[3] = {};
  BYTE m_cbHuPoints[3] = {};
  BYTE m_cbMoving = 0;
  WORD m_wDragSource = NO_POSITION;
  BYTE m_cbDragStarted = 0;
  BYTE m_cbOutCardPrompt = 0;
  BYTE m_cbWaitPrompt = 0;
  BYTE m_cbDrawGame = 0;
  BYTE m_cbJiaBaKuai[3] = {};
  BYTE m_cbSoundOn = 0;
  BYTE m_cbUpDownTip = 0;
  BYTE m_cbDownUpTip = 0;
  // The 10-px background fill and the table's quarters, made into one
  // texture once per view size (its picture owed until a frame is drawn).
  bool m_bQuartersInFill = false;
  bool m_bFillOwed = false;
  HTEXTURE m_hFillTexture = 0;
  hge::CHgeSprite* m_pFill = nullptr;
  POINT m_FillExtent{-1, -1};

 public:
  // The table's unchanged parts drawn as one texture (switched off, every
  // part draws itself).
  hge::CHgeStillLayer m_StillLayer;
};

}  // namespace tessik
