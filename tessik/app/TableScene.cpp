// The table scene: resources by slot, the layout's point table, the frame's
// input, drawing and sounds.

#include "tessik/app/TableScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "hge/layer/HgeGlyphFont.h"
#include "hge/layer/HgeResourceManager.h"
#include "hge/layer/HgeText.h"
#include "platform/hgecore/drawing.h"
#include "tessik/app/GameClientDlg.h"
#include "win/textcodec.h"

namespace tessik {

namespace {

// Sprite slots.
enum Sprite {
  // Slots 6 and 7 have no sprite: the enum jumps from 5 to 8, and kSpriteNames holds nullptr in
  // both places.
  SPR_BACKGROUND1, SPR_BACKGROUND2, SPR_BACKGROUND3, SPR_BACKGROUND4, SPR_BGFILL, SPR_READY,
  SPR_EOUTBG = 8, SPR_SOUTBG, SPR_OUTCARD_TIP, SPR_WAIT_TIP, SPR_CARD_SEAT0, SPR_CARD_SEAT2, SPR_CARD_SEAT1,
  SPR_USERFACE, SPR_INFOBOX, SPR_HUANGZHUANG, SPR_CONTROLBG, SPR_BANKER, SPR_LEFTCOUNT, SPR_LEFTSHU,
  SPR_LEFTSHU_UNITS, SPR_CLOCKBG, SPR_CLOCKSHU, SPR_HUSHU, SPR_BASEFEN_BG, SPR_BASEFEN, SPR_QUAN_BG,
  SPR_QUANSHU, SPR_JIABAKUAI, SPR_UPDOWN_TIP, SPR_DOWNUP_TIP,
};

// Indexed by the Sprite enum, so the order of the two must stay the same. Seats 0 and 2 share one
// card strip, and the two LEFTSHU slots name one digit strip, for the tens and the units of the
// stock count.
const char* const kSpriteNames[CTableScene::SPRITE_COUNT] = {
    "sprbackground1", "sprbackground2", "sprbackground3", "sprbackground4", "sprbgfill", "sprReady", nullptr,
    nullptr, "sprEOutBG", "sprSOutBG", "sproutcardtip", "sprwaittip", "sprcardbottom", "sprcardbottom",
    "sprcardleft", "spruserface", "sprUserInfoBox", "sprhuangzhuang", "sprcontrolbg", "sprbankerflag",
    "sprLeftCount", "sprLeftCardShu", "sprLeftCardShu", "sprclockbg", "sprclockshu", "sprHuShu", "sprBaseFenBG",
    "sprBaseFen", "sprQuanBG", "sprQuanShu", "sprJiabaKuai", "sprUpDownTip", "sprDownUpTip"};

// Sprites cut from a strip, whose texture origin is kept.
const int kStripSprites[] = {SPR_CARD_SEAT0, SPR_CARD_SEAT2, SPR_CARD_SEAT1, SPR_USERFACE, SPR_LEFTSHU,
                             SPR_LEFTSHU_UNITS, SPR_CLOCKSHU, SPR_HUSHU, SPR_BASEFEN, SPR_QUANSHU};

const char* const kButtonNames[CTableScene::BUTTON_COUNT] = {"btnstart", "btnstarttrustee", "btnstoptrustee",
                                                             "btnjiabakuai", "btnquit"};

// Action animations: slot, name, flag and x offset from the seat's anchor, in
// the order a seat's flags pick one.
struct ActionAnimation {
  // Index into m_Animations. It does not follow the table's order, which is the order of
  // preference.
  int slot;
  const char* name;
  WORD flag;
  int dx;
};
// Order matters when a seat has several flags: with ACTION_CHI and ACTION_HU both set and nothing
// earlier in the table, "anichi" is shown, because its row comes first.
const ActionAnimation kActions[] = {
    {2, "anikai", ACTION_KAI, -40},           {4, "anipeng", ACTION_DUI, -40},
    {3, "anichi", ACTION_CHI, -40},           {5, "anibai", ACTION_BAI, -40},
    {6, "anihu", ACTION_HU, -75},             {7, "anieight", ACTION_BLOCKS_8, -81},
    {8, "anitwelve", ACTION_BLOCKS_12, -117}, {9, "anisixteen", ACTION_BLOCKS_16, -117},
    {10, "anitwenty", ACTION_BLOCKS_20, -117}, {11, "ani24kuai", ACTION_BLOCKS_24, -155},
};

// The animation a seat's actions show: the first of them in kActions.
const ActionAnimation* ShownAction(WORD flags) {
  // Gives nullptr when no row matches, as for flags of 0, and the callers then leave the seat out.
  for (const ActionAnimation& action : kActions)
    if (flags & action.flag) return &action;
  return nullptr;
}

// Sound slots 41-50 (female) and 51-60 (male), by action.
const WORD kVoiceActions[10] = {ACTION_CHI,       ACTION_BAI,       ACTION_DUI,       ACTION_HU,        ACTION_KAI,
                                ACTION_BLOCKS_8,  ACTION_BLOCKS_12, ACTION_BLOCKS_16, ACTION_BLOCKS_20, ACTION_BLOCKS_24};
// Runs parallel to kVoiceActions: entry i names the sound of action i, so "hu" at index 3 becomes
// snd_G_hu in slot 44 and snd_B_hu in slot 54.
const char* const kActionVoiceWords[10] = {"chi", "bai", "dui", "hu", "kai", "8kuai", "12kuai", "16kuai", "20kuai", "24kuai"};
const char* const kEffectNames[7] = {"Start", "End", "Win", "Lost", "Sendcard", "Warn", "BG"};

constexpr DWORD TEXT_COLOUR = 0xFFFFE060;

}  // namespace

// The vectors get their full size here, so slots can be indexed before the resources are loaded.
// The points stay at zero until Layout fills them.
CTableScene::CTableScene()
    : m_Sprites(SPRITE_COUNT),
      m_Points(POINT_COUNT, POINT{0, 0}),
      m_Buttons(BUTTON_COUNT),
      m_Animations(ANIMATION_COUNT),
      m_Fonts(FONT_COUNT),
      m_Sounds(SOUND_COUNT) {
  Reset();
}

CTableScene::~CTableScene() {
  // The scene owns this sprite, which RenderBackground makes with new.
  delete m_pFill;
  m_pFill = nullptr;
}

// ---- setters --------------------------------------------------------------------------------

void CTableScene::SetUserAction(WORD viewChair, WORD flags) {
  // Clearing all three seats first means that at most one seat shows an action at a time. A view
  // chair outside 0 to 2, such as the 0xFFFF that Reset passes, only clears.
  m_wUserAction[0] = m_wUserAction[1] = m_wUserAction[2] = 0;
  if (viewChair < 3) m_wUserAction[viewChair] = flags;
}

// 0xFFFF sets all three seats at once; other values above 2 are ignored. Points of 0xFF make
// RenderSeats leave the number out, while 0 is drawn as a digit.
void CTableScene::SetHuPoints(WORD viewChair, BYTE points) {
  if (viewChair < 3) m_cbHuPoints[viewChair] = points;
  else if (viewChair == 0xFFFF) m_cbHuPoints[0] = m_cbHuPoints[1] = m_cbHuPoints[2] = points;
}

// Takes the real chair, not the view seat as the setters above do. RenderSeats reads this array by
// chair too and converts to the view seat only for the position.
void CTableScene::SetJiaBaKuai(WORD chair, BYTE added) {
  if (chair < 3) m_cbJiaBaKuai[chair] = added;
}

// Puts the scene's per-game state back to its "nothing to show" values: 0xFFFF matches no view
// seat, and a stock count of 0xFF hides the pile and its number. The hand, the side hands and the
// round count are not touched here.
void CTableScene::Reset() {
  m_wBankerView = 0xFFFF;
  m_wCurrentView = 0xFFFF;
  m_cbStockCount = 0xFF;
  m_lBaseScore = 0;
  m_cbCurrentCard = 0;
  SetUserAction(0xFFFF, 0);
  m_wDragSource = NO_POSITION;
  m_cbMoving = m_cbDragStarted = 0;
  m_cbOutCardPrompt = m_cbWaitPrompt = m_cbDrawGame = m_cbUpDownTip = m_cbDownUpTip = 0;
  SetHuPoints(0xFFFF, 0);
  for (int v = 0; v < 3; ++v) {
    m_OutCards[v].SetCards(nullptr, 0);
    m_cbJiaBaKuai[v] = 0;
    for (int k = 0; k < WEAVES_PER_SEAT; ++k) m_Weaves[v * WEAVES_PER_SEAT + k].SetWeave(tagCardWeave{});
  }
}

// ---- resources ------------------------------------------------------------------------------

bool CTableScene::LoadAllResources() {
  // The loaders below read these two pointers, so they are fetched first. A missing resource
  // manager is tolerated: the slots filled by name through it stay empty.
  m_pGui = g_HgeEngine.GetGui();
  m_pResourceManager = g_HgeEngine.GetResourceManager();
  // Earlier positions are dropped, so Layout has to run after loading. It also reads sprite sizes,
  // which are known only from here on.
  m_Points.assign(POINT_COUNT, POINT{0, 0});
  m_StillLayer.Forget();
  LoadSprites();
  LoadButtons();
  LoadAnimations();
  LoadFonts();
  LoadSounds();
  // The card controls get plain handles taken from the slots, so this has to follow LoadSprites
  // and be repeated whenever the slots are filled again.
  hge::CHgeSprite* bottom = m_Sprites[SPR_CARD_SEAT0].GetHandle();
  hge::CHgeSprite* left = m_Sprites[SPR_CARD_SEAT1].GetHandle();
  m_HandCard.SetCardSprite(0, bottom);
  m_HandCard.SetCardSprite(1, bottom);
  m_SideHand[0].SetCardSprite(left);
  m_SideHand[1].SetCardSprite(left);
  for (COutCardQueue& row : m_OutCards) row.SetCardSprite(bottom);
  // Weaves lie in one flat array, WEAVES_PER_SEAT for each view seat. Seat 1 uses the same strip
  // as the player's hand; the side seats use the "left" strip with the second argument true.
  for (int v = 0; v < 3; ++v)
    for (int k = 0; k < WEAVES_PER_SEAT; ++k) m_Weaves[v * WEAVES_PER_SEAT + k].SetCardSprite(v == 1 ? bottom : left, v != 1);
  m_StockPile.SetCardSprite(bottom);
  return true;
}

void CTableScene::LoadSprites() {
  m_Sprites.assign(SPRITE_COUNT, hge::CHgeSpriteObject());
  for (int i = 0; i < SPRITE_COUNT; ++i)
    if (kSpriteNames[i] && m_pResourceManager) m_Sprites[i].Attach(m_pResourceManager->GetSprite(kSpriteNames[i]));
  // The origins must be read before anything is drawn: DrawStripDigit and the card and face
  // drawing move the texture rectangle, and a later reading would give the last cell drawn instead
  // of the strip's start.
  for (int i : kStripSprites) {
    float w = 0, h = 0;
    m_Sprites[i].GetTextureRect(&m_OriginX[i], &m_OriginY[i], &w, &h);
  }
  for (CChoicePanel& panel : m_ChoicePanel) panel.LoadSprites(m_pResourceManager, m_pGui);
  m_ScoreView.LoadSprites(m_pResourceManager, m_pGui);
}

void CTableScene::LoadButtons() {
  m_Buttons.assign(BUTTON_COUNT, hge::CHgeButtonObject());
  // Button i takes name i, so kButtonNames, the BTN_ indices and buttonPoints in Layout must keep
  // one order.
  for (int i = 0; i < BUTTON_COUNT; ++i) hge::CreateGuiButton(m_Buttons[i], m_pGui, m_pResourceManager, kButtonNames[i]);
  m_OperatePanel.CreateButtons(m_pGui, m_pResourceManager);
  m_OperatePanel.Show(0);
}

void CTableScene::LoadAnimations() {
  m_Animations.assign(ANIMATION_COUNT, hge::CHgeAnimationObject());
  // Animations are started once here and keep running. OnFrame steps them whether or not a seat
  // shows them, so an action may appear in mid-cycle.
  for (const ActionAnimation& a : kActions) {
    m_Animations[a.slot].Attach(m_pResourceManager ? m_pResourceManager->GetAnimation(a.name) : nullptr);
    m_Animations[a.slot].Play();
  }
}

void CTableScene::LoadFonts() {
  m_Fonts.assign(FONT_COUNT, hge::CHgeFontObject());
  m_Fonts[1].Attach(m_pResourceManager ? m_pResourceManager->GetFont("fnt20") : nullptr);
}

// Slots 1-10 and 11-20 hold the gender 1 voices for small and big cards, 21-30 and 31-40 those of
// the other gender, 41-60 the action voices and 61-67 the effects. PlayCardVoice, PlayActionVoice
// and PlayGameSound compute slots from this plan, so they must change together with it.
void CTableScene::LoadSounds() {
  m_Sounds.assign(SOUND_COUNT, hge::CHgeSoundObject());
  auto attach = [this](int slot, const std::string& name) {
    if (m_pResourceManager) m_Sounds[slot].Attach(m_pResourceManager->GetEffect(name.c_str(), 0));
  };
  for (int v = 1; v <= 10; ++v) {
    attach(v, "snd_B_X_" + std::to_string(v));
    attach(10 + v, "snd_B_D_" + std::to_string(v));
    attach(20 + v, "snd_G_X_" + std::to_string(v));
    attach(30 + v, "snd_G_D_" + std::to_string(v));
  }
  for (int i = 0; i < 10; ++i) {
    attach(41 + i, std::string("snd_G_") + kActionVoiceWords[i]);
    attach(51 + i, std::string("snd_B_") + kActionVoiceWords[i]);
  }
  for (int i = 0; i < 7; ++i) attach(61 + i, std::string("snd_") + kEffectNames[i]);
  // PlaySlot stays silent while this is 0.
  m_cbSoundOn = 1;
}

// ---- layout ---------------------------------------------------------------------------------

void CTableScene::Layout(float width, float height) {
  if (m_Points.size() != POINT_COUNT) m_Points.assign(POINT_COUNT, POINT{0, 0});
  // A 1000 x 900 view gives S = min(900, 625) = 625, and the left seats' x is 500 - 0.6844 * 625 =
  // 72. Scaled by the height it would be 500 - 616 = -116, off the view.
  const double W = width, H = height, cx = W / 2, cy = H / 2;
  // Across, the table scales with the height as long as the view is at least
  // 1.6 times as wide as high; a narrower view takes the scale from its width,
  // so that the side seats stay inside it.
  const double S = std::min(H, W / 1.6);
  const int halfW = static_cast<int>(width) / 2, halfH = static_cast<int>(height) / 2;
  // The cast cuts off the fraction toward zero, so computed positions are whole pixels.
  auto at = [](double v) { return static_cast<LONG>(v); };
  // Sizes count as 0 while there are no sprite slots, so a layout without them still gives usable
  // points.
  auto spriteW = [this](int slot) { return static_cast<double>(m_Sprites.empty() ? 0 : m_Sprites[slot].GetWidth()); };
  auto spriteH = [this](int slot) { return static_cast<double>(m_Sprites.empty() ? 0 : m_Sprites[slot].GetHeight()); };
  std::vector<POINT>& P = m_Points;
  // The four background quarters meet at the view's centre: the left ones are moved left by the
  // first quarter's width, the upper ones up by their own height.
  P[0] = {at(cx - spriteW(SPR_BACKGROUND1)), at(cy - spriteH(SPR_BACKGROUND1))};
  P[1] = {halfW, at(cy - spriteH(SPR_BACKGROUND2))};
  P[2] = {at(cx - spriteW(SPR_BACKGROUND1)), halfH};
  P[3] = {halfW, halfH};
  P[4] = {0, 0};
  // The view's far corner. RenderBackground takes it as the size to fill and remakes its texture
  // when it changes.
  P[5] = {at(W), at(H)};
  // The seat anchors first: most points hang from them.
  P[44] = {at(0.5386 * S + cx), at(cy - 0.4651 * H)};
  P[45] = {at(cx - 0.6844 * S), at(cy - 0.4651 * H)};
  P[46] = {at(cx - 0.6844 * S), at(0.2591 * H + cy)};
  P[50] = {at(cx - 0.0422 * S), at(0.0964 * H + cy)};
  P[7] = {at(cx - 0.1506 * S), at(cy - 0.4651 * H)};
  // The stock count's plate, then its tens digit, then its units digit one 23-px cell to the
  // right.
  P[8] = {P[7].x, P[7].y + 48};
  P[9] = {P[7].x + 23, P[7].y + 48};
  P[10] = {P[50].x + 120, P[50].y + 15};
  P[11] = {halfW, P[46].y - 70};
  P[12] = {P[44].x - 10, at(spriteH(SPR_INFOBOX) + P[44].y + 5)};
  P[13] = {P[45].x, at(spriteH(SPR_INFOBOX) + P[45].y + 110)};
  P[14] = {at(0.4181 * S + cx), at(cy - 0.3422 * H)};
  P[15] = {at(cx - 0.0783 * S), at(cy - 0.0157 * H)};
  P[16] = {at(cx - 0.4807 * S), at(cy - 0.3422 * H)};
  P[17] = {at(0.2627 * S + cx), at(cy - 0.4651 * H)};
  P[18] = {at(0.6759 * S + cx), at(0.3916 * H + cy)};
  P[19] = {at(cx - 0.3084 * S), at(cy - 0.4651 * H)};
  P[20] = {at(cx - 0.1325 * S), at(0.0362 * H + cy)};
  P[21] = {at(cx - 0.0916 * S), at(0.0362 * H + cy)};
  P[22] = {at(cx - 0.241 * S), at(cy - 0.1687 * H)};
  P[23] = {at(0.2892 * S + cx), at(cy - 0.1446 * H)};
  P[24] = {halfW, at(cy + 0.1205 * H)};
  P[25] = {at(cx - 0.3615 * S), at(cy - 0.1446 * H)};
  // View seat 0 sits on the right, 1 at the lower left and 2 at the upper left, so the anchors run
  // 44, 46, 45. The point tables in RenderSeats and RenderSeatTexts follow the same seat order.
  const int anchors[3] = {44, 46, 45};  // view seats 0, 1, 2
  for (int v = 0; v < 3; ++v) {
    const POINT a = P[anchors[v]];
    // For each view seat: the face at 26 + v, the name at 29 + v and the points at 55 + v.
    P[26 + v] = {a.x + 30, a.y + 8};
    P[29 + v] = {a.x, a.y + 80};
    P[55 + v] = {a.x + 60, a.y + 110};
  }
  P[32] = {at(cx - 197), at(cy - 0.4651 * H)};
  P[33] = {at(cx - 0.0603 * S), at(cy - 0.4096 * H)};
  P[36] = {at(cx - 0.6843 * S), at(cy + 0.1988 * H)};
  // The buttons for starting and stopping the trustee share one place; StartTrustee and
  // StopTrustee show one and hide the other.
  P[35] = P[36];
  P[37] = {at(0.5386 * S + cx), at(halfH + 0.1988 * H)};
  P[38] = {P[44].x - 120, P[44].y + 70};
  P[39] = {P[45].x + 130, P[45].y + 70};
  P[40] = {P[46].x + 130, P[46].y + 70};
  P[41] = {P[44].x, P[44].y};
  P[42] = {P[45].x + 80, P[45].y};
  P[43] = {P[46].x + 80, P[46].y};
  P[47] = {at(cx + 0.1205 * S), at(0.0964 * H + cy)};
  P[48] = {P[44].x - 70, P[44].y + 60};
  P[49] = {P[48].x + 16, P[48].y + 22};
  P[51] = {P[50].x + 16, P[50].y + 22};
  P[52] = {P[45].x + 120, P[45].y + 60};
  P[53] = {P[52].x + 16, P[52].y + 22};
  P[54] = {at(cx - 0.0603 * S), at(cy - 0.45783 * H)};
  P[58] = {at(cx - 0.0723 * S), at(cy - 0.494 * H)};
  P[59] = {P[58].x + 80, P[58].y};
  P[60] = {at(cx - 0.0422 * S), at(cy - 0.2265 * H)};
  P[61] = {P[60].x + 60, P[60].y};
  P[62] = {P[44].x, P[44].y + 55};
  P[63] = {P[46].x + 60, P[46].y + 55};
  P[64] = {P[45].x + 60, P[45].y + 55};
  P[65] = {P[50].x - 170, P[50].y + 15};
  P[66] = {P[50].x + 80, P[50].y - 30};

  // From here on the finished points are handed to the controls, which hold positions of their
  // own. A point changed later has no effect on them until it is passed on again.
  auto f = [](LONG v) { return static_cast<float>(v); };
  m_StockPile.SetPosition(f(P[54].x), f(P[54].y));
  m_HandCard.SetBenchmarkPos(f(P[11].x), f(P[11].y), 1, 0);
  m_SideHand[0].SetMode(CSideHandControl::RIGHT_SEAT);
  m_SideHand[0].SetPosition(f(P[12].x), f(P[12].y));
  m_SideHand[1].SetMode(CSideHandControl::LEFT_SEAT);
  m_SideHand[1].SetPosition(f(P[13].x), f(P[13].y));
  m_OutCards[0].SetGroup(0, 0);
  m_OutCards[0].SetPosition(f(P[17].x), f(P[17].y));
  m_OutCards[1].SetGroup(1, 2);
  m_OutCards[1].SetPosition(f(P[18].x), f(P[18].y));
  m_OutCards[2].SetGroup(2, 0);
  m_OutCards[2].SetPosition(f(P[19].x), f(P[19].y));
  m_OperatePanel.Layout(width, height);
  m_ChoicePanel[0].SetPosition(f(P[22].x), f(P[22].y));
  m_ScoreView.SetPosition(P[32].x, P[32].y);
  for (int v = 0; v < 3; ++v)
    for (int k = 0; k < WEAVES_PER_SEAT; ++k) m_Weaves[v * WEAVES_PER_SEAT + k].SetGroup(v);
  // Needs points 12, 13 and 44 to 46 from above. Each layout puts the weaves at their normal
  // height, so a caller that had lowered them must call LowerSideWeaves again.
  RestoreSideWeaves();
  // Points for start, start trustee, stop trustee, the eight-block button and quit, in button
  // order.
  const int buttonPoints[BUTTON_COUNT] = {10, 35, 36, 37, 65};
  if (m_Buttons.size() == BUTTON_COUNT)
    for (int i = 0; i < BUTTON_COUNT; ++i) m_Buttons[i].Move(f(P[buttonPoints[i]].x), f(P[buttonPoints[i]].y));
}

// Seats 0 and 2 stack their weaves downward and seat 1 sets them in a row to the right, 40 px
// apart in each case. The steps move only the side seats: with seat0Step 105, weave 2 of seat 0
// lies at P[12].y + 105 + 80.
void CTableScene::PlaceWeaves(int seat0Step, int seat2Step) {
  if (m_Points.size() != POINT_COUNT) return;
  const std::vector<POINT>& P = m_Points;
  const double boxW = m_Sprites.empty() ? 0 : m_Sprites[SPR_INFOBOX].GetWidth();
  for (int k = 0; k < WEAVES_PER_SEAT; ++k) {
    m_Weaves[k].SetPosition(static_cast<float>(P[44].x - 115), static_cast<float>(P[12].y + seat0Step + 40 * k));
    m_Weaves[WEAVES_PER_SEAT + k].SetPosition(static_cast<float>(static_cast<int>(boxW + 40 * k + P[46].x + 5)),
                                              static_cast<float>(P[46].y - 70));
    m_Weaves[2 * WEAVES_PER_SEAT + k].SetPosition(static_cast<float>(P[45].x - 35),
                                                  static_cast<float>(P[13].y + seat2Step + 40 * k));
  }
}

// Both steps are 40 more than in RestoreSideWeaves, which moves the side seats' weaves down by
// exactly one place.
void CTableScene::LowerSideWeaves() { PlaceWeaves(145, 40); }
void CTableScene::RestoreSideWeaves() { PlaceWeaves(105, 0); }

// ---- frame and input ------------------------------------------------------------------------

bool CTableScene::OnFrame() {
  // hgeCreate returns the engine with a reference added, so each successful call in this file is
  // paired with a Release.
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return false;
  const float dt = hge->Timer_GetDelta();
  for (int slot = 2; slot <= 11 && slot < static_cast<int>(m_Animations.size()); ++slot) m_Animations[slot].Update(dt);
  // Button commands run before the scene's own mouse handling, so OnInput already works with the
  // state they leave.
  if (m_pGui) OnGuiCommand(m_pGui->Update(dt));
  float x = 0, y = 0;
  hge->Input_GetMousePos(&x, &y);
  hge->Release();
  OnInput(x, y);
  return false;
}

bool CTableScene::WantsFrames() {
  // Frames are wanted just while a seat has action flags set, since only the action animations
  // move by themselves.
  for (WORD action : m_wUserAction)
    if (action != 0) return true;
  return false;
}

// The seats' action animations step a few times a second.
DWORD CTableScene::FrameDueIn() {
  // The shortest wait among the animations shown, or INFINITE when there is none to step.
  DWORD due = INFINITE;
  for (WORD flags : m_wUserAction)
    if (const ActionAnimation* action = ShownAction(flags))
      due = std::min(due, m_Animations[action->slot].MsToNextFrame());
  return due;
}

void CTableScene::OnGuiCommand(int id) {
  switch (id) {
    case IDC_START:
      // The button is hidden and disabled before the controller is called, so whatever OnStart
      // does to it comes last and is not undone here. Quit works the same way.
      m_Buttons[BTN_START].Show(false);
      m_Buttons[BTN_START].Enable(false);
      g_GameController.OnStart();
      break;
    case IDC_HU: g_GameController.OnOperate(ACTION_HU); break;
    case IDC_PENG: g_GameController.OnOperate(ACTION_DUI); break;
    case IDC_CHI: g_GameController.OnOperate(ACTION_CHI); break;
    case IDC_GIVEUP: g_GameController.OnOperate(ACTION_PASS); break;
    case IDC_START_TRUSTEE: StartTrustee(); break;
    case IDC_STOP_TRUSTEE: StopTrustee(); break;
    case IDC_JIABAKUAI: g_GameController.OnAddEightBlocks(); break;
    case IDC_QUIT:
      m_Buttons[BTN_QUIT].Show(false);
      m_Buttons[BTN_QUIT].Enable(false);
      g_GameController.OnQuit();
      break;
    default: break;
  }
}

void CTableScene::StartTrustee() {
  // The controller is told first, even when the buttons are not loaded; only the swap of the two
  // buttons needs them.
  g_GameController.SetTrustee(1, 0);
  if (m_Buttons.size() != BUTTON_COUNT) return;
  m_Buttons[BTN_START_TRUSTEE].Show(false);
  m_Buttons[BTN_START_TRUSTEE].Enable(false);
  m_Buttons[BTN_STOP_TRUSTEE].Show(true);
  m_Buttons[BTN_STOP_TRUSTEE].Enable(true);
}

void CTableScene::StopTrustee() {
  g_GameController.SetTrustee(0, 0);
  if (m_Buttons.size() != BUTTON_COUNT) return;
  m_Buttons[BTN_START_TRUSTEE].Show(true);
  m_Buttons[BTN_START_TRUSTEE].Enable(true);
  m_Buttons[BTN_STOP_TRUSTEE].Show(false);
  m_Buttons[BTN_STOP_TRUSTEE].Enable(false);
}

void CTableScene::OnInput(float x, float y) {
  // The hand gets the pointer position even when the mouse is outside the window; everything after
  // the `over` test needs it inside.
  m_HandCard.OnMouseMove(x, y);
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return;
  const bool over = hge->Input_IsMouseOver();
  // Key states are read together, before the reference is released and before a handler runs.
  const bool rightDown = hge->Input_KeyDown(HGEK_RBUTTON), rightUp = hge->Input_KeyUp(HGEK_RBUTTON);
  const bool leftDown = hge->Input_KeyDown(HGEK_LBUTTON), leftUp = hge->Input_KeyUp(HGEK_LBUTTON);
  hge->Release();
  if (!over) return;
  for (CChoicePanel& panel : m_ChoicePanel)
    if (panel.IsVisible()) panel.OnMouseMove(x, y);
  if (m_HandCard.IsActive()) m_HandCard.UpdateHover(x, y);
  // Read once before the clicks are handled: a click that opens the score view in this frame is
  // not also passed on to it.
  const bool scoreShown = m_ScoreView.IsShown();
  if (scoreShown) m_ScoreView.OnMouseMove(x, y);
  if (rightDown) OnRightButtonDown(x, y);
  if (rightUp) OnRightButtonUp(x, y);
  if (leftDown) {
    OnLeftClick();
    // Goes from the highest level down, so a panel that a lower level's click opens has already
    // been passed and does not take the same click.
    for (int level = 2; level >= 0; --level)
      if (m_ChoicePanel[level].IsVisible()) m_ChoicePanel[level].OnClick();
    if (scoreShown) {
      hge::CHgeRect rect;
      m_ScoreView.GetRect(&rect, nullptr);
      if (rect.TestPoint(x, y)) m_ScoreView.OnLButton(true, x, y);
    }
  }
  // A release is passed on wherever it happens, unlike a press, which must fall inside the view's
  // rectangle. A press begun inside thus gets its release outside too.
  if (leftUp && scoreShown) m_ScoreView.OnLButton(false, x, y);
}

void CTableScene::OnLeftClick() {
  // Clicks are ignored while a card is being moved. A hover card of 0 means there is no card to
  // play.
  if (m_cbMoving) return;
  const BYTE card = m_HandCard.GetHoverCard();
  if (card != 0) g_GameController.OnHandCardClicked(card, m_HandCard.GetHoverPos());
}

void CTableScene::OnRightButtonDown(float x, float y) {
  // The right button rearranges the hand, while the left one plays. The source position is kept
  // until the release; a drag starts only on a real position in an active hand, but the hand is
  // told of the button either way.
  m_wDragSource = m_HandCard.HitTest(x, y);
  if (m_wDragSource != NO_POSITION && m_HandCard.IsActive()) {
    m_cbMoving = 0;
    m_cbDragStarted = 1;
  }
  m_HandCard.SetDragState(true, x, y);
}

void CTableScene::OnRightButtonUp(float x, float y) {
  if (m_cbDragStarted) {
    // Copied first, because m_wDragSource is overwritten with the target. A drop on the starting
    // position changes nothing.
    const WORD from = m_wDragSource;
    const WORD target = m_HandCard.HitTest(x, y);
    m_wDragSource = target;
    if (target == NEW_COLUMN) {
      m_HandCard.MoveCardToNewColumn(from);
    } else if (target != from) {
      // Set around the move, so OnLeftClick refuses a card while positions are changing.
      m_cbMoving = 1;
      m_HandCard.MoveCard(from, target);
    }
    m_cbMoving = 0;
    m_cbDragStarted = 0;
    m_wDragSource = NO_POSITION;
  }
  m_HandCard.SetDragState(false, x, y);
}

// ---- drawing --------------------------------------------------------------------------------

void CTableScene::DrawStripDigit(int slot, float cellWidth, int digit, float x, float y) {
  // Moves the sprite's texture rectangle to one cell counted from the kept origin: digit 7 in a
  // 16-px strip starts 112 px to the right. The rectangle stays there afterwards, so each drawing
  // from a strip has to set it anew.
  hge::CHgeSpriteObject& s = m_Sprites[slot];
  s.SetTextureRect(m_OriginX[slot] + cellWidth * digit, m_OriginY[slot], cellWidth, s.GetHeight());
  s.Render(static_cast<int>(x), static_cast<int>(y));
}

bool CTableScene::OnRender() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return false;
  hge->Gfx_BeginScene(0);
  hge->Gfx_Clear(0);
  // Before the slots and points exist the frame is just cleared to black. The drawing methods
  // index both without checks of their own and rely on this test.
  if (m_Sprites.size() == SPRITE_COUNT && m_Points.size() == POINT_COUNT) {
    // The table goes between Begin and End. The buttons, the running animations and the texts are
    // drawn after it and therefore lie on top.
    m_StillLayer.Begin();
    RenderTable();
    m_StillLayer.End();
    if (m_pGui) m_pGui->Render();
    RenderSeatActions();
    RenderSeatTexts();
  }
  hge->Gfx_EndScene();
  hge->Release();
  return false;
}

namespace {

// Copies a sprite's texture rectangle onto `to` (w x h) at (x, y), alpha
// blended as the engine draws it, or repeated over the whole of `to` when
// `tile`; false when its pixels cannot be read.
bool BlendSprite(HGE* hge, const hge::CHgeSprite& sprite, DWORD* to, int w, int h, int x, int y, bool tile) {
  const HTEXTURE source = sprite.GetTexture();
  const DWORD* from = source ? hge->Texture_Lock(source, true) : nullptr;
  // No unlock is needed here, because the lock gave nothing.
  if (!from) return false;
  const int pitch = hge->Texture_GetWidth(source), rows = hge->Texture_GetHeight(source);
  float tx = 0, ty = 0, tw = 0, th = 0;
  sprite.GetTextureRect(&tx, &ty, &tw, &th);
  const int sx0 = static_cast<int>(tx), sy0 = static_cast<int>(ty), sw = static_cast<int>(tw),
            sh = static_cast<int>(th);
  auto texel = [&](int sx, int sy) -> DWORD {
    // Positions outside the texture read as 0, a fully transparent texel, so a tile's rectangle
    // may reach past its edge.
    return sx >= 0 && sy >= 0 && sx < pitch && sy < rows ? from[sy * pitch + sx] : 0;
  };
  if (tile && sw > 0 && sh > 0) {
    // The first period of each of the tile's rows is read, the rest of the
    // row copied from it; rows below the tile's height repeat those above.
    const int period = std::min(w, sw);
    for (int j = 0; j < h; ++j) {
      DWORD* row = to + static_cast<std::size_t>(j) * w;
      // Row j - sh is complete by now because rows are made from the top down; this order must
      // stay.
      if (j >= sh) {
        std::memcpy(row, row - static_cast<std::size_t>(sh) * w, sizeof(DWORD) * w);
        continue;
      }
      for (int i = 0; i < period; ++i) row[i] = texel(sx0 + i, sy0 + j);
      // For w = 25 and a tile 10 wide, texels 0-9 are read, 10-19 are copied from them and the
      // last copy is cut to 5.
      for (int i = period; i < w; i += period) std::memcpy(row + i, row, sizeof(DWORD) * std::min(period, w - i));
    }
  } else if (!tile) {
    // Clipped to `to` and to the texture once (a texel outside it is empty);
    // runs of opaque texels are copied whole.
    const int i0 = std::max({0, x, x - sx0}), i1 = std::min({w, x + sw, x - sx0 + pitch});
    // The bounds are in `to` coordinates and combine three limits: the target, the sprite's
    // rectangle and the texture. A sprite at x = -100 with sx0 = 0 gets i0 = 0 and starts reading
    // at texel 100. When nothing is left, the loops do not run.
    const int j0 = std::max({0, y, y - sy0}), j1 = std::min({h, y + sh, y - sy0 + rows});
    const int n = i1 - i0;
    for (int j = j0; j < j1; ++j) {
      DWORD* row = to + static_cast<std::size_t>(j) * w + i0;
      const DWORD* texels = from + static_cast<std::size_t>(sy0 + j - y) * pitch + (sx0 - x + i0);
      for (int i = 0; i < n;) {
        // The top byte is alpha: 255 replaces the pixel, 0 leaves it as it is, and values between
        // are mixed.
        const DWORD src = texels[i], a = src >> 24;
        if (a == 255) {
          int end = i + 1;
          while (end < n && texels[end] >> 24 == 255) ++end;
          std::memcpy(row + i, texels + i, sizeof(DWORD) * static_cast<std::size_t>(end - i));
          i = end;
          continue;
        }
        if (a != 0) {
          const DWORD dst = row[i];
          // The result is kept opaque whatever the source's alpha. With a = 128, a channel of 200
          // over 100 gives (200 * 128 + 100 * 127) / 255 = 150. A channel cannot exceed 255, so it
          // does not spill into the next one.
          DWORD out = 0xFF000000u;
          for (int shift = 0; shift < 24; shift += 8)
            out |= ((src >> shift & 0xFF) * a + (dst >> shift & 0xFF) * (255 - a)) / 255 << shift;
          row[i] = out;
        }
        ++i;
      }
    }
  }
  hge->Texture_Unlock(source);
  return true;
}

bool PlainSprite(const hge::CHgeSprite* s) {
  // BlendSprite ignores tint and blend mode, so only untinted sprites with the default mode may be
  // composed by it; others are left to the engine. A null sprite counts as not plain.
  return s && s->GetColor() == 0xFFFFFFFFu && s->GetBlendMode() == BLEND_DEFAULT;
}

}  // namespace

void CTableScene::RenderBackground() {
  // The 10-px fill tile over the view and the four quarters of the table on
  // it never change while the view keeps its size: they are made into one
  // texture per size, one quad a frame instead of thousands of tiles. Its
  // picture is made by the first frame drawn; a frame nobody sees needs only
  // its quad.
  hge::CHgeSprite* tile = m_Sprites[SPR_BGFILL].GetHandle();
  const POINT extent = m_Points[5];
  bool composed = false;
  if (PlainSprite(tile) && extent.x >= 0 && extent.y >= 0) {
    HGE* hge = hgeCreate(HGE_VERSION);
    // Rounds up to whole tiles, always past the edge: an extent of 1280 gives 1290, and so does
    // 1285.
    const int w = (extent.x / 10 + 1) * 10, h = (extent.y / 10 + 1) * 10;
    // A missing sprite also leads here, so a failed attempt is repeated even when the size is
    // unchanged.
    if (hge && (extent.x != m_FillExtent.x || extent.y != m_FillExtent.y || !m_pFill)) {
      // The sprite goes before the texture it draws from.
      delete m_pFill;
      m_pFill = nullptr;
      if (m_hFillTexture) hge->Texture_Free(m_hFillTexture);
      m_FillExtent = extent;
      m_hFillTexture = hge->Texture_Create(w, h);
      if (m_hFillTexture) m_pFill = new hge::CHgeSprite(m_hFillTexture, 0, 0, static_cast<float>(w), static_cast<float>(h));
      // The sprite exists from now on, but its pixels are still to be written. While drawing is
      // held this stays set, and the first frame that is really drawn does the work.
      m_bFillOwed = true;
      // Stays true only if each loaded quarter can be blended in; a quarter that is not loaded
      // does not count against it.
      m_bQuartersInFill = true;
      for (int q = 0; q < 4; ++q) {
        const hge::CHgeSprite* quarter = m_Sprites[SPR_BACKGROUND1 + q].GetHandle();
        if (quarter && !PlainSprite(quarter)) m_bQuartersInFill = false;
      }
    }
    if (hge && m_pFill && m_bFillOwed && !hgecore::DrawingHeld()) {
      m_bFillOwed = false;
      DWORD* to = hge->Texture_Lock(m_hFillTexture, false);
      // The tile has to be written first, since it overwrites the whole texture; the quarters are
      // then blended over it in slot order.
      const bool ok = to && BlendSprite(hge, *tile, to, w, h, 0, 0, true);
      for (int q = 0; ok && q < 4; ++q) {
        const hge::CHgeSprite* quarter = m_Sprites[SPR_BACKGROUND1 + q].GetHandle();
        if (!quarter) continue;
        if (!PlainSprite(quarter) || !BlendSprite(hge, *quarter, to, w, h, m_Points[q].x, m_Points[q].y, false))
          m_bQuartersInFill = false;
      }
      if (to) hge->Texture_Unlock(m_hFillTexture);
      if (!ok) {
        // Made again (and tried again) by the next frame.
        delete m_pFill;
        m_pFill = nullptr;
      }
    }
    if (hge) hge->Release();
    if (m_pFill) {
      m_pFill->Render(0, 0);
      // Tells the end of the method whether the quarters are already in the picture or must still
      // be drawn as sprites.
      composed = m_bQuartersInFill;
    }
  }
  if (!composed) {
    for (int q = 0; q < 4; ++q) m_Sprites[SPR_BACKGROUND1 + q].Render(m_Points[q].x, m_Points[q].y);
  }
}

void CTableScene::RenderTable() {
  const std::vector<POINT>& P = m_Points;
  auto draw = [this](int slot, POINT p) { m_Sprites[slot].Render(p.x, p.y); };
  RenderBackground();
  // Marks divide the table's drawing into parts. They stand between elements that change at
  // different times, and a new element belongs inside the part it changes with.
  m_StillLayer.Mark();

  if (m_lBaseScore > 0) {
    draw(SPR_BASEFEN_BG, P[58]);
    // The leading digit and zeros: 12345 shows as 10000.
    int zeros = 0;
    long long lead = m_lBaseScore;
    while (lead >= 10 && zeros < 5) {
      lead /= 10;
      ++zeros;
    }
    // At most five zeros are drawn. 1234567 is divided down to 12 after five steps and is then
    // held at 9, so it shows as 900000.
    if (lead > 9) lead = 9;
    for (int k = 0; k <= zeros; ++k)
      DrawStripDigit(SPR_BASEFEN, 16, k == 0 ? static_cast<int>(lead) : 0, static_cast<float>(P[59].x + 16 * k),
                     static_cast<float>(P[59].y));
  }
  m_StillLayer.Mark();
  // The count is shown for 1 to 10, with 10 as two digits 30 px apart. Above 10 only the plate is
  // drawn, and 0 hides that too.
  if (m_dwRoundCount > 0) {
    draw(SPR_QUAN_BG, P[60]);
    if (m_dwRoundCount == 10) {
      DrawStripDigit(SPR_QUANSHU, 35, 1, static_cast<float>(P[61].x), static_cast<float>(P[61].y));
      DrawStripDigit(SPR_QUANSHU, 35, 0, static_cast<float>(P[61].x + 30), static_cast<float>(P[61].y));
    } else if (m_dwRoundCount < 10) {
      DrawStripDigit(SPR_QUANSHU, 35, static_cast<int>(m_dwRoundCount), static_cast<float>(P[61].x),
                     static_cast<float>(P[61].y));
    }
  }
  m_StillLayer.Mark();
  if (m_cbStockCount != 0xFF) {
    // An empty stock loses the pile but keeps the plate, with a 0 on it.
    if (m_cbStockCount > 0) m_StockPile.Draw();
    draw(SPR_LEFTCOUNT, P[7]);
    if (m_cbStockCount < 10) {
      // A single digit is moved 13 px to the right, to stand about midway between the two digit
      // places.
      DrawStripDigit(SPR_LEFTSHU, 23, m_cbStockCount, static_cast<float>(P[8].x + 13), static_cast<float>(P[8].y));
    } else {
      DrawStripDigit(SPR_LEFTSHU, 23, m_cbStockCount / 10 % 10, static_cast<float>(P[8].x), static_cast<float>(P[8].y));
      DrawStripDigit(SPR_LEFTSHU_UNITS, 23, m_cbStockCount % 10, static_cast<float>(P[9].x),
                     static_cast<float>(P[9].y));
    }
  }

  m_StillLayer.Mark();
  m_HandCard.Draw();
  m_StillLayer.Mark();
  for (const CSideHandControl& side : m_SideHand) {
    side.Draw();
    m_StillLayer.Mark();
  }
  for (const COutCardQueue& row : m_OutCards) {
    row.Draw();
    m_StillLayer.Mark();
  }
  if (m_cbOutCardPrompt == 1) draw(SPR_OUTCARD_TIP, P[20]);
  if (m_cbWaitPrompt == 1) draw(SPR_WAIT_TIP, P[21]);
  if (m_cbUpDownTip) draw(SPR_UPDOWN_TIP, P[66]);
  if (m_cbDownUpTip) draw(SPR_DOWNUP_TIP, P[66]);
  m_StillLayer.Mark();
  RenderCurrentCard();
  m_StillLayer.Mark();
  for (CChoicePanel& panel : m_ChoicePanel) {
    panel.Draw();
    m_StillLayer.Mark();
  }
  if (m_cbDrawGame == 1) draw(SPR_HUANGZHUANG, P[33]);
  m_StillLayer.Mark();
  for (const CWeaveCardControl& weave : m_Weaves) {
    weave.Draw();
    m_StillLayer.Mark();
  }
  RenderSeats();
  if (m_OperatePanel.IsShown()) draw(SPR_CONTROLBG, P[47]);
  m_StillLayer.Mark();
  // Drawn last, so the score view covers the rest of the table.
  m_ScoreView.Render();
}

void CTableScene::RenderCurrentCard() {
  if (m_cbCurrentCard == 0) return;
  const std::vector<POINT>& P = m_Points;
  // The card's cell in the strip. Frame 3 starts 105 px along the strip, since cells are 35 px
  // apart.
  const int frame = CardFrameIndex(m_cbCurrentCard);
  // A lying card is 127 x 35, with its strip running downward; an upright one is 35 x 127, with
  // its strip running across. Both use the kept origin, as the slot's rectangle may still be on
  // the last card drawn.
  auto card = [&](int slot, bool lying, POINT at) {
    hge::CHgeSpriteObject& s = m_Sprites[slot];
    if (lying) s.SetTextureRect(m_OriginX[slot], m_OriginY[slot] + 35.0f * frame, 127, 35);
    else s.SetTextureRect(m_OriginX[slot] + 35.0f * frame, m_OriginY[slot], 35, 127);
    s.Render(at.x, at.y);
  };
  switch (m_wCurrentView) {
    case 0:
      m_Sprites[SPR_EOUTBG].Render(P[14].x - 19, P[14].y - 24);
      card(SPR_CARD_SEAT0, false, P[14]);
      break;
    case 1:
      m_Sprites[SPR_SOUTBG].Render(P[15].x - 24, P[15].y - 17);
      card(SPR_CARD_SEAT1, true, P[15]);
      break;
    case 2:
      m_Sprites[SPR_EOUTBG].Render(P[16].x - 19, P[16].y - 24);
      card(SPR_CARD_SEAT2, false, P[16]);
      break;
    default: break;
  }
}

void CTableScene::RenderSeats() {
  CGameClientDlg* dlg = GetGameClientDlg();
  if (!dlg) return;
  const std::vector<POINT>& P = m_Points;
  // These tables are indexed by view seat, not by chair; their order follows the anchors 44, 46,
  // 45 in Layout.
  const int box[3] = {44, 46, 45}, face[3] = {26, 27, 28}, ready[3] = {38, 40, 39}, banker[3] = {41, 43, 42};
  const int clockBg[3] = {48, 50, 52}, clockDigits[3] = {49, 51, 53}, eight[3] = {62, 63, 64};
  for (WORD chair = 0; chair < 3; ++chair) {
    const tagUserData* user = dlg->GetUserData(chair);
    if (!user) continue;
    // Users are stored by chair and places by view seat. A result of 3 or more has no place on the
    // table, so that user is left out.
    const WORD v = dlg->SwitchViewChairID(chair);
    if (v >= 3) continue;
    m_Sprites[SPR_INFOBOX].Render(P[box[v]].x, P[box[v]].y);
    hge::CHgeSpriteObject& faces = m_Sprites[SPR_USERFACE];
    const int f = user->wFaceID;
    // Faces lie 12 to a row in cells of 48 x 61: face 14 is column 2 of row 1, at 96 px across and
    // 61 down from the origin.
    faces.SetTextureRect(m_OriginX[SPR_USERFACE] + 48.0f * (f % 12), m_OriginY[SPR_USERFACE] + 61.0f * (f / 12), 48, 61);
    faces.Render(P[face[v]].x, P[face[v]].y);
    if (user->cbUserStatus == US_READY) m_Sprites[SPR_READY].Render(P[ready[v]].x, P[ready[v]].y);
    if (v == m_wBankerView) m_Sprites[SPR_BANKER].Render(P[banker[v]].x, P[banker[v]].y);
    const int points = m_cbHuPoints[v];
    if (points != 0xFF) {
      const POINT at = P[55 + v];
      // Three digits are enough for a BYTE. 105 gives 1, 0, 5, because the tens are taken whenever
      // the points reach 10, even when they are 0.
      int digits[3], n = 0;
      if (points >= 100) digits[n++] = points / 100;
      if (points >= 10) digits[n++] = points / 10 % 10;
      digits[n++] = points % 10;
      for (int k = 0; k < n; ++k) DrawStripDigit(SPR_HUSHU, 16, digits[k], static_cast<float>(at.x + 16 * k), static_cast<float>(at.y));
    }
    const WORD seconds = dlg->GetUserTimer(v);
    m_StillLayer.Mark();  // the clock changes every second
    if (seconds > 0) {
      m_Sprites[SPR_CLOCKBG].Render(P[clockBg[v]].x, P[clockBg[v]].y);
      const POINT at = P[clockDigits[v]];
      // Shows the last two digits, with a leading zero: 7 seconds appear as 07.
      DrawStripDigit(SPR_CLOCKSHU, 17, seconds / 10 % 10, static_cast<float>(at.x), static_cast<float>(at.y));
      DrawStripDigit(SPR_CLOCKSHU, 17, seconds % 10, static_cast<float>(at.x + 17), static_cast<float>(at.y));
    }
    m_StillLayer.Mark();
    if (m_cbJiaBaKuai[chair]) m_Sprites[SPR_JIABAKUAI].Render(P[eight[v]].x, P[eight[v]].y);
    m_StillLayer.Mark();
  }
}

void CTableScene::RenderSeatActions() {
  // The anchors for view seats 0, 1 and 2. The row's dx is negative and shifts the picture left of
  // the anchor, further for the wider word animations.
  const int anchors[3] = {23, 24, 25};
  for (int v = 0; v < 3; ++v) {
    const ActionAnimation* action = ShownAction(m_wUserAction[v]);
    if (!action) continue;
    const POINT a = m_Points[anchors[v]];
    m_Animations[action->slot].Render(a.x + action->dx, a.y);
  }
}

std::string CTableScene::DisplayName(const char* field) {
  // The field may fill all NAME_LEN bytes without a terminator, so its length is bounded. Names of
  // up to 10 bytes are kept whole.
  const std::size_t length = strnlen(field, NAME_LEN);
  if (length <= 10) return std::string(field, length);
  // GBK characters take one or two bytes, so a cut at a fixed byte could split one; the cut length
  // therefore comes from GbkCutLength.
  return std::string(field, textcodec::GbkCutLength(std::string_view(field, length), 11)) + "...";
}

void CTableScene::RenderSeatTexts() {
  CGameClientDlg* dlg = GetGameClientDlg();
  // Fonts are fetched from the resource manager by name at each drawing, so nothing can be written
  // without it.
  if (!dlg || !m_pResourceManager) return;
  hge::CHgeGlyphFont* font = m_pResourceManager->GetCnfont("cnfnt_songti_14");
  hge::CHgeBitmapFont* digits = m_pResourceManager->GetFont("fnt8");
  const std::vector<POINT>& P = m_Points;
  const int nameAt[3] = {29, 30, 31}, box[3] = {44, 46, 45};
  for (WORD chair = 0; chair < 3; ++chair) {
    const tagUserData* user = dlg->GetUserData(chair);
    if (!user) continue;
    const WORD v = dlg->SwitchViewChairID(chair);
    if (v >= 3) continue;
    const POINT n = P[nameAt[v]];
    hge::DrawGlyphText(font, DisplayName(user->szName).c_str(), static_cast<float>(n.x), static_cast<float>(n.y),
                       TEXT_COLOUR, 115);
    if (digits) {
      digits->SetColor(TEXT_COLOUR);
      // The score is centred in a box 115 px wide that starts at the seat's info box, 17 px below
      // the top of the name.
      digits->PrintfBox(static_cast<float>(P[box[v]].x), static_cast<float>(n.y + 17), 115, 30, hge::HGETEXT_CENTER,
                        "%lld", static_cast<long long>(user->lScore));
    }
    for (const tagTaskItem& task : dlg->GetTaskList()) {
      // "name：progress/goal" in GBK, the name measured inside its field.
      const std::string name(task.szTaskName, strnlen(task.szTaskName, sizeof task.szTaskName));
      char counts[32];
      std::snprintf(counts, sizeof counts, "%d/%d", task.wProgress, task.wGoal);
      const std::string line = name + "\xA3\xBA" + counts;
      hge::DrawGlyphText(font, line.c_str(), static_cast<float>(P[37].x), static_cast<float>(P[37].y + 40),
                         TEXT_COLOUR, 115);
    }
  }
}

// ---- sound ----------------------------------------------------------------------------------

void CTableScene::PlaySlot(int slot) {
  // Slot 0 is never loaded and counts as "no sound", like a slot outside the table.
  if (!m_cbSoundOn || slot <= 0 || slot >= static_cast<int>(m_Sounds.size())) return;
  hge::CHgeSoundObject& sound = m_Sounds[slot];
  // Works as a switch: a call while the slot is playing stops it, and the next call starts it
  // again.
  if (sound.IsPlaying()) sound.Stop();
  else sound.Play();
}

void CTableScene::PlayCardVoice(BYTE gender, BYTE card) {
  // An invalid card is dropped here, before its value is turned into a slot.
  if (!CGameRules::IsValidCard(card)) return;
  const bool big = CGameRules::IsBigCard(card);
  const int value = card & 0x0F;
  // Small cards carry their value alone and big ones add 0x10. For gender 1, card 0x05 gives slot
  // 5 and 0x15 (21) gives 15; for the other gender they give 25 and 35.
  if (gender == 1) PlaySlot(big ? card - 6 : value);
  else PlaySlot(big ? card + 14 : card + 20);
}

void CTableScene::PlayActionVoice(BYTE gender, WORD action) {
  // Compares the whole word, not single bits: an action made of several flags plays nothing.
  // ACTION_HU, at index 3, plays slot 54 for gender 1 and 44 otherwise.
  for (int i = 0; i < 10; ++i)
    if (kVoiceActions[i] == action) PlaySlot((gender == 1 ? 51 : 41) + i);
}

void CTableScene::PlayGameSound(int kind) {
  // LoadSounds puts kEffectNames[i] into slot 61 + i, so kind 1 is "Start". Kinds outside the
  // range are ignored.
  if (kind >= SOUND_START && kind <= SOUND_WARN) PlaySlot(60 + kind);
}

}  // namespace tessik
