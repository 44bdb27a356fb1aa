// The table scene: resources, layout, the frame's input, drawing and sounds.

#include "pallowe/app/TableScene.h"

#include <cstdio>
#include <string>

#include "hge/layer/HgeGlyphFont.h"
#include "hge/layer/HgeResourceManager.h"
#include "pallowe/app/GameClientDlg.h"
#include "win/textcodec.h"

namespace pallowe {

namespace {

// The values index both m_Sprites and kSpriteNames, so an entry added or moved here needs the same
// change in kSpriteNames. Otherwise LoadSprites attaches a wrong picture without any error.
enum Sprite {
  SPR_BACKGROUND, SPR_INFO_LEVEL, SPR_INFO_STAND, SPR_FACE, SPR_READY, SPR_TIME_BACK, SPR_TIME, SPR_OWN_TURN,
  SPR_WAIT, SPR_BANKER, SPR_ACTION, SPR_BACKING, SPR_DRAW_GAME,
};

// Resource names in the order of enum Sprite. SPR_OWN_TURN, for example, loads "sprOutCardFlag"
// and SPR_DRAW_GAME loads "sprHuangZhuang".
const char* const kSpriteNames[CTableScene::SPRITE_COUNT] = {
    "sprBackGround", "sprInfoLevel", "sprInfoStand", "sprFace", "sprReady", "sprTimeBack", "sprTime",
    "sprOutCardFlag", "sprWaitFlag", "sprBankerFlag", "sprAction", "sprOutCardBK", "sprHuangZhuang"};

const char* const kButtonNames[CTableScene::BUTTON_COUNT] = {"btnStart", "btnTuoGuan", "btnUnTuoGuan"};

// Endings of the card voices, indexed by the kind that CardToIndex yields. LoadSounds puts
// "snd_boy_" or "snd_girl_" before them, so kind 10 becomes "snd_boy_mao".
const char* const kKindWords[KIND_COUNT] = {"1",   "2",  "3",    "4",  "5",  "6",     "7",    "8",
                                            "9",   "10", "mao",  "ji", "shang", "da", "ren", "tu",
                                            "huawu", "qian", "he", "li", "chou", "zai"};
// Endings of the action voices. The order fixes the slots that PlayActionVoice names by number:
// chi is 45, peng 46, zhao 47, guangsheng 48, hua 49 and hu 50, with the girl's voice six higher.
const char* const kActionWords[6] = {"chi", "peng", "zhao", "guangsheng", "hua", "hu"};
const char* const kGameSounds[6] = {"snd_game_start", "snd_game_end", "snd_game_call",
                                    "snd_game_lost",  "snd_game_warn", "snd_back_ground"};

constexpr DWORD kTextColour = 0xFF000000;

// Cuts towards zero, so sprites land on whole pixels.
int Int(float v) { return static_cast<int>(v); }

}  // namespace

CTableScene::CTableScene()
    : m_Sprites(SPRITE_COUNT), m_Points(POINT_COUNT), m_Buttons(BUTTON_COUNT), m_Sounds(SOUND_COUNT) {
  // The slots lie view by view, MAX_WEAVES to a view. Views 0, 1, 2 and 3 get directions 3, 0, 1
  // and 2.
  for (int v = 0; v < 4; ++v)
    for (int i = 0; i < MAX_WEAVES; ++i) m_Weaves[v * MAX_WEAVES + i].SetDirection((v + 3) % 4);
}

// ---- setters --------------------------------------------------------------------------------

void CTableScene::SetActionMark(WORD viewChair, BYTE action) {
  // A chair outside the four views clears every mark, so one call with an invalid chair wipes the
  // table.
  if (viewChair >= 4) {
    for (BYTE& mark : m_cbActionMark) mark = 0;
    return;
  }
  m_cbActionMark[viewChair] = action;
}

// A view outside 0 to 3 forgets the discard: the stored view then matches no seat in RenderMarks
// and the card becomes 0.
void CTableScene::SetLastDiscard(WORD viewChair, BYTE card) {
  m_wLastDiscardView = viewChair < 4 ? viewChair : 0xFFFF;
  m_cbLastDiscard = viewChair < 4 ? card : 0;
}

void CTableScene::EnableColumns(bool enabled) {
  for (CHandColumn& c : m_Columns) c.EnableInput(enabled);
}

void CTableScene::ClearColumns() {
  for (CHandColumn& c : m_Columns) c.Clear();
}

// Copies the columns into plain data, the counterpart of WriteColumns. Each record is reset first,
// so places beyond cbCount hold the record's defaults. The picked card and the input switch are
// not carried.
void CTableScene::ReadColumns(HandColumns& columns) const {
  for (int i = 0; i < HAND_COLUMNS; ++i) {
    const CHandColumn& c = m_Columns[i];
    columns[i] = tagHandColumn{};
    for (int k = 0; k < c.Count(); ++k) columns[i].cbCards[k] = c.Card(k);
    columns[i].cbCount = static_cast<std::uint8_t>(c.Count());
    columns[i].cbLockedKind = c.LockedKind();
    columns[i].bArranged = c.Arranged();
  }
}

void CTableScene::WriteColumns(const HandColumns& columns) {
  for (int i = 0; i < HAND_COLUMNS; ++i) {
    CHandColumn& c = m_Columns[i];
    c.SetCards(columns[i].cbCards, columns[i].cbCount);
    c.SetLockedKind(columns[i].cbLockedKind);
    c.SetArranged(columns[i].bArranged);
  }
}

// Takes out one copy at most, searching from the last column to the first. Two equal cards need
// two calls, and false means no column held the card.
bool CTableScene::RemoveFromColumns(BYTE card) {
  for (int i = HAND_COLUMNS - 1; i >= 0; --i)
    if (m_Columns[i].RemoveCard(card)) return true;
  return false;
}

// Searches the columns in the same last-to-first order as RemoveFromColumns. Returns 0 when no
// column offers a card, and then leaves column and index unwritten; either pointer may be null.
BYTE CTableScene::FindPlayableCard(int* column, int* index) const {
  for (int i = HAND_COLUMNS - 1; i >= 0; --i) {
    int at = 0;
    const BYTE card = m_Columns[i].FindPlayable(&at);
    if (card != 0) {
      if (column) *column = i;
      if (index) *index = at;
      return card;
    }
  }
  return 0;
}

void CTableScene::ClearWeaves() {
  for (CWeaveSlot& w : m_Weaves) w.SetWeave(nullptr, 0);
}

void CTableScene::ShowWeaves(bool visible) {
  for (CWeaveSlot& w : m_Weaves) w.SetVisible(visible);
}

// Dropping the drag loses no card: OnLeftDown only copies the card into m_Dragged, and its column
// keeps it until OnLeftUp moves it.
void CTableScene::CancelDrag() {
  m_Dragged.Cancel();
  m_Dragged.Clear();
  m_bDragging = false;
}

// ---- resources ------------------------------------------------------------------------------

bool CTableScene::LoadSceneResources() {
  // The GUI and the resource manager are fetched first because every later step loads from them.
  // The attachments below pass null when there is no resource manager, and the function still
  // returns true.
  m_pGui = g_HgeEngine.GetGui();
  m_pResourceManager = g_HgeEngine.GetResourceManager();
  // All positions are zero from here until LayoutScene fills them.
  m_Points.assign(POINT_COUNT, tagPointF{});
  m_StillLayer.Forget();
  LoadSprites();
  m_Buttons.assign(BUTTON_COUNT, hge::CHgeButtonObject());
  for (int i = 0; i < BUTTON_COUNT; ++i) hge::CreateGuiButton(m_Buttons[i], m_pGui, m_pResourceManager, kButtonNames[i]);
  m_ActionBack.Attach(m_pResourceManager ? m_pResourceManager->GetAnimation("aniActionBack") : nullptr);
  m_ActionBack.Play();
  LoadSounds();
  PlainStrip().SetSprite(m_pResourceManager ? m_pResourceManager->GetSprite("sprHandCard") : nullptr);
  FlowerStrip().SetSprite(m_pResourceManager ? m_pResourceManager->GetSprite("sprHuaHandCard") : nullptr);
  m_OperatePanel.Load(m_pResourceManager, m_pGui);
  m_HuPanel.Load(m_pResourceManager, m_pGui);
  m_Result.Load(m_pResourceManager);
  m_RecordPanel.Load(m_pResourceManager);
  m_bGameSound = true;
  return true;
}

void CTableScene::LoadSprites() {
  m_Sprites.assign(SPRITE_COUNT, hge::CHgeSpriteObject());
  for (int i = 0; i < SPRITE_COUNT; ++i)
    m_Sprites[i].Attach(m_pResourceManager ? m_pResourceManager->GetSprite(kSpriteNames[i]) : nullptr);
  // Remembers where a sheet's first cell lies in its texture. Drawing later overwrites the
  // sprite's rectangle with SetTextureRect, so the origin must be read here, before the first
  // draw; reading it afterwards would add cell offsets on top of each other.
  auto origin = [this](int sprite, tagPointF& at) {
    float w = 0, h = 0;
    at = tagPointF{};
    m_Sprites[sprite].GetTextureRect(&at.x, &at.y, &w, &h);
  };
  origin(SPR_FACE, m_FaceOrigin);
  origin(SPR_TIME, m_TimeOrigin);
  origin(SPR_ACTION, m_ActionOrigin);
  origin(SPR_BACKING, m_BackingOrigin);
}

void CTableScene::LoadSounds() {
  m_Sounds.assign(SOUND_COUNT, hge::CHgeSoundObject());
  // Without a resource manager the slot stays an empty sound object, but the table keeps its full
  // size, so the index checks still hold.
  auto attach = [this](int index, const std::string& name) {
    if (m_pResourceManager) m_Sounds[index].Attach(m_pResourceManager->GetEffect(name.c_str(), 0));
  };
  // Slot layout: 1 to 22 are the boy's card voices, 23 to 44 the girl's, 45 to 50 the boy's
  // actions, 51 to 56 the girl's, and 57 to 62 the game sounds. Slot 0 is left without a sound.
  // The play functions rely on these numbers.
  for (int k = 0; k < KIND_COUNT; ++k) {
    attach(1 + k, std::string("snd_boy_") + kKindWords[k]);
    attach(23 + k, std::string("snd_girl_") + kKindWords[k]);
  }
  for (int i = 0; i < 6; ++i) {
    attach(45 + i, std::string("snd_boy_") + kActionWords[i]);
    attach(51 + i, std::string("snd_girl_") + kActionWords[i]);
    attach(57 + i, kGameSounds[i]);
  }
}

// ---- sound ----------------------------------------------------------------------------------

void CTableScene::PlaySound(int index) {
  // Index 0 is refused along with anything out of range, so 0 can stand for "no sound".
  if (!m_bGameSound || index <= 0 || index >= static_cast<int>(m_Sounds.size())) return;
  m_Sounds[index].Play();
}

// Works on the music slot directly and does not ask m_bGameSound, which silences only PlaySound.
// Repeated calls are harmless: music already playing is not restarted, and stopped music is not
// stopped again.
void CTableScene::StartBackgroundMusic(bool on) {
  if (m_Sounds.size() != SOUND_COUNT) return;
  hge::CHgeSoundObject& music = m_Sounds[SOUND_BACKGROUND];
  if (!on) {
    if (music.IsPlaying()) music.Stop();
    return;
  }
  // Full volume, centred, normal pitch, looping.
  if (!music.IsPlaying()) music.PlayEx(100, 0, 1.0f, true);
}

// Gender 1 takes the boy's voice, any other value the girl's. Kind 10 plays slot 11 or slot 33. An
// invalid card is silent.
void CTableScene::PlayCardVoice(BYTE gender, BYTE card) {
  const BYTE kind = CGameRules::CardToIndex(card);
  if (!CGameRules::IsValidCard(card) || kind >= KIND_COUNT) return;
  PlaySound(gender == 1 ? kind + 1 : kind + 23);
}

// Compares the whole value, not single bits, so a mask with several actions set plays nothing.
// RenderMarks, in contrast, tests bits. For ACTION_PENG, gender 1 plays slot 46 and the other
// voice slot 52.
void CTableScene::PlayActionVoice(BYTE gender, BYTE action) {
  int index = 0;
  switch (action) {
    case ACTION_PENG: index = 46; break;
    case ACTION_ZHAO: index = 47; break;
    case ACTION_HUA:
    case ACTION_HUA_HAND: index = 49; break;
    case ACTION_GUANGSHENG: index = 48; break;
    case ACTION_CHI: index = 45; break;
    case ACTION_HU: index = 50; break;
    default: return;
  }
  PlaySound(gender == 1 ? index : index + 6);
}

void CTableScene::PlayGameSound(int sound) {
  // The game sounds begin at slot 57, hence the base of 56 for a sound numbered from 1.
  if (sound >= SOUND_START && sound <= SOUND_WARN) PlaySound(56 + sound);
}

// ---- layout ---------------------------------------------------------------------------------

void CTableScene::LayoutScene(float width, float height) {
  if (m_Points.size() != POINT_COUNT) m_Points.assign(POINT_COUNT, tagPointF{});
  m_fWidth = width;
  m_fHeight = height;
  // Groups of four points are indexed by view: 1 panels, 5 faces, 9 names and scores, 16 ready
  // signs, 20 clocks, 26 banker flags, 30 last discards, 34 action marks. The single points are 0
  // background, 13 to 15 buttons, 24 and 25 turn signs, 38 the drawn game, and 39 and 40 the stock
  // and multiplier texts. The drawing functions use these numbers directly.
  const float w = width, h = height, cx = w / 2, cy = h / 2;
  std::vector<tagPointF>& P = m_Points;
  P[0] = {cx - W(SPR_BACKGROUND) / 2, cy - H(SPR_BACKGROUND) / 2};
  P[1] = {0, 0};
  P[2] = {w - W(SPR_INFO_STAND), cy - H(SPR_INFO_STAND)};
  P[3] = {0, h - H(SPR_INFO_LEVEL)};
  P[4] = {0, cy - H(SPR_INFO_STAND)};
  // Offsets a point from the panel of the given view. It reads P[1] to P[4], so those must be set
  // before the first call. A negative dx places an item to the left of the panel, as view 1 on the
  // right side needs.
  auto at = [&P](int anchor, float dx, float dy) { return tagPointF{P[1 + anchor].x + dx, P[1 + anchor].y + dy}; };
  for (int v = 0; v < 4; ++v) P[5 + v] = at(v, 10, 5);
  P[9] = at(0, 60, 12), P[10] = at(1, 8, 77), P[11] = at(2, 63, 12), P[12] = at(3, 8, 77);
  P[13] = {cx + 269, cy + 242};
  // Both trustee buttons share one place, 69 pixels below the start button.
  P[14] = P[15] = {cx + 269, cy + 311};
  P[16] = at(0, 190, 56), P[17] = at(1, -139, 25), P[18] = at(2, 10, -70), P[19] = at(3, 190, 25);
  P[20] = at(0, 190, 56), P[21] = at(1, -109, 19), P[22] = at(2, 32, -82), P[23] = at(3, 190, 19);
  P[24] = {cx - W(SPR_OWN_TURN) / 2, cy + 34};
  P[25] = {cx - W(SPR_WAIT) / 2, cy + 34};
  for (int v = 0; v < 4; ++v) P[26 + v] = at(v, 0, 0);
  P[30] = at(0, 169, 76), P[31] = at(1, -128, 10), P[32] = at(2, 37, -107), P[33] = at(3, 171, 10);
  P[34] = at(0, 187, 77), P[35] = at(1, -110, 95), P[36] = at(2, 31, -107), P[37] = at(3, 190, 95);
  P[38] = {cx - W(SPR_DRAW_GAME) / 2, cy - H(SPR_DRAW_GAME) / 2};
  P[39] = {cx - 60, 107};
  P[40] = {cx + 20, 107};

  m_Buttons[BTN_START].Move(P[13].x, P[13].y);
  m_Buttons[BTN_TRUSTEE_ON].Move(P[14].x, P[14].y);
  m_Buttons[BTN_TRUSTEE_OFF].Move(P[15].x, P[15].y);
  // ColumnAt repeats this spacing for its hit test, so the two must change together. At a width of
  // 1024 column 0 stands at 312 and column 1 at 362.
  for (int i = 0; i < HAND_COLUMNS; ++i)
    m_Columns[i].SetPosition(static_cast<float>(Int(w) / 2 - 200 + 50 * i), static_cast<float>(Int(h) / 2 + 78));
  m_Discards.SetWide(w > 800);
  // Fixed places for six weaves a view; a larger MAX_WEAVES needs longer tables. Views 0 and 2 run
  // across and views 1 and 3 run down. Only view 1 follows the window, staying 155 pixels from its
  // right edge.
  static const int kTopX[6] = {185, 263, 341, 419, 493, 567}, kRightY[6] = {163, 239, 315, 391, 463, 535};
  static const int kBottomX[6] = {168, 246, 324, 402, 476, 550}, kLeftY[6] = {147, 223, 299, 375, 447, 519};
  for (int i = 0; i < MAX_WEAVES; ++i) {
    Weave(0, i).SetPosition(kTopX[i], 64);
    Weave(1, i).SetPosition(Int(w - 155), kRightY[i]);
    Weave(2, i).SetPosition(kBottomX[i], 642);
    Weave(3, i).SetPosition(155, kLeftY[i]);
  }
}

// ---- frame and input ------------------------------------------------------------------------

bool CTableScene::OnFrame() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return false;
  const float dt = hge->Timer_GetDelta();
  float x = 0, y = 0;
  hge->Input_GetMousePos(&x, &y);
  // hgeCreate adds a reference to the engine, so each successful call is paired with a Release.
  hge->Release();
  m_ActionBack.Update(dt);
  // The GUI's command is handled before the raw mouse input, so a panel that it hides is already
  // gone when OnLeftDown tests for a hit in the same frame.
  if (m_pGui) OnGuiCommand(m_pGui->Update(dt));
  OnMouse(x, y);
  return false;
}

// Only an action mark has the animated backing. The last discard's backing is a still picture and
// asks for no frames.
bool CTableScene::WantsFrames() {
  for (BYTE mark : m_cbActionMark)
    if (mark != 0) return true;
  return false;
}

// The marks' backing animation steps a few times a second.
DWORD CTableScene::FrameDueIn() { return m_ActionBack.MsToNextFrame(); }

void CTableScene::OnGuiCommand(int id) {
  switch (id) {
    case IDC_START:
      // The button goes away before the request is made, so it cannot be pressed a second time for
      // the same start.
      m_Buttons[BTN_START].Show(false);
      m_Buttons[BTN_START].Enable(false);
      g_GameController.OnStart();
      break;
    case IDC_GIVE_UP:
      m_OperatePanel.Show(false);
      // Action 0 with card 0 is the pass; the winning panel's give-up button sends the same.
      g_GameController.OnOperate(0, 0);
      break;
    case IDC_CHI: {
      // The card is read before the panel is hidden, so the answer does not depend on what hiding
      // leaves in the panel.
      const BYTE card = m_OperatePanel.Card();
      m_OperatePanel.Show(false);
      g_GameController.OnOperate(ACTION_CHI, card);
      break;
    }
    case IDC_HU:
      m_HuPanel.Show(false);
      g_GameController.OnOperate(ACTION_HU, 0);
      break;
    case IDC_HU_GIVE_UP:
      m_HuPanel.Show(false);
      g_GameController.OnOperate(0, 0);
      break;
    case IDC_TRUSTEE_ON: g_GameController.TrusteeOn(); break;
    case IDC_TRUSTEE_OFF: g_GameController.TrusteeOff(); break;
    default: break;
  }
}

void CTableScene::OnMouse(float x, float y) {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return;
  const bool over = hge->Input_IsMouseOver();
  const bool leftDown = hge->Input_KeyDown(HGEK_LBUTTON), leftUp = hge->Input_KeyUp(HGEK_LBUTTON);
  const bool rightUp = hge->Input_KeyUp(HGEK_RBUTTON);
  hge->Release();
  if (!over) return;
  CGameClientDlg* dlg = GetGameClientDlg();
  // Resting on the narrow strip at the left edge starts the slide-in timer. Once the panel is
  // shown, leaving its band (x beyond 212, or y outside 102 to 169) starts the slide-out timer.
  // Between the strip and 212 neither is started, so the panel stays while the pointer is over it.
  if (x > 0 && x < 20 && y > 102 && y < 169 && dlg) dlg->SetTimer(IDI_RECORD_IN, 10, nullptr);
  if (m_RecordPanel.Shown() && (x > 212 || y < 102 || y > 169) && dlg) dlg->SetTimer(IDI_RECORD_OUT, 10, nullptr);
  // Press, move, release is the needed order: a press sets the reference point, so a new drag
  // first moves by zero, and a release drops the card after its last move.
  if (leftDown) OnLeftDown(x, y);
  if (m_bDragging) {
    // Each coordinate is cut to a whole pixel before subtracting, so fractions do not build up
    // into drift. Going from 10.0 to 10.6 to 11.2 moves the card by 0 and then by 1.
    m_Dragged.MoveBy(static_cast<float>(Int(x) - Int(m_fMouseX)), static_cast<float>(Int(y) - Int(m_fMouseY)));
    m_fMouseX = x;
    m_fMouseY = y;
  }
  if (leftUp) OnLeftUp(x, y);
  if (rightUp) OnRightUp(x, y);
}

// Finds the column by x alone, so a drop counts at any height. Each column is 37 wide on a pitch
// of 50, and the gaps between belong to none. At a width of 1024 column 3 covers 462 to 499, and
// 505 gives 255, the value for "no column".
int CTableScene::ColumnAt(float x) const {
  const float c = m_fWidth / 2 - 50;
  for (int i = 0; i < HAND_COLUMNS; ++i) {
    const float left = c + 50.0f * static_cast<float>(i - 3);
    if (x >= left && x <= left + 37) return i;
  }
  return 255;
}

// Cards overlap, each showing one step of its height except the last, which shows all 144. With
// three cards and a step of 30 the column is 204 high: 45 below the top is card 1, and 150 gives
// 5, held down to card 2. An empty column is measured as a full one, so callers must check Count
// themselves.
int CTableScene::CardAt(int column, float y) const {
  if (column < 0 || column >= HAND_COLUMNS) return 255;
  const CHandColumn& c = m_Columns[column];
  const int n = c.Count() > 0 ? c.Count() : CHandColumn::kMaxCards, s = c.Step();
  const float top = c.Y();
  if (y < top || y > top + static_cast<float>((n - 1) * s + 144)) return 255;
  const int index = static_cast<int>((y - top) / static_cast<float>(s));
  return index < n - 1 ? index : n - 1;
}

void CTableScene::OnLeftDown(float x, float y) {
  m_fMouseX = x;
  m_fMouseY = y;
  CGameClientDlg* dlg = GetGameClientDlg();
  const bool watching = dlg && dlg->IsLookonMode();
  // Rows of the offer panel take the click ahead of the cards beneath. In trustee mode or when
  // watching, the panel is passed over and the click goes to the columns.
  if (m_OperatePanel.IsShown() && !g_GameController.IsTrustee() && !watching) {
    if (const COperatePanel::Row* row = m_OperatePanel.HitTest(x, y, m_fWidth, m_fHeight)) {
      // Actions up to ACTION_HUA concern the panel's one offered card; rows with higher values
      // carry a card of their own.
      const BYTE action = row->action, card = row->action <= ACTION_HUA ? m_OperatePanel.Card() : row->card;
      g_GameController.OnOperate(action, card);
      return;
    }
  }
  const int column = ColumnAt(x);
  if (column >= HAND_COLUMNS) return;
  CHandColumn& c = m_Columns[column];
  const int index = CardAt(column, y);
  c.SetPicked(static_cast<std::uint8_t>(index < 255 ? index : 0xFF));
  // The first test also catches 255, a miss. The count test is needed because CardAt returns an
  // index for an empty column too.
  if (index >= CHandColumn::kMaxCards || c.Count() == 0) return;
  // The dragged copy starts exactly over its card, so it does not jump on pressing. Neither the
  // arranged flag nor the input switch is asked here: they bind the discard in OnRightUp, not the
  // moving of cards between columns.
  m_Dragged.Start(c.X(), c.Y() + static_cast<float>(index * c.Step()), c.Rotation(), c.Card(index), column);
  m_bDragging = true;
}

void CTableScene::OnLeftUp(float x, float y) {
  if (!m_bDragging) return;
  // Source and card are read before the drag is cleared. The drag ends before the target is
  // judged, so a drop on a gap or on its own column simply leaves the card where it was.
  const int source = m_Dragged.Source();
  const BYTE card = m_Dragged.Card();
  const int target = ColumnAt(x);
  m_Dragged.Cancel();
  m_Dragged.Clear();
  m_bDragging = false;
  if (target >= HAND_COLUMNS || source < 0 || source >= HAND_COLUMNS || target == source) return;
  // Room is checked before the card is taken out, or a full target would leave the card in no
  // column.
  if (m_Columns[target].Count() > CHandColumn::kMaxCards - 1) return;
  // The card moves only while its column still holds it: the server or a
  // time-out may have taken it during the drag.
  if (m_Columns[source].RemoveCard(card)) m_Columns[target].AddCard(card);
}

void CTableScene::OnRightUp(float x, float y) {
  const int column = ColumnAt(x);
  if (column >= HAND_COLUMNS) return;
  CHandColumn& c = m_Columns[column];
  const int index = CardAt(column, y);
  c.SetPicked(static_cast<std::uint8_t>(index < 255 ? index : 0xFF));
  // A discard needs an arranged column with input enabled. An index of 255 from CardAt fails the
  // last test.
  if (!c.Arranged() || !c.InputEnabled() || c.Count() == 0 || index >= CHandColumn::kMaxCards) return;
  const BYTE card = c.Card(index);
  // Cards of the column's locked kind cannot be discarded.
  if (card == 0 || CGameRules::CardToIndex(card) == c.LockedKind()) return;
  // The card leaves its column only when the discard was taken.
  if (g_GameController.OutCard(card)) c.RemoveAt(index);
}

// ---- drawing --------------------------------------------------------------------------------

bool CTableScene::OnRender() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return false;
  hge->Gfx_BeginScene(0);
  hge->Gfx_Clear(0);
  // Nothing is drawn unless both tables have their full size, since drawing indexes them
  // unchecked. The scene is still cleared and closed, because a begun scene must be ended.
  if (m_Sprites.size() == SPRITE_COUNT && m_Points.size() == POINT_COUNT) {
    m_StillLayer.Begin();
    RenderTable();
    m_StillLayer.End();
    if (m_pGui) m_pGui->Render();
    RenderMarks();
    RenderTexts();
  }
  hge->Gfx_EndScene();
  hge->Release();
  return false;
}

// Paints from back to front, so the order of the calls decides what covers what: the dragged card
// lies over the hand, the offer panels over both, and the result over the rest of the table.
void CTableScene::RenderTable() {
  const std::vector<tagPointF>& P = m_Points;
  auto draw = [this](int sprite, tagPointF p) { m_Sprites[sprite].Render(Int(p.x), Int(p.y)); };
  draw(SPR_BACKGROUND, P[0]);
  m_StillLayer.Mark();
  if (CGameClientDlg* dlg = GetGameClientDlg()) {
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
      const tagUserData* user = dlg->GetUserData(chair);
      if (!user) continue;
      const WORD v = dlg->SwitchViewChairID(chair);
      if (v >= 4) continue;
      draw(v % 2 == 0 ? SPR_INFO_LEVEL : SPR_INFO_STAND, P[1 + v]);
      const int f = user->wFaceID;
      // The face sheet has 12 faces of 48 by 61 to a row. Face 14 is in column 2 of row 1, at
      // offset 96, 61.
      m_Sprites[SPR_FACE].SetTextureRect(m_FaceOrigin.x + 48.0f * static_cast<float>(f % 12),
                                         m_FaceOrigin.y + 61.0f * static_cast<float>(f / 12), 48, 61);
      draw(SPR_FACE, P[5 + v]);
      if (user->cbUserStatus == US_READY) draw(SPR_READY, P[16 + v]);
      m_StillLayer.Mark();  // a clock changes every second
      // Asked by view, unlike GetUserData, which takes the chair. Zero means no clock is running.
      const WORD seconds = dlg->GetUserTimer(v);
      if (seconds != 0) RenderClock(v, seconds);
      m_StillLayer.Mark();
    }
  }
  if (m_bOwnTurn) draw(SPR_OWN_TURN, P[24]);
  if (m_bOtherTurn) draw(SPR_WAIT, P[25]);
  if (m_wBankerView < 4) draw(SPR_BANKER, P[26 + m_wBankerView]);
  m_StillLayer.Mark();
  m_Discards.Draw();
  m_StillLayer.Mark();
  for (const CWeaveSlot& w : m_Weaves) w.Draw();
  m_StillLayer.Mark();
  for (const CHandColumn& c : m_Columns) {
    c.Draw();
    m_StillLayer.Mark();
  }
  if (m_bDragging) m_Dragged.Draw();
  if (m_bDrawGame) draw(SPR_DRAW_GAME, P[38]);
  m_StillLayer.Mark();
  m_OperatePanel.Draw(m_fWidth, m_fHeight);
  m_HuPanel.Draw(m_fWidth, m_fHeight);
  m_StillLayer.Mark();
  // Names are gathered by view, not by chair. A view without a player stays null.
  const char* names[4] = {};
  std::string cut[4];
  if (CGameClientDlg* dlg = GetGameClientDlg())
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
      const tagUserData* user = dlg->GetUserData(chair);
      const WORD v = dlg->SwitchViewChairID(chair);
      if (user && v < 4) names[v] = user->szName;
    }
  m_RecordPanel.Draw(m_pResourceManager ? m_pResourceManager->GetCnfont("cnfnt_songti_14") : nullptr, names);
  m_StillLayer.Mark();
  m_Result.Draw(m_fWidth, m_fHeight);
}

void CTableScene::RenderClock(WORD viewChair, int seconds) {
  const tagPointF p{static_cast<float>(Int(m_Points[20 + viewChair].x)), static_cast<float>(Int(m_Points[20 + viewChair].y))};
  int digits = 1;
  for (int n = seconds; n >= 10; n /= 10) ++digits;
  m_Sprites[SPR_TIME_BACK].Render(Int(p.x - W(SPR_TIME_BACK) / 2), Int(p.y + H(SPR_TIME_BACK) / 2 - 2));
  // Left edge of the last digit, chosen so that the whole number is centred on p.x. For 25 there
  // are two digits: 5 is drawn at p.x and 2 at p.x - 10. The loop works from the last digit to the
  // left.
  float x = p.x + 5.0f * static_cast<float>(digits) - 10;
  for (int n = seconds, k = 0; k < digits; ++k, n /= 10, x -= 10) {
    m_Sprites[SPR_TIME].SetTextureRect(m_TimeOrigin.x + 10.0f * static_cast<float>(n % 10), m_TimeOrigin.y, 10, 20);
    m_Sprites[SPR_TIME].Render(Int(x), Int(p.y + 36));
  }
}

void CTableScene::RenderMarks() {
  static const int kShift[4] = {-70, -20, 10, -22};
  static const float kCardAt[4][2] = {{11, 20}, {18, 22}, {25, 20}, {15, 22}};
  static const float kBackingX[4] = {0, 104, 156, 52};
  // An action mark takes precedence over the last discard at the same seat, so the card shows only
  // once the mark is cleared.
  for (int v = 0; v < 4; ++v) {
    const BYTE mark = m_cbActionMark[v];
    if (mark != 0) {
      const int mx = Int(m_Points[34 + v].x) + kShift[v], my = Int(m_Points[34 + v].y);
      m_ActionBack.Render(mx - 8, my - 8);
      // The sheet is a row of 48-pixel cells, so hua at 144 is the fourth. When several bits are
      // set the first test that matches wins. Cell 0 is peng, hence -1 for "no picture", which
      // leaves just the backing.
      int cell = -1;
      if (mark & ACTION_ZHAO) cell = 48;
      else if (mark & (ACTION_HUA | ACTION_HUA_HAND)) cell = 144;
      else if (mark & ACTION_CHI) cell = 96;
      else if (mark & ACTION_HU) cell = 192;
      else if (mark & ACTION_GUANGSHENG) cell = 240;
      else if (mark & ACTION_PENG) cell = 0;
      if (cell >= 0) {
        m_Sprites[SPR_ACTION].SetTextureRect(m_ActionOrigin.x + static_cast<float>(cell), m_ActionOrigin.y, 48, 48);
        m_Sprites[SPR_ACTION].Render(mx, my);
      }
    } else if (v == m_wLastDiscardView && m_cbLastDiscard != 0) {
      const tagPointF p = m_Points[30 + v];
      // One 52-pixel backing per view, stored in the order of views 0, 3, 1, 2.
      m_Sprites[SPR_BACKING].SetTextureRect(m_BackingOrigin.x + kBackingX[v], m_BackingOrigin.y, 52, 103);
      m_Sprites[SPR_BACKING].Render(Int(p.x), Int(p.y));
      DrawCard(m_cbLastDiscard, p.x + kCardAt[v][0], p.y + kCardAt[v][1], 0, 0.43f);
    }
  }
}

// Empty at zero, which makes RenderTexts draw nothing. A stock of 19 gives "底牌19张".
std::string CTableScene::StockText() const {
  return m_wStockCount ? "底牌" + std::to_string(m_wStockCount) + "张" : std::string();
}

std::string CTableScene::MultiplierText() const {
  return m_lMultiplier ? "倍率" + std::to_string(static_cast<int>(m_lMultiplier)) + "倍" : std::string();
}

void CTableScene::RenderTexts() {
  hge::CHgeGlyphFont* font = m_pResourceManager ? m_pResourceManager->GetCnfont("cnfnt_heiti_14") : nullptr;
  if (!font) return;
  if (CGameClientDlg* dlg = GetGameClientDlg())
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
      const tagUserData* user = dlg->GetUserData(chair);
      const WORD v = dlg->SwitchViewChairID(chair);
      if (!user || v >= 4) continue;
      // Text width of the seat's panel: even views have the level panel, odd views the narrower
      // standing one.
      const float width = v % 2 == 0 ? 89.0f : 68.0f;
      const tagPointF p = m_Points[9 + v];
      hge::DrawGlyphText(font, ShortName(user->szName, sizeof user->szName).c_str(), p.x, p.y, kTextColour, width);
      hge::DrawGlyphText(font, std::to_string(user->lScore).c_str(), p.x, p.y + (v % 2 == 0 ? 32.0f : 33.0f),
                         kTextColour, width);
    }
  // The result display lies over the stock's place; its texts stay beneath it.
  if (m_Result.IsShown()) return;
  // Both texts are built in UTF-8 and converted to GBK for the glyph font. The player names above
  // go to the font without that conversion.
  const std::string stock = StockText(), multiplier = MultiplierText();
  if (!stock.empty())
    hge::DrawGlyphText(font, textcodec::Utf8ToGbk(stock).c_str(), m_Points[39].x, m_Points[39].y, kTextColour, 0);
  if (!multiplier.empty())
    hge::DrawGlyphText(font, textcodec::Utf8ToGbk(multiplier).c_str(), m_Points[40].x, m_Points[40].y, kTextColour, 0);
}

}  // namespace pallowe
