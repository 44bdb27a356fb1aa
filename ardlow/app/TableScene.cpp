// Ardlow's table scene: resources, layout, the frame and the render.

#include "ardlow/app/TableScene.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "ardlow/app/GameClientDlg.h"
#include "ardlow/controls/ControlMessages.h"
#include "hge/layer/HgeResourceManager.h"
#include "win/textcodec.h"

namespace ardlow {

namespace {

// Keeps what a three-seat card table shows and draws it frame by frame. Setters store marks per
// seat, LoadSceneResources fetches sprites, controls and animations, and Layout places them for a
// given window size. OnFrame advances animations and the GUI and turns button clicks into messages
// through m_SendCommand; OnRender then paints background, seats, controls, names and overlay in
// that order. Seat 1 is the player's own place at the bottom, and seats 0 and 2 swap sides with
// the playing order. Layout skips controls that don't exist yet, so loading has to come first for
// them to be placed.
const char* const kButtonNames[BUTTON_COUNT] = {
    "BtnGoOn", "BtnQuit", "BtnStart", "BtnOutCard", "BtnPass", "BtnCallScore1", "BtnCallScore2",
    "BtnCallScore3", "BtnCallScoreNone", "BtnOutPrompt", "BtnSort", "BtnStartTrustee", "BtnStopTrustee",
    "BtnBsz", "BtnBdz", "BtnBsg", "BtnBzd", "BtnTi", "BtnBuTi"};

// Slots in m_pControls: the buttons take 0 to 18, the back cards 19, the played cards 20 to 22,
// the hands 23 to 25, then the two panels. LoadControls stores the buttons after the cards, so a
// button at slot 19 or above would overwrite a card control.
constexpr int kBackIndex = 19;
constexpr int kGameEndIndex = 26;
constexpr int kTipsIndex = 27;

constexpr DWORD kNameColour = 0xFFFFC000;
constexpr DWORD kWhite = 0xFFFFFFFF;

// DrawText takes GBK strings while the literals in this source are UTF-8, so fixed labels pass
// through here first.
std::string Gbk(const char* utf8) { return textcodec::Utf8ToGbk(utf8); }

}  // namespace

CHgeTableScene::CHgeTableScene() { hge::CGameHgeEngine::SetScene(this); }

CHgeTableScene::~CHgeTableScene() {
  // The registration is cleared only if it still points here, so destroying an old scene doesn't
  // unregister a newer one.
  if (hge::CGameHgeEngine::Scene() == this) hge::CGameHgeEngine::SetScene(nullptr);
}

// ---- setters ------------------------------------------------------------------------------------

void CHgeTableScene::SetSeatValue(BYTE (&values)[3], WORD seat, BYTE value) {
  // A seat of 3 or more that isn't kAllSeats is ignored without a sign to the caller.
  if (seat < 3) values[seat] = value;
  else if (seat == kAllSeats) values[0] = values[1] = values[2] = value;
}

// Exactly three bytes are copied, so the caller must supply three even if some are 0.
void CHgeTableScene::SetBackCards(const BYTE cards[3]) { std::memcpy(m_cbBackCards, cards, 3); }

void CHgeTableScene::SetBanker(WORD seat, BYTE score) {
  // Any seat from 3 up is stored as kNoSeat, but the score is stored either way.
  m_wBanker = seat < 3 ? seat : kNoSeat;
  m_cbBankerScore = score;
}

// Multiplies the base score by the banker's score and clamps on overflow. The score is an unsigned
// byte, so the sign of the base decides which limit applies: a base of 5,000,000,000,000,000,000
// with score 3 gives INT64_MAX.
std::int64_t CHgeTableScene::GetBankerStake() const {
  std::int64_t stake = 0;
  if (!__builtin_mul_overflow(m_lBaseScore, static_cast<std::int64_t>(m_cbBankerScore), &stake)) return stake;
  return m_lBaseScore < 0 ? INT64_MIN : INT64_MAX;
}

void CHgeTableScene::SetCallScore(WORD seat, BYTE score) {
  // For kAllSeats the score argument is ignored and the marks are cleared, unlike in SetSeatValue:
  // a call with kAllSeats and 3 leaves 0, 0, 0.
  if (seat == kAllSeats) m_cbCallScore[0] = m_cbCallScore[1] = m_cbCallScore[2] = 0;
  else SetSeatValue(m_cbCallScore, seat, score);
}

void CHgeTableScene::SetDeasilOrder(bool flag) {
  const BYTE value = flag ? 1 : 0;
  // An unchanged order returns early, which spares both the option write and the relayout. A real
  // change needs Relayout because the side seats swap places.
  if (value == m_cbDeasil) return;
  m_cbDeasil = value;
  kDeasilOrderOption.Write(value);
  Relayout();
}

// Starts the animation that fits the hand just played. Rocket, bomb and plane are shared by the
// table, while straights and pair straights have one player per seat and therefore need a seat
// below 3.
void CHgeTableScene::PlayHandAnimation(WORD seat, BYTE type, BYTE count) {
  switch (type) {
    case HAND_ROCKET: m_Rocket.Play(); break;
    case HAND_BOMB: m_Bomb.Play(); break;
    case HAND_PLANE:
    case HAND_THREE_WITH_ONE:
      // The smallest hand of these types gets no plane: 4 cards play nothing, 8 do. With pairs the
      // limit is one higher, so 5 cards play nothing and 10 do.
      if (count > 4) m_Plane.Play();
      break;
    case HAND_THREE_WITH_PAIR:
      if (count > 5) m_Plane.Play();
      break;
    case HAND_PAIR_STRAIGHT:
      if (seat < 3) m_PairStraight[seat].Play();
      break;
    case HAND_STRAIGHT:
      if (seat < 3) m_Straight[seat].Play();
      break;
    default: break;
  }
}

void CHgeTableScene::ResetScene() {
  m_lBaseScore = 0;
  m_cbBankerScore = 0;
  // The multiplier's neutral value is 1, not 0.
  m_wTimes = 1;
  m_wBanker = kNoSeat;
  for (BYTE* marks : {m_cbPass, m_cbCallScore, m_cbCardCount, m_cbTrustee, m_cbDouble, m_cbDoubleAnswered})
    std::memset(marks, 0, 3);
  m_cbDoubleRound = 0;
  m_cbNoBiggerTip = 0;
  if (m_pGameEnd) m_pGameEnd->SetVisible(false);
  // Every button but BTN_TRUSTEE_ON is hidden; that one keeps the visibility it had.
  for (int b = 0; b < BUTTON_COUNT; ++b)
    if (b != BTN_TRUSTEE_ON) ShowButton(static_cast<SceneButton>(b), false);
  if (m_pBackCard) m_pBackCard->SetCards(nullptr, 0);
  // The player's own hand goes face down and can't be selected until other code turns both on
  // again.
  if (m_pHands[1]) {
    m_pHands[1]->SetShowFaces(false);
    m_pHands[1]->SetAllowSelect(false);
  }
  for (int seat = 0; seat < 3; ++seat) {
    if (m_pPlayed[seat]) m_pPlayed[seat]->SetCards(nullptr, 0);
    if (m_pHands[seat]) m_pHands[seat]->SetCards(nullptr, 0);
  }
}

void CHgeTableScene::RefreshTaskLines(const std::vector<tagTaskItem>& tasks) {
  ClearTaskLines();
  for (const tagTaskItem& task : tasks) {
    // strnlen stops at the end of the array, so a task name that fills it without a terminator is
    // still read within bounds.
    const std::string name(task.szTaskName, strnlen(task.szTaskName, sizeof task.szTaskName));
    char counts[32];
    std::snprintf(counts, sizeof counts, "%d/%d", task.wProgress, task.wGoal);
    AddTaskLine(name + "\xA3\xBA" + counts);  // "：" in GBK
  }
}

// ---- buttons ------------------------------------------------------------------------------------

void CHgeTableScene::ShowButton(SceneButton b, bool show, bool enable) {
  // A button whose description was not found has a null slot, and the call then does nothing.
  // Visibility and the enabled state are kept separately, so a hidden button can still count as
  // enabled.
  if (hge::CHgeGuiControl* c = m_pControls[b]) {
    c->bVisible = show;
    c->bEnabled = enable;
  }
}

void CHgeTableScene::EnableButton(SceneButton b, bool enable) {
  if (hge::CHgeGuiControl* c = m_pControls[b]) c->bEnabled = enable;
}

bool CHgeTableScene::IsButtonVisible(SceneButton b) const { return m_pControls[b] && m_pControls[b]->bVisible; }
bool CHgeTableScene::IsButtonEnabled(SceneButton b) const { return m_pControls[b] && m_pControls[b]->bEnabled; }

// Turns a clicked control's id into a command. Ids outside 1100 to 1118 are dropped, as are ids
// with no matching control and those of disabled buttons.
void CHgeTableScene::OnGuiCommand(int id) {
  if (id < 1100 || id > 1118) return;
  hge::CHgeGuiControl* control = nullptr;
  // Ids are not slot numbers, so the control has to be found by searching the array.
  for (hge::CHgeGuiControl* c : m_pControls)
    if (c && c->id == id) control = c;
  if (!control || !control->bEnabled) return;
  auto send = [this](UINT message, WPARAM wParam) {
    if (m_SendCommand) m_SendCommand(message, wParam);
  };
  switch (id) {
    case 1100: send(IDM_OUT_CARD, 0); break;
    case 1101:
      // The two trustee buttons change places at once, without waiting for the receiver to handle
      // the message.
      ShowButton(BTN_TRUSTEE_ON, false);
      ShowButton(BTN_TRUSTEE_OFF, true);
      send(IDM_TRUSTEE, 1);
      break;
    case 1102:
      ShowButton(BTN_TRUSTEE_OFF, false);
      ShowButton(BTN_TRUSTEE_ON, true);
      send(IDM_TRUSTEE, 0);
      break;
    // The id gives the score directly: 1103 sends 1, 1104 sends 2 and 1105 sends 3. Declining
    // sends 255, the same value RenderSeats recognises as a declined call.
    case 1103: case 1104: case 1105: send(IDM_CALL_SCORE, static_cast<WPARAM>(id - 1102)); break;
    case 1106: send(IDM_CALL_SCORE, 255); break;
    case 1107: send(IDM_HINT, 0); break;
    case 1108: send(IDM_PASS_CARD, 0); break;
    case 1109: send(IDM_DOUBLE, 1); break;
    case 1110: send(IDM_DOUBLE, 0); break;
    case 1111: send(IDM_SORT_CARDS, 0); break;
    // The argument doesn't follow the id order: 1112 to 1115 send 2, 1, 4 and 3.
    case 1112: send(IDM_QUICK_PICK, 2); break;
    case 1113: send(IDM_QUICK_PICK, 1); break;
    case 1114: send(IDM_QUICK_PICK, 4); break;
    case 1115: send(IDM_QUICK_PICK, 3); break;
    case 1116: send(IDM_START, 0); break;
    case 1117: send(IDM_AFTER_END, 1); break;
    case 1118: send(IDM_AFTER_END, 0); break;
    default: break;
  }
}

// ---- resources ----------------------------------------------------------------------------------

bool CHgeTableScene::LoadSceneResources() {
  // A sender installed before loading is kept. The default one posts instead of sending, so the
  // command is handled after the current GUI update has returned, and it drops the command when
  // there is no main window.
  if (!m_SendCommand)
    m_SendCommand = [](UINT message, WPARAM wParam) {
      if (CWnd* main = AfxGetMainWnd()) ::PostMessage(main->GetSafeHwnd(), message, wParam, 0);
    };
  hge::CHgeResourceManager* manager = GetResourceManager();
  if (manager) {
    m_pCommonFont = manager->GetCnfont("commonfont");
    m_pNameFont = manager->GetCnfont("namefont");
  }
  LoadSprites();
  LoadControls();
  LoadAnimations();
  // Success is reported even if resources were missing; the drawing code tests each sprite pointer
  // before using it.
  return true;
}

void CHgeTableScene::LoadSprites() {
  // The order must match the SPR_ indices. The name "num" fills two entries: the digit strip is
  // measured through SPR_NUM, and DrawDigits draws with SPR_NUM2.
  static const char* const names[SPRITE_COUNT] = {"bgimage", "BBgImage", "ftrustee", "readyflag", "num", "num",
                                                  "userframe", "lord", "farml", "farmr", "usertips", "doubleflag",
                                                  "nobigtip", "Edge_1", "Edge_2", "Edge_3"};
  hge::CHgeResourceManager* manager = GetResourceManager();
  for (int i = 0; i < SPRITE_COUNT; ++i) m_pSprites[i] = manager ? manager->GetSprite(names[i]) : nullptr;
  if (m_pSprites[SPR_TIPS]) {
    float w = 0, h = 0;
    // The strip's origin is saved once, because RenderSeats moves the sprite's texture rectangle
    // at each draw and reading it back later would add up the offsets.
    m_pSprites[SPR_TIPS]->GetTextureRect(&m_fTipsX, &m_fTipsY, &w, &h);
  }
  if (m_pSprites[SPR_NUM]) {
    m_pSprites[SPR_NUM]->GetTextureRect(&m_fNumX, &m_fNumY, &m_fNumW, &m_fNumH);
    // The strip holds ten digits of equal width, so a strip 200 wide gives 20 for each digit.
    m_fNumW /= 10;
  }
}

void CHgeTableScene::LoadControls() {
  hge::CHgeResourceManager* manager = GetResourceManager();
  hge::CHgeGui* gui = GetGui();
  // Every slot is cleared first, so that without a manager or GUI the button helpers find null and
  // do nothing.
  std::fill(std::begin(m_pControls), std::end(m_pControls), nullptr);
  if (!manager || !gui) return;
  // Card controls: the back cards, the played cards and the hands of seats 0, 2, 1.
  m_pBackCard = new CHgeBackCardControl(1007, manager, "SmallCard0", false);
  m_pControls[kBackIndex] = m_pBackCard;
  const WORD order[3] = {0, 2, 1};
  const char* const played[3] = {"ImageCard00", "ImageCard01", "ImageCard02"};
  const char* const hands[3][2] = {{"ImageCard0", "SmallCard1"}, {"ImageCard1", "SmallCard2"}, {"ImageCard2", "BackCard"}};
  for (int k = 0; k < 3; ++k) {
    // Slots follow k but ids follow the seat. For k = 1 the seat is 2: its played cards use
    // "ImageCard01", id 1006 and slot 21, and its hand uses id 1003 and slot 24.
    const WORD seat = order[k];
    m_pPlayed[seat] = new CHgeCardControl(1004 + seat, manager, played[k], false);
    m_pControls[20 + k] = m_pPlayed[seat];
    m_pHands[seat] = new CHgeCardControl(1001 + seat, manager, hands[k][0], hands[k][1], 0, 0);
    m_pControls[23 + k] = m_pHands[seat];
  }
  for (int i = kBackIndex; i <= 25; ++i) {
    // The cast relies on slots 19 to 25 holding nothing but card controls. The common spacing set
    // here is replaced for the back cards further down.
    auto* cards = static_cast<CHgeCardControl*>(m_pControls[i]);
    cards->SetHorizontal(true);
    cards->SetSpacing(20, 19, 20);
    cards->AddToGui(gui, true);
  }
  // Played cards are shown face up at every seat.
  for (CHgeCardControl* played : m_pPlayed) played->SetShowFaces(true);
  m_pHands[1]->SetShowFaces(true);
  m_pHands[0]->SetShowFaces(false);
  m_pHands[2]->SetShowFaces(false);
  // The step of 96 equals the distance between the turning-card animations in RenderOverlay, so
  // change both together.
  m_pBackCard->SetSpacing(96, 0, 0);
  m_pBackCard->SetShowFaces(false);
  for (int b = 0; b < BUTTON_COUNT; ++b) {
    // The names are indexed by SceneButton, so kButtonNames must keep the enum's order. A missing
    // description leaves the slot null and loading goes on.
    hge::tagHgeButtonDesc* desc = manager->GetButton(kButtonNames[b]);
    if (!desc) continue;
    auto* button = new hge::CHgeGuiButton(*desc);
    m_pControls[b] = button;
    const bool visible = b == BTN_TRUSTEE_ON || b == BTN_SORT;
    button->AddToGui(gui, visible, b == BTN_TRUSTEE_ON);
  }
  m_pGameEnd = new CGameEndPanel(1011, manager);
  m_pControls[kGameEndIndex] = m_pGameEnd;
  m_pGameEnd->AddToGui(gui, false);
  m_pTips = new CUserTipsPanel(1012, manager);
  m_pControls[kTipsIndex] = m_pTips;
  m_pTips->AddToGui(gui, true);
}

void CHgeTableScene::LoadAnimations() {
  hge::CHgeResourceManager* manager = GetResourceManager();
  // A missing manager yields a null animation, which is attached like any other.
  auto get = [manager](const char* name) { return manager ? manager->GetAnimation(name) : nullptr; };
  const int once = hge::HGEANIM_FWD | hge::HGEANIM_NOLOOP, loop = hge::HGEANIM_FWD | hge::HGEANIM_LOOP;
  char name[16];
  for (int k = 0; k < 3; ++k) {
    // The number in the name is the seat for warnings, straights and pair straights, but the card
    // position for "revers": k = 1 there is the middle back card.
    std::snprintf(name, sizeof name, "revers%d", k);
    m_Revers[k].Attach(get(name), once);
    m_Revers[k].SetSpeed(24);
    std::snprintf(name, sizeof name, "warn%d", k);
    m_Warn[k].Attach(get(name), loop);
    std::snprintf(name, sizeof name, "ani_sz%d", k);
    m_Straight[k].Attach(get(name), once);
    std::snprintf(name, sizeof name, "ani_ld%d", k);
    m_PairStraight[k].Attach(get(name), once);
  }
  m_TurnClock.Attach(get("ani_time"), loop);
  m_DealAni.Attach(get("ani_fp"), once);
  m_DealAni.SetSpeed(8);
  m_Rocket.Attach(get("rocket"), once);
  m_Bomb.Attach(get("ani_bomb"), once);
  m_Plane.Attach(get("ani_fj"), loop);
  HGE* hge = hgeCreate(HGE_VERSION);
  // Without an engine the path is computed for 800 by 600, which gives 500, 200 and 100, 200 as
  // its two points. Layout sets it again for the real window.
  const float w = hge ? static_cast<float>(hge->System_GetStateInt(HGE_SCREENWIDTH)) : 800;
  const float h = hge ? static_cast<float>(hge->System_GetStateInt(HGE_SCREENHEIGHT)) : 600;
  if (hge) hge->Release();
  m_Plane.SetPath(w - 300, h / 2 - 100, 100, h / 2 - 100, 20, 0);
  for (CAnimationPlayer* player : {&m_Revers[0], &m_Revers[1], &m_Revers[2], &m_Warn[0], &m_Warn[1], &m_Warn[2],
                                   &m_Straight[0], &m_Straight[1], &m_Straight[2], &m_PairStraight[0],
                                   &m_PairStraight[1], &m_PairStraight[2], &m_TurnClock, &m_DealAni, &m_Rocket,
                                   &m_Bomb})
    player->Stop();
}

// ---- layout -------------------------------------------------------------------------------------

void CHgeTableScene::Relayout() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return;
  RECT rc{};
  const HWND window = hge->System_GetStateHwnd(HGE_HWND);
  hge->Release();
  if (window && ::GetClientRect(window, &rc)) Layout(static_cast<float>(rc.right), static_cast<float>(rc.bottom));
}

void CHgeTableScene::Layout(float width, float height) {
  m_fWidth = width;
  m_fHeight = height;
  const int W = static_cast<int>(width), H = static_cast<int>(height);
  // Y is the top of the side seats' frames, B the top of the own frame and R the left edge of the
  // right-hand frame. For 1024 by 768 they are 234, 582 and 860.
  const int Y = H / 2 - 150, B = H - 186, R = W - 164;
  // The playing order decides the sides: with m_cbDeasil set, seat 2 sits left and seat 0 right,
  // otherwise the reverse. Anchors, hands and played cards all use these two values, so they swap
  // together.
  const WORD left = m_cbDeasil ? 2 : 0, right = m_cbDeasil ? 0 : 2;
  auto set = [this, left, right](Anchor kind, POINT l, POINT r, POINT me) {
    m_Anchors[kind][left] = l;
    m_Anchors[kind][right] = r;
    m_Anchors[kind][1] = me;
  };
  set(ANCHOR_FRAME, {8, Y}, {R, Y}, {8, B});
  set(ANCHOR_NAME, {43, Y + 112}, {R + 35, Y + 112}, {43, B + 112});
  set(ANCHOR_SCORE, {43, Y + 132}, {R + 35, Y + 132}, {43, B + 132});
  set(ANCHOR_CLOCK, {193, Y + 98}, {R - 60, Y + 98}, {W / 2 - 20, B - 130});
  set(ANCHOR_FLAG, {33, Y}, {R + 25, Y}, {33, B});
  set(ANCHOR_BANKER, {38, Y + 20}, {R + 30, Y + 20}, {38, B + 20});
  set(ANCHOR_TIP, {143, Y + 115}, {R - 100, Y + 115}, {W / 2 - 65, B - 80});
  set(ANCHOR_TRUSTEE, {148, Y + 105}, {R - 5, Y + 105}, {148, B + 105});

  // Moves a button by its top left corner and keeps its size; a missing button is skipped and
  // counts as zero wide in bw.
  auto move = [this](SceneButton b, float x, float y) {
    if (hge::CHgeGuiControl* c = m_pControls[b]) {
      const float w = c->rect.x2 - c->rect.x1, h = c->rect.y2 - c->rect.y1;
      c->rect.Set(x, y, x + w, y + h);
    }
  };
  auto bw = [this](SceneButton b) { return m_pControls[b] ? m_pControls[b]->rect.x2 - m_pControls[b]->rect.x1 : 0.0f; };
  auto bh = [this](SceneButton b) { return m_pControls[b] ? m_pControls[b]->rect.y2 - m_pControls[b]->rect.y1 : 0.0f; };
  const float cx = width / 2, top = height - 230, bottom = height - 35;
  // Three equal buttons with a gap of 12 are centred on cx. At a width of 88 they start at cx -
  // 150, cx - 50 and cx + 50.
  move(BTN_OUT_CARD, cx - 1.5f * (bw(BTN_OUT_CARD) + 12), top);
  move(BTN_PASS, cx - (bw(BTN_PASS) + 12) / 2, top);
  move(BTN_PROMPT, cx + (bw(BTN_PROMPT) + 12) / 2, top);
  const SceneButton calls[4] = {BTN_CALL1, BTN_CALL2, BTN_CALL3, BTN_CALL_NONE};
  const SceneButton picks[4] = {BTN_STRAIGHTS, BTN_PAIRS, BTN_THREES, BTN_BOMBS};
  for (int row = 0; row < 2; ++row) {
    const SceneButton* four = row == 0 ? calls : picks;
    // The first button's width stands for the whole row, so the four should be equally wide. At 60
    // they start at cx - 138, cx - 66, cx + 6 and cx + 78, again 12 apart.
    const float y = row == 0 ? top : bottom, w = bw(four[0]);
    move(four[0], cx - 2 * w - 18, y);
    move(four[1], cx - w - 6, y);
    move(four[2], cx + 6, y);
    move(four[3], cx + w + 18, y);
  }
  // These pairs lie in the same row as the play and call buttons, so groups shown together would
  // overlap.
  move(BTN_DOUBLE, cx - bw(BTN_DOUBLE) - 12, top);
  move(BTN_NO_DOUBLE, cx + 12, top);
  move(BTN_GO_ON, cx - bw(BTN_GO_ON) - 12, top);
  move(BTN_QUIT, cx + 12, top);
  move(BTN_START, cx - bw(BTN_START) / 2, top);
  move(BTN_SORT, width - bw(BTN_SORT) - 12, bottom);
  move(BTN_TRUSTEE_ON, width - bw(BTN_TRUSTEE_ON) - 12, bottom - bh(BTN_TRUSTEE_ON) - 6);
  move(BTN_TRUSTEE_OFF, width - bw(BTN_TRUSTEE_OFF) - 12, bottom - bh(BTN_TRUSTEE_OFF) - 6);

  // One test covers all the card controls, because LoadControls creates them together.
  if (m_pHands[0]) {
    m_pHands[left]->SetPosition(86, height / 2 - 20, ALIGN_CENTER, ALIGN_CENTER);
    m_pHands[right]->SetPosition(width - 86, height / 2 - 20, ALIGN_CENTER, ALIGN_CENTER);
    m_pHands[1]->SetPosition(cx, height - 40, ALIGN_CENTER, ALIGN_FAR);
    m_pPlayed[left]->SetPosition(170, height / 2 - 30, ALIGN_NEAR, ALIGN_CENTER);
    m_pPlayed[right]->SetPosition(width - 170, height / 2 - 30, ALIGN_FAR, ALIGN_CENTER);
    m_pPlayed[1]->SetPosition(cx, height - 203, ALIGN_CENTER, ALIGN_FAR);
    m_pBackCard->SetPosition(cx - 145, 20, ALIGN_NEAR, ALIGN_NEAR);
  }
  if (m_pGameEnd) m_pGameEnd->SetPosition(cx - 190, height / 2 - 170);
  // The plane crosses the window as it is now.
  if (!m_Plane.IsPlaying()) m_Plane.SetPath(width - 300, height / 2 - 100, 100, height / 2 - 100, 20, 0);
  if (m_pTips) m_pTips->SetPosition(width, height - 180, 2);
}

// ---- frame --------------------------------------------------------------------------------------

void CHgeTableScene::StepReveal() {
  // Turns the three back cards over one after another while m_cbDoubleRound is set. Each step
  // waits for the previous animation to stop, uncovers that card and starts the next animation,
  // with 0 standing for cards still covered. Step 0 waits for m_Revers[0], which is not started
  // here; if it isn't playing, the first card appears at once.
  if (!m_cbDoubleRound || !m_pBackCard) return;
  const std::uint32_t step = m_pBackCard->GetRevealStep();
  const BYTE* b = m_cbBackCards;
  if (step == 0 && !m_Revers[0].IsPlaying()) {
    const BYTE cards[3] = {b[0], 0, 0};
    m_pBackCard->SetVisible(true);
    m_pBackCard->SetRevealStep(1);
    m_pBackCard->SetCards(cards, 3);
    m_Revers[1].Play();
  } else if (step == 1 && !m_Revers[1].IsPlaying()) {
    const BYTE cards[3] = {b[0], b[1], 0};
    m_pBackCard->SetRevealStep(2);
    m_pBackCard->SetCards(cards, 3);
    m_Revers[2].Play();
  } else if (step == 2 && !m_Revers[2].IsPlaying()) {
    m_pBackCard->SetRevealStep(CHgeBackCardControl::kRevealDone);
    m_pBackCard->SetCards(b, 3);
    // Clearing the flag ends the sequence, and WantsFrames no longer asks for frames on its
    // account.
    m_cbDoubleRound = 0;
  }
}

bool CHgeTableScene::OnFrame() {
  // The reveal is checked before the players advance, so an animation that ends in this frame
  // triggers its next step in the following one.
  StepReveal();
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return false;
  const float dt = hge->Timer_GetDelta();
  for (CAnimationPlayer* player : {&m_Revers[0], &m_Revers[1], &m_Revers[2], &m_Warn[0], &m_Warn[1], &m_Warn[2],
                                   &m_Straight[0], &m_Straight[1], &m_Straight[2], &m_PairStraight[0],
                                   &m_PairStraight[1], &m_PairStraight[2], &m_TurnClock, &m_DealAni, &m_Rocket,
                                   &m_Bomb})
    player->Update(dt);
  m_Plane.Update(dt);
  if (hge::CHgeGui* gui = GetGui())
    if (const int id = gui->Update(dt)) OnGuiCommand(id);
  if (hge->Input_IsMouseOver()) {
    float mx = 0, my = 0;
    hge->Input_GetMousePos(&mx, &my);
    // The right button anywhere on the table plays the selection; over the
    // hand the control posts it itself when the button comes up.
    if (hge->Input_KeyDown(HGEK_RBUTTON) && m_pHands[1] && !m_pHands[1]->rect.TestPoint(mx, my))
      m_pHands[1]->PostCardOut();
    if (m_pTips) m_pTips->MouseMove(mx, my);
  }
  hge->Release();
  return false;
}

// Frames keep coming while something plays once to its end. The looping
// turn clock and warnings run as long as a countdown or a short hand lasts:
// they step on the frames the countdown's ticks bring, so a waiting table
// draws about once a second.
bool CHgeTableScene::WantsFrames() {
  // The reveal flag counts on its own because StepReveal needs a further frame after an animation
  // has stopped to move on.
  if (m_cbDoubleRound || m_Plane.IsPlaying() || (m_pTips && m_pTips->IsMoving())) return true;
  for (const CAnimationPlayer* player : {&m_Revers[0], &m_Revers[1], &m_Revers[2], &m_Straight[0], &m_Straight[1],
                                         &m_Straight[2], &m_PairStraight[0], &m_PairStraight[1], &m_PairStraight[2],
                                         &m_DealAni, &m_Rocket, &m_Bomb})
    if (player->IsPlaying()) return true;
  return false;
}

// ---- render -------------------------------------------------------------------------------------

void CHgeTableScene::DrawText(hge::CHgeGlyphFont* font, const std::string& gbk, float x, float y, DWORD colour,
                              float width) {
  hge::DrawGlyphText(font, gbk.c_str(), x, y, colour, width);
}

void CHgeTableScene::DrawDigits(int value, float x, float y) {
  hge::CHgeSprite* digits = m_pSprites[SPR_NUM2];
  if (!digits || m_fNumW <= 0) return;
  char text[12];
  // The value must not be negative, since each character is taken as a digit and a minus sign
  // would pick an area outside the strip.
  std::snprintf(text, sizeof text, "%d", value);
  for (const char* c = text; *c; ++c, x += m_fNumW) {
    // Picks one digit out of the strip. With a digit width of 20, the value 25 reads at offsets 40
    // and 100, and the 5 is drawn 20 to the right of the 2.
    digits->SetTextureRect(m_fNumX + static_cast<float>(*c - '0') * m_fNumW, m_fNumY, m_fNumW, m_fNumH);
    digits->Render(x, y);
  }
}

bool CHgeTableScene::OnRender() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return false;
  hge->Gfx_BeginScene();
  hge->Gfx_Clear(0xFF000000);
  RenderBackground();
  RenderSeats();
  // The game-end panel is drawn last, over the overlay.
  const bool endShown = m_pGameEnd && m_pGameEnd->bVisible;
  // The panel is also a GUI control, so it is hidden during the general pass to keep it from being
  // drawn beneath names and overlay. Its real visibility is put back right after.
  if (m_pGameEnd) m_pGameEnd->bVisible = false;
  if (hge::CHgeGui* gui = GetGui()) gui->Render();
  if (m_pGameEnd) m_pGameEnd->bVisible = endShown;
  RenderNames();
  RenderOverlay();
  if (m_pGameEnd) m_pGameEnd->Render();
  hge->Gfx_EndScene();
  hge->Release();
  return false;
}

void CHgeTableScene::RenderBackground() {
  const float W = m_fWidth, H = m_fHeight;
  // The stretched picture fills the window first, then the main one is centred over it.
  // RenderStretch takes two corners, which is why the right edge runs from W - 3 to W.
  if (m_pSprites[SPR_BBG]) m_pSprites[SPR_BBG]->RenderStretch(0, 0, W, H);
  if (hge::CHgeSprite* bg = m_pSprites[SPR_BG]) bg->Render((W - bg->GetWidth()) / 2, 0);
  if (m_pSprites[SPR_EDGE1]) m_pSprites[SPR_EDGE1]->RenderStretch(0, 0, W, 3);
  if (m_pSprites[SPR_EDGE2]) m_pSprites[SPR_EDGE2]->RenderStretch(0, 0, 3, H);
  if (m_pSprites[SPR_EDGE3]) m_pSprites[SPR_EDGE3]->RenderStretch(W - 3, 0, W, H);
}

void CHgeTableScene::RenderSeats() {
  const float H = m_fHeight, W = m_fWidth;
  // Task lines stack upwards from the bottom left: at a height of 600 the first is at 575, the
  // second at 550.
  float y = H - 25;
  for (const std::string& line : m_TaskLines) {
    DrawText(m_pCommonFont, line, 6, y, kWhite, 162);
    y -= 25;
  }
  CGameClientDlg* dlg = GetGameClientDlg();
  for (WORD seat = 0; seat < 3; ++seat) {
    const POINT frame = GetAnchor(ANCHOR_FRAME, seat), name = GetAnchor(ANCHOR_NAME, seat);
    if (m_pSprites[SPR_FRAME]) m_pSprites[SPR_FRAME]->Render(static_cast<float>(frame.x), static_cast<float>(frame.y));
    const tagUserData* user = dlg ? dlg->GetUserDataByView(seat) : nullptr;
    if (!user) {
      // Drawing also changes state here: an empty seat loses its trustee mark, so the mark isn't
      // drawn below or passed on to the next player to sit there.
      m_cbTrustee[seat] = 0;
      continue;
    }
    // Only the side seats get a card count.
    if (seat != 1 && m_pHands[seat] && m_pHands[seat]->GetCardCount() > 0)
      m_pHands[seat]->DrawCardCount(static_cast<float>(name.x + 45), static_cast<float>(name.y + 81));
    const POINT flag = GetAnchor(ANCHOR_FLAG, seat);
    if (user->cbUserStatus == 3 && m_pSprites[SPR_READY])
      m_pSprites[SPR_READY]->Render(static_cast<float>(flag.x), static_cast<float>(flag.y));
  }
  if (m_wBanker < 3) {
    for (WORD seat = 0; seat < 3; ++seat) {
      const POINT mark = GetAnchor(ANCHOR_BANKER, seat);
      // Marks appear once there is a banker. The other two seats get the left or right variant by
      // the half of the window their frame lies in, so the choice follows the playing order.
      hge::CHgeSprite* sprite = seat == m_wBanker ? m_pSprites[SPR_LORD]
                                : GetAnchor(ANCHOR_FRAME, seat).x < W / 2 ? m_pSprites[SPR_FARM_L]
                                                                           : m_pSprites[SPR_FARM_R];
      if (sprite) sprite->Render(static_cast<float>(mark.x), static_cast<float>(mark.y));
    }
  }
  for (WORD seat = 0; seat < 3; ++seat) {
    int frame = -1;
    // One tip per seat, with a pass ranking above a call and a call above an answer on doubling.
    // Scores 1 to 3 use frames 0 to 2, 255 uses frame 3, a pass 4, and doubling or declining it 5
    // or 6.
    if (m_cbPass[seat]) frame = 4;
    else if (m_cbCallScore[seat] >= 1 && m_cbCallScore[seat] <= 3) frame = m_cbCallScore[seat] - 1;
    else if (m_cbCallScore[seat] == 255) frame = 3;
    else if (m_cbDoubleAnswered[seat]) frame = m_cbDouble[seat] ? 5 : 6;
    const POINT tip = GetAnchor(ANCHOR_TIP, seat);
    if (frame >= 0 && m_pSprites[SPR_TIPS]) {
      hge::CHgeSprite* s = m_pSprites[SPR_TIPS];
      const float cw = s->GetWidth(), ch = s->GetHeight();
      // The rectangle keeps the sprite's own width, so GetWidth still means one frame next time. A
      // call of 2 selects frame 1, one width to the right of the saved origin.
      s->SetTextureRect(m_fTipsX + cw * static_cast<float>(frame), m_fTipsY, cw, ch);
      s->Render(static_cast<float>(tip.x), static_cast<float>(tip.y));
    }
    const POINT flag = GetAnchor(ANCHOR_FLAG, seat);
    if (m_cbDouble[seat] && m_pSprites[SPR_DOUBLE])
      m_pSprites[SPR_DOUBLE]->Render(static_cast<float>(flag.x - 20), static_cast<float>(flag.y - 20));
  }
  char text[64];
  // Before there is a banker only a positive base score is shown. Afterwards stake and multiplier
  // stand side by side, not multiplied: base 100, score 3 and multiplier 4 show 300 and 4.
  if (m_wBanker >= 3) {
    if (m_lBaseScore > 0) {
      std::snprintf(text, sizeof text, "%s[%" PRId64 "]", Gbk("单倍底分").c_str(), m_lBaseScore);
      DrawText(m_pCommonFont, text, W / 2 - 100, 150, kWhite, 200);
    }
  } else {
    std::snprintf(text, sizeof text, "%s[%" PRId64 "]  %s[%d]", Gbk("底分").c_str(),
                  GetBankerStake(), Gbk("倍数").c_str(), m_wTimes);
    DrawText(m_pCommonFont, text, W / 2 - 100, 150, kWhite, 200);
  }
  if (m_cbNoBiggerTip && m_pSprites[SPR_NOBIG]) m_pSprites[SPR_NOBIG]->Render(W / 2 - 115, H / 2 + 100);
  // A separate pass puts the trustee marks over the tips and flags of all seats.
  for (WORD seat = 0; seat < 3; ++seat) {
    if (!m_cbTrustee[seat] || !m_pSprites[SPR_TRUSTEE]) continue;
    const POINT at = GetAnchor(ANCHOR_TRUSTEE, seat);
    m_pSprites[SPR_TRUSTEE]->Render(static_cast<float>(at.x), static_cast<float>(at.y - 60));
  }
}

// Names and scores over the seats' cards: a side seat's hand lies across its
// name.
void CHgeTableScene::RenderNames() {
  CGameClientDlg* dlg = GetGameClientDlg();
  for (WORD seat = 0; seat < 3; ++seat) {
    const tagUserData* user = dlg ? dlg->GetUserDataByView(seat) : nullptr;
    if (!user) continue;
    const POINT name = GetAnchor(ANCHOR_NAME, seat), at = GetAnchor(ANCHOR_SCORE, seat);
    // The array size is passed along with the name, and the text is limited to a width of 86
    // inside the seat's frame.
    DrawText(m_pNameFont, DisplayName(user->szName, sizeof user->szName), static_cast<float>(name.x),
             static_cast<float>(name.y), kNameColour, 86);
    char score[32];
    // The cast makes the argument match PRId64 whatever integer type lScore has.
    std::snprintf(score, sizeof score, "%" PRId64, static_cast<std::int64_t>(user->lScore));
    DrawText(m_pCommonFont, score, static_cast<float>(at.x), static_cast<float>(at.y), kWhite, 86);
  }
}

void CHgeTableScene::RenderOverlay() {
  const float W = m_fWidth, H = m_fHeight;
  m_DealAni.Render(W / 2 - 100, H / 2 - 82);
  m_Bomb.Render(W / 2 - 105, H / 2 - 180);
  m_Rocket.Render(W / 2 - 100, 0);
  m_Plane.Render();
  for (WORD seat = 0; seat < 3; ++seat) {
    if (!m_pHands[seat]) continue;
    // The effects take their place from the hand's rectangle, so they follow it when the hand is
    // moved.
    const hge::CHgeRect& r = m_pHands[seat]->rect;
    const float x = seat == 2 && !m_cbDeasil ? r.x2 - 35 - 120 : r.x1 + 35;
    m_Warn[seat].Render(x, r.y1 + 25);
    m_Straight[seat].Render(x, r.y1 + 25);
    m_PairStraight[seat].Render(x, r.y1 + 25);
  }
  // The three turning cards share the back cards' row and step but start 10 further left: at a
  // width of 1024 they are at 357, 453 and 549.
  for (int k = 0; k < 3; ++k) m_Revers[k].Render(W / 2 - 155 + 96 * static_cast<float>(k), 20);
  if (CGameClientDlg* dlg = GetGameClientDlg()) {
    for (WORD seat = 0; seat < 3; ++seat) {
      const WORD left = dlg->GetUserTimer(seat);
      // A remaining time of 0 means no countdown for this seat. All seats draw the same
      // m_TurnClock player, so clocks shown together are in step.
      if (left == 0) continue;
      const POINT clock = GetAnchor(ANCHOR_CLOCK, seat);
      m_TurnClock.Render(static_cast<float>(clock.x) - 44, static_cast<float>(clock.y));
      DrawDigits(left, static_cast<float>(clock.x), static_cast<float>(clock.y) + 8);
    }
  }
}

}  // namespace ardlow
