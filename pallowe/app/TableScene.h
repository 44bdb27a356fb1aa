// The one table scene of Pallowe: everything on the table, drawn through the
// HGE layer. It holds the sprites, buttons, animation, fonts and sounds the
// resource pack names, the layout's points, the values the controller sets
// (turn flags, marks, last discard, stock, banker), the card controls, the
// two decision panels, the result display and the record panel. The
// controller changes what is shown only through the setters and the
// controls; the scene decides no rule. It runs on the user-interface thread,
// one engine frame at a time. Leaves out the game: a click that answers or
// plays goes to the controller.
#pragma once

#include <cstdint>
#include <vector>

#include "hge/layer/HgeEngine.h"
#include "hge/layer/HgeObjects.h"
#include "hge/layer/HgeStillLayer.h"
#include "pallowe/controls/CardControls.h"
#include "pallowe/controls/Panels.h"
#include "pallowe/controls/ResultDisplay.h"
#include "pallowe/protocol/Protocol.h"
#include "win/windef.h"

namespace pallowe {

// Game sounds of PlayGameSound.
enum GameSound { SOUND_START = 1, SOUND_END, SOUND_CALL, SOUND_LOST, SOUND_WARN };

// Window timers of the record panel, on the dialog.
inline constexpr UINT IDI_RECORD_IN = 301;
inline constexpr UINT IDI_RECORD_OUT = 302;

struct tagPointF {
  float x = 0, y = 0;
};

class CTableScene : public hge::CHgeSceneHooks {
 public:
  static constexpr int SPRITE_COUNT = 13;
  static constexpr int POINT_COUNT = 41;
  static constexpr int SOUND_COUNT = 63;
  static constexpr int SOUND_BACKGROUND = 62;
  static constexpr int WEAVE_SLOTS = GAME_PLAYER * MAX_WEAVES;
  enum Button { BTN_START, BTN_TRUSTEE_ON, BTN_TRUSTEE_OFF, BUTTON_COUNT };

  CTableScene();
  virtual ~CTableScene() = default;
  CTableScene(const CTableScene&) = delete;
  CTableScene& operator=(const CTableScene&) = delete;

  // ---- setters used by the controller ----
  void SetTurnFlags(bool own, bool other) {
    m_bOwnTurn = own;
    m_bOtherTurn = other;
  }
  // A view chair of 4 or more clears all four marks.
  void SetActionMark(WORD viewChair, BYTE action);
  // View chair 0xFFFF clears the last discard.
  void SetLastDiscard(WORD viewChair, BYTE card);
  void SetStockCount(WORD count) { m_wStockCount = count; }
  void SetMultiplier(long long multiplier) { m_lMultiplier = multiplier; }
  void SetBankerViewChair(WORD viewChair) { m_wBankerView = viewChair; }
  void SetDrawGame(bool draw) { m_bDrawGame = draw; }
  void SetGameSound(bool on) { m_bGameSound = on; }
  // Set: the music starts unless it plays; cleared: it stops.
  void SetBackgroundMusicOption(bool on) { StartBackgroundMusic(on); }
  void StartBackgroundMusic(bool on);
  // Voices and game sounds; nothing while the game-sound switch is off.
  void PlayCardVoice(BYTE gender, BYTE card);
  void PlayActionVoice(BYTE gender, BYTE action);
  void PlayGameSound(int sound);

  // ---- the hand columns, the weave slots and the discards ----
  void EnableColumns(bool enabled);
  void ClearColumns();
  // The columns' cards and locked kinds, and back.
  void ReadColumns(HandColumns& columns) const;
  void WriteColumns(const HandColumns& columns);
  // Takes one copy of the card out of the last column holding it (from the
  // seventh to the first); false when none holds it.
  bool RemoveFromColumns(BYTE card);
  // The playable card the automatic discard takes: the last card not of its
  // column's locked kind, of the last column that has one; 0 when none.
  BYTE FindPlayableCard(int* column, int* index) const;
  void ClearWeaves();
  void ShowWeaves(bool visible);
  CWeaveSlot& Weave(WORD viewChair, int index) { return m_Weaves[(viewChair & 3) * MAX_WEAVES + index % MAX_WEAVES]; }
  // Ends a drag in progress; the card stays in its column.
  void CancelDrag();

  // ---- life ----
  void LayoutScene(float width, float height);
  void OnViewLayout(float width, float height) override { LayoutScene(width, height); }
  bool LoadSceneResources() override;
  bool OnFrame() override;
  bool OnRender() override;
  // An action mark is shown as a running animation.
  bool WantsFrames() override;
  DWORD FrameDueIn() override;

  // ---- input ----
  void OnGuiCommand(int id);
  void OnMouse(float x, float y);
  void OnLeftDown(float x, float y);
  void OnLeftUp(float x, float y);
  void OnRightUp(float x, float y);
  // The column under x (0-6), 255 for none; the card of a column under y,
  // 9 or more for none.
  int ColumnAt(float x) const;
  int CardAt(int column, float y) const;

  // ---- what the controller and the tests reach ----
  hge::CHgeButtonObject& GetButton(Button b) { return m_Buttons[b]; }
  tagPointF GetPoint(int index) const { return m_Points[index]; }
  bool OwnTurn() const { return m_bOwnTurn; }
  bool OtherTurn() const { return m_bOtherTurn; }
  BYTE ActionMark(WORD viewChair) const { return m_cbActionMark[viewChair & 3]; }
  BYTE LastDiscardCard() const { return m_cbLastDiscard; }
  WORD LastDiscardView() const { return m_wLastDiscardView; }
  WORD StockCount() const { return m_wStockCount; }
  long long Multiplier() const { return m_lMultiplier; }
  WORD BankerViewChair() const { return m_wBankerView; }
  bool DrawGame() const { return m_bDrawGame; }
  bool GameSound() const { return m_bGameSound; }
  bool Dragging() const { return m_bDragging; }
  float Width() const { return m_fWidth; }
  float Height() const { return m_fHeight; }
  hge::CHgeSoundObject& GetSound(int index) { return m_Sounds[index]; }
  hge::CHgeGui* GetGui() const { return m_pGui; }
  hge::CHgeResourceManager* GetResourceManager() const { return m_pResourceManager; }
  // The stock and multiplier texts as drawn (UTF-8), empty when hidden.
  std::string StockText() const;
  std::string MultiplierText() const;

  CHandColumn m_Columns[HAND_COLUMNS];
  CDiscardArea m_Discards;
  CWeaveSlot m_Weaves[WEAVE_SLOTS];
  CDraggedCard m_Dragged;
  COperatePanel m_OperatePanel;
  CHuPanel m_HuPanel;
  CResultDisplay m_Result;
  CRecordPanel m_RecordPanel;
  // The table's unchanged parts drawn as one texture.
  hge::CHgeStillLayer m_StillLayer;

 private:
  void LoadSprites();
  void LoadSounds();
  void PlaySound(int index);
  float W(int sprite) const { return m_Sprites[sprite].GetWidth(); }
  float H(int sprite) const { return m_Sprites[sprite].GetHeight(); }
  void RenderTable();
  void RenderClock(WORD viewChair, int seconds);
  void RenderMarks();
  void RenderTexts();

  std::vector<hge::CHgeSpriteObject> m_Sprites;
  std::vector<tagPointF> m_Points;
  std::vector<hge::CHgeButtonObject> m_Buttons;
  hge::CHgeAnimationObject m_ActionBack;
  std::vector<hge::CHgeSoundObject> m_Sounds;
  tagPointF m_FaceOrigin, m_TimeOrigin, m_ActionOrigin, m_BackingOrigin;
  bool m_bOwnTurn = false, m_bOtherTurn = false;
  bool m_bDrawGame = false;
  BYTE m_cbLastDiscard = 0;
  WORD m_wLastDiscardView = 0xFFFF;
  BYTE m_cbActionMark[4] = {};
  WORD m_wStockCount = 0;
  long long m_lMultiplier = 0;
  WORD m_wBankerView = 0xFFFF;
  bool m_bDragging = false;
  float m_fMouseX = 0, m_fMouseY = 0;
  float m_fWidth = 0, m_fHeight = 0;
  bool m_bGameSound = true;
  hge::CHgeGui* m_pGui = nullptr;
  hge::CHgeResourceManager* m_pResourceManager = nullptr;
};

}  // namespace pallowe
