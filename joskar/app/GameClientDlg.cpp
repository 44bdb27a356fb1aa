/*
 * Runs a card table's client: button presses, seat countdowns and timers become server requests,
 * while the hand, table and wild-card state is kept in members and copied to the view. Deal ticks
 * end in EndDeal, which starts the calling; wild-card ticks end in StartPlayRound, which opens
 * doubling or the first lead. A play goes through CanPlaySelection, which judges the raised cards
 * and also fills m_cbOwnConcrete, the array OnOutCard sends next. The rules object and the
 * controls each hold a copy of the wild card, so they must be updated together with m_cbWildCard.
 * Game requests pass through Send, which drops them for a watcher.
 */
#include "joskar/app/GameClientDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "joskar/app/OptionDialog.h"
#include "win/textcodec.h"

namespace joskar {

CGameClientDlg::CGameClientDlg() : CClientDlgBase(&m_GameClientView, {kTitle, 128, 1440, 900, 0, false, false}) {
  // Device creation can return null, for example without audio hardware, so uses of the engine
  // test the pointer first.
  m_pSoundEngine = irrklang::createIrrKlangDevice(irrklang::kAutoDetectDriver, irrklang::kDefaultOptions, nullptr,
                                                  "1.3.0");
  if (m_pSoundEngine) m_pSoundEngine->setSoundVolume(1.0f);
  m_strSoundFolder = kSoundFolder;
  m_bBackMusic = true;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  char name[16];
  // Picks bg0.mp3, bg1.mp3 or bg2.mp3 once, so the same track serves for the dialog's whole life.
  std::snprintf(name, sizeof(name), "bg%d.mp3", std::rand() % 3);
  m_strMusicPath = m_strSoundFolder + "\\" + name;
}

CGameClientDlg::~CGameClientDlg() { ReleaseSound(); }

// Drops the music handle before the engine that made it. Clearing both pointers lets OnDestroy and
// the destructor each call this without a double release.
void CGameClientDlg::ReleaseSound() {
  if (m_pMusic) {
    m_pMusic->drop();
    m_pMusic = nullptr;
  }
  if (m_pSoundEngine) {
    m_pSoundEngine->drop();
    m_pSoundEngine = nullptr;
  }
}

// The timers stop before the sound and the base window go away, so no late tick works on a dialog
// being torn down.
void CGameClientDlg::OnDestroy() {
  KillTimer(IDI_LEAD_AGAIN);
  KillTimer(IDI_DEAL);
  KillTimer(IDI_WILD);
  ReleaseSound();
  CClientDlgBase::OnDestroy();
}

const MessageMap* CGameClientDlg::GetMessageMap() const {
  // Built once, on the first call, starting from the base class's map. The play button and a right
  // click on the cards share OnOutCard, so both meet the same checks.
  static const MessageMap map = MessageMap(CClientDlgBase::GetMessageMap())
                                    .On(IDM_START, &CGameClientDlg::OnStart)
                                    .On(IDM_OUT_CARD, &CGameClientDlg::OnOutCard)
                                    .On(IDM_RIGHT_HIT_CARD, &CGameClientDlg::OnOutCard)
                                    .On(IDM_PASS_CARD, &CGameClientDlg::OnPassCard)
                                    .On(IDM_CALL_SCORE, &CGameClientDlg::OnCallScore)
                                    .On(IDM_OUT_PROMPT, &CGameClientDlg::OnOutPrompt)
                                    .On(IDM_TRUSTEE, &CGameClientDlg::OnTrustee)
                                    .On(IDM_SORT_HAND, &CGameClientDlg::OnSortHand)
                                    .On(IDM_START_SHOWN, &CGameClientDlg::OnStartShown)
                                    .On(IDM_SHOW_NOW, &CGameClientDlg::OnShowNow)
                                    .On(IDM_ROB_BANKER, &CGameClientDlg::OnRobBanker)
                                    .On(IDM_SHOW_AT_PLAY, &CGameClientDlg::OnShowAtPlay)
                                    .On(IDM_DOUBLE, &CGameClientDlg::OnDouble)
                                    .On(IDM_SWITCH_TABLE, &CGameClientDlg::OnSwitchTable)
                                    .On(IDM_LEAVE, &CGameClientDlg::OnLeave)
                                    .On(IDM_LEFT_HIT_CARD, &CGameClientDlg::OnLeftHitCard);
  return &map;
}

// ---- frame hooks -------------------------------------------------------------------------

bool CGameClientDlg::InitGameClient() {
  ShowTitleAndIcon();
  m_nCardSpace = kCardSpaceOption.Read();
  // A stored spacing outside the range is replaced by the default, not clamped to the nearest
  // limit.
  if (m_nCardSpace < kMinCardSpace || m_nCardSpace > kMaxCardSpace) m_nCardSpace = kDefaultCardSpace;
  m_bDeasilOrder = kDeasilOption.Read() != 0;
  (void)kAllowLookonOption.Read();  // kept in the profile, not used
  m_bBackMusic = kBgSoundOption.Read() != 0;
  m_bDialect = kLocalismOption.Read() != 0;
  m_bMandarin = kMandarinOption.Read() != 0;
  m_GameClientView.SetDeasilOrder(m_bDeasilOrder);
  m_GameClientView.m_HandCards[kMeSeat].SetSpacing(m_nCardSpace, 0, 20);
  if (m_bBackMusic) StartMusic();
  return true;
}

void CGameClientDlg::StartMusic() {
  if (!m_pSoundEngine || m_pMusic) return;
  // Looped, started at once and tracked. Tracking makes play2D return a handle, which the options
  // need for pausing and which ReleaseSound has to drop.
  m_pMusic = m_pSoundEngine->play2D(m_strMusicPath.c_str(), true, false, true);
}

// Resets members and the rules object's wild card, but no timers or controls; callers handle
// those. It also switches trustee off, which is why OnStart saves that flag around the call.
void CGameClientDlg::ClearHandState() {
  m_wBankerUser = INVALID_CHAIR;
  m_wTimes = 1;
  std::memset(m_cbCardCount, 0, sizeof(m_cbCardCount));
  m_cbHandCount = 0;
  std::memset(m_cbHandCards, 0, sizeof(m_cbHandCards));
  m_bTrustee = false;
  std::memset(m_cbShown, 0, sizeof(m_cbShown));
  std::memset(m_cbDoubleState, 0, sizeof(m_cbDoubleState));
  std::memset(m_cbSeatCards, 0, sizeof(m_cbSeatCards));
  m_cbWildCard = 0;
  m_GameRules.SetWildCard(0);
  m_dwTableMask = 0;
  m_cbTableCount = 0;
  std::memset(m_cbTableCards, 0, sizeof(m_cbTableCards));
  std::memset(m_cbOwnConcrete, 0, sizeof(m_cbOwnConcrete));
  std::memset(m_cbTableConcrete, 0, sizeof(m_cbTableConcrete));
  m_wPendingLeader = INVALID_CHAIR;
  m_wCurrentUser = INVALID_CHAIR;
  m_wFirstCaller = INVALID_CHAIR;
  m_wTimeouts = 0;
  m_bSortGrouped = true;
  std::memset(m_cbMayDouble, 0, sizeof(m_cbMayDouble));
  m_bDoubleRound = false;
  m_cbWildTicks = 0;
  m_cbDealRemaining = 0;
  m_cbDealShown = 0;
  std::memset(m_cbDealBuffer, 0, sizeof(m_cbDealBuffer));
}

// Clears the hand and stops its timers so that no deal, wild-card or lead-again tick acts on the
// emptied state. The view is left as it is.
void CGameClientDlg::ResetGameClient() {
  ClearHandState();
  KillGameTimer(0);
  KillTimer(IDI_LEAD_AGAIN);
  KillTimer(IDI_DEAL);
  KillTimer(IDI_WILD);
}

void CGameClientDlg::ShowGameOptions() {
  COptionDialog dialog(this);
  dialog.m_nCardSpace = m_nCardSpace;
  dialog.m_bDeasilOrder = m_bDeasilOrder;
  dialog.m_bEnableSound = IsEnableSound() ? 1 : 0;
  dialog.m_bAllowLookon = IsAllowUserLookon();
  dialog.m_bMandarin = m_bMandarin;
  dialog.m_bBackMusic = m_bBackMusic;
  dialog.m_bDialect = m_bDialect;
  // Leaving the dialog in another way than OK applies nothing and writes nothing to the profile.
  if (dialog.DoModal() != IDOK) return;
  m_bDeasilOrder = dialog.m_bDeasilOrder;
  m_nCardSpace = dialog.m_nCardSpace;
  EnableSound(dialog.m_bEnableSound != 0);
  m_GameClientView.SetDeasilOrder(m_bDeasilOrder);
  m_GameClientView.m_HandCards[kMeSeat].SetSpacing(m_nCardSpace, 0, 20);
  AllowUserLookon(0, dialog.m_bAllowLookon);
  m_bBackMusic = dialog.m_bBackMusic;
  m_bDialect = dialog.m_bDialect;
  m_bMandarin = dialog.m_bMandarin;
  kCardSpaceOption.Write(m_nCardSpace);
  kDeasilOption.Write(m_bDeasilOrder ? 1 : 0);
  kAllowLookonOption.Write(dialog.m_bAllowLookon ? 1 : 0);
  kBgSoundOption.Write(m_bBackMusic ? 1 : 0);
  kLocalismOption.Write(m_bDialect ? 1 : 0);
  kMandarinOption.Write(m_bMandarin ? 1 : 0);
  // Switching music off pauses the track and keeps its handle, so switching it on again resumes
  // where it stopped. StartMusic is needed only when no track has been created yet.
  if (m_bBackMusic && m_pMusic)
    m_pMusic->setIsPaused(false);
  else if (m_bBackMusic)
    StartMusic();
  else if (m_pMusic)
    m_pMusic->setIsPaused(true);
}

void CGameClientDlg::OnWatchModeChanged() {
  CCardControl& own = m_GameClientView.m_HandCards[kMeSeat];
  own.SetFaceUp(MayWatchCards());
}

void CGameClientDlg::OnEventUserEnter(const tagUserData* user, WORD chair, bool watching) {
  CClientDlgBase::OnEventUserEnter(user, chair, watching);
  // A watcher's arrival leaves the history alone; a player taking the chair starts with a cleared
  // score.
  if (user && user->cbUserStatus != US_LOOKON && chair < GAME_PLAYER) {
    m_HistoryScore.ClearChair(chair);
    m_GameClientView.Redraw();
  }
}

void CGameClientDlg::OnEventUserLeave(const tagUserData* user, WORD chair, bool watching) {
  CClientDlgBase::OnEventUserLeave(user, chair, watching);
  // Clearing on departure too keeps an empty chair from showing the last player's score.
  if (user && user->cbUserStatus != US_LOOKON && chair < GAME_PLAYER) {
    m_HistoryScore.ClearChair(chair);
    m_GameClientView.Redraw();
  }
}

// ---- sound -------------------------------------------------------------------------------

std::string CGameClientDlg::VoiceFile(const BYTE* cards, BYTE count, BYTE kind) const {
  // The kind indexes this table directly, so its order must follow the VOICE_ constants. The null
  // entry must not be returned: building a std::string from null is undefined.
  static const char* const kFixed[] = {"score0.mp3",    "score1.mp3",  "score2.mp3", "score3.mp3",
                                       "baojing2.mp3",  "baojing1.mp3", nullptr,     "ti.mp3",
                                       "buti.mp3",      "bujiao.wav",  "buqiang.wav", "qiangdizhu.wav",
                                       "jiaodizhu.wav", "mingpai.wav"};
  if (kind >= std::size(kFixed)) return {};
  if (kind != VOICE_CARDS) return kFixed[kind];
  // An empty play is a pass and has its own clip; this also keeps a null pointer away from the
  // card functions below.
  if (count == 0 || !cards) return "buyao.mp3";
  const std::uint32_t mask = TypeMaskOf(cards, count);
  BYTE concrete[kMaxHandCards] = {};
  // Resolves wild cards to the cards they stand for, so that a single or pair is announced by the
  // value it is played as.
  m_GameRules.MaskToCards(mask, cards, std::min<BYTE>(count, kMaxHandCards), concrete);
  // The mask can hold several types at once, so the order of the tests below decides which clip
  // wins.
  const auto has = [mask](BYTE type) { return (mask & (1u << type)) != 0; };
  char name[24];
  if (has(HAND_SINGLE) || has(HAND_PAIR)) {
    // The low four bits are the card's value: a single resolved to 0x1D gives 13 and so dan13.mp3,
    // a pair of them dui13.mp3.
    std::snprintf(name, sizeof(name), "%s%d.mp3", has(HAND_SINGLE) ? "dan" : "dui", concrete[0] & 0x0F);
    return name;
  }
  if (has(HAND_THREE)) return "sanzhang.mp3";
  if (has(HAND_STRAIGHT)) return "danshun.mp3";
  if (has(HAND_PAIR_STRAIGHT)) return "shuangshun.mp3";
  if (has(HAND_PLANE)) return "feiji.mp3";
  // The count separates one group from several: four cards give sandaiyi.mp3, eight give
  // feiji.mp3. A set that also counts as a soft bomb is announced as a bomb.
  if (has(HAND_THREE_WITH_ONE)) return has(HAND_SOFT_BOMB) ? "zhadan.mp3" : count > 4 ? "feiji.mp3" : "sandaiyi.mp3";
  // Five cards are a single three with its pair; ten are a plane.
  if (has(HAND_THREE_WITH_PAIR)) return count < 6 ? "sandaier.mp3" : "feiji.mp3";
  if (has(HAND_FOUR_WITH_TWO) || has(HAND_FOUR_WITH_TWO_PAIRS)) return "sidaier.mp3";
  if (has(HAND_HARD_BOMB) || has(HAND_WILD_BOMB) || has(HAND_SOFT_BOMB)) return "zhadan.mp3";
  if (has(HAND_ROCKET)) return "shuangwang.mp3";
  return {};
}

void CGameClientDlg::PlayVoice(WORD chair, const BYTE* cards, BYTE count, BYTE kind) {
  // Silent unless sound and at least one language are on. With both languages on, the dialect
  // folder is used.
  if (!IsEnableSound() || (!m_bDialect && !m_bMandarin)) return;
  // The user record supplies the gender for the folder, so an empty or invalid chair has no voice.
  const tagUserData* user = chair < GAME_PLAYER ? GetUserData(chair) : nullptr;
  if (!user) return;
  const std::string file = VoiceFile(cards, count, kind);
  if (file.empty()) return;
  if (kind == VOICE_CARDS && file == "feiji.mp3") Sound("PLANE");
  const std::string path = m_strSoundFolder + (m_bDialect ? "\\方言\\" : "\\普通话\\") +
                           (user->cbGender == 1 ? "boy\\" : "girl\\") + file;
  // The path is recorded even when there is no sound engine to play it.
  m_PlayedVoices.push_back(path);
  if (m_pSoundEngine) m_pSoundEngine->play2D(path.c_str());
}

// Expects m_cbCardCount to be already reduced by this play. A warning for two cards or one left
// replaces the voice naming the play, and the last play gets no voice at all; the bomb effect is
// independent of this.
void CGameClientDlg::PlayOutCardSounds(WORD chair, const BYTE* cards, BYTE count) {
  Sound("OUT_CARD");
  const BYTE left = chair < GAME_PLAYER ? m_cbCardCount[chair] : 0;
  if (left == 2)
    PlayVoice(chair, cards, count, VOICE_TWO_LEFT);
  else if (left == 1)
    PlayVoice(chair, cards, count, VOICE_ONE_LEFT);
  else if (left != 0)
    PlayVoice(chair, cards, count, VOICE_CARDS);
  const std::uint32_t mask = TypeMaskOf(cards, count);
  if (mask & ((1u << HAND_HARD_BOMB) | (1u << HAND_ROCKET))) Sound("BOMB_CARD");
}

// ---- helpers -----------------------------------------------------------------------------

std::uint32_t CGameClientDlg::TypeMaskOf(const BYTE* cards, BYTE count) const {
  BYTE sorted[kMaxHandCards] = {};
  const BYTE n = std::min<BYTE>(count, kMaxHandCards);
  std::copy(cards, cards + n, sorted);
  m_GameRules.SortHandCards(sorted, n, 0);
  return m_GameRules.GetTypeMask(sorted, n);
}

void CGameClientDlg::Send(const Request& request) {
  if (IsLookonMode()) return;  // a watcher never sends a game request
  if (request.cbData.empty())
    SendData(request.wSubCmd);
  else
    SendData(request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

void CGameClientDlg::SetSeatCountdown(WORD chair, UINT id, UINT seconds) {
  // An invalid chair starts no countdown, so callers may pass a current or first chair that is not
  // set.
  if (chair < GAME_PLAYER) SetGameTimer(chair, id, seconds);
}

// Own cards come from m_cbHandCards and follow the watching permission; other seats use
// m_cbSeatCards and are face up only once shown. The printed count comes from m_cbCardCount in
// both cases, so it must be kept in step with m_cbHandCount.
void CGameClientDlg::ShowHand(WORD chair) {
  if (chair >= GAME_PLAYER) return;
  CCardControl& hand = Hand(chair);
  if (chair == Me()) {
    hand.SetCards(m_cbHandCards, m_cbHandCount);
    hand.SetFaceUp(MayWatchCards());
  } else {
    hand.SetCards(m_cbSeatCards[chair], std::min<BYTE>(m_cbCardCount[chair], kMaxHandCards));
    hand.SetFaceUp(m_cbShown[chair] != 0);
  }
  hand.SetWildValue(m_cbWildCard & 0x0F);
  m_GameClientView.SetCardCount(View(chair), m_cbCardCount[chair]);
}

void CGameClientDlg::ShowAllHands() {
  for (WORD c = 0; c < GAME_PLAYER; ++c) ShowHand(c);
}

// Sorts the stored cards in place and redraws them. Grouping applies to the own hand alone; other
// seats use order 0 whatever is passed.
void CGameClientDlg::SortHand(WORD chair, bool grouped) {
  if (chair >= GAME_PLAYER) return;
  if (chair == Me())
    m_GameRules.SortHandCards(m_cbHandCards, m_cbHandCount, grouped ? 1 : 0);
  else
    m_GameRules.SortHandCards(m_cbSeatCards[chair], std::min<BYTE>(m_cbCardCount[chair], kMaxHandCards), 0);
  ShowHand(chair);
}

void CGameClientDlg::ApplyWildToControls() {
  // The controls match by value and not by suit: a wild card 0x2B gives 11. Zero stands for no
  // wild card.
  const BYTE value = m_cbWildCard & 0x0F;
  CGameClientView& v = m_GameClientView;
  for (int s = 0; s < kViewSeats; ++s) {
    v.m_HandCards[s].SetWildValue(value);
    v.m_PlayedCards[s].SetWildValue(value);
  }
  v.m_BackCards.SetWildValue(value);
  v.SetWildCard(value, CGameRules::GetLogicValue(m_cbWildCard));
}

// Sets the wild card without the reveal animation. Rules and controls are updated even for zero,
// which clears an earlier wild card, but the panel is opened just for a real one.
void CGameClientDlg::RestoreWild(BYTE wild) {
  m_cbWildCard = wild;
  m_GameRules.SetWildCard(wild);
  ApplyWildToControls();
  if (wild != 0) m_GameClientView.SetWildPanel(true, wild);
}

void CGameClientDlg::ClearPlayed() {
  for (CCardControl& played : m_GameClientView.m_PlayedCards) played.SetCards(nullptr, 0);
}

void CGameClientDlg::HideGameButtons() {
  CGameClientView& v = m_GameClientView;
  // The sort and trustee buttons are not in this list and keep their state.
  for (CSkinButton* b : {&v.m_btStart, &v.m_btCallOne, &v.m_btCallTwo, &v.m_btCallThree, &v.m_btCallNone,
                         &v.m_btOutCard, &v.m_btPassCard, &v.m_btOutPrompt, &v.m_btStartShown, &v.m_btShowNow,
                         &v.m_btRob, &v.m_btNoRob, &v.m_btShowAtPlay, &v.m_btDouble, &v.m_btNoDouble,
                         &v.m_btSwitchTable, &v.m_btLeave})
    b->ShowWindow(SW_HIDE);
}

void CGameClientDlg::ShowCallButtons(BYTE highest) {
  CGameClientView& v = m_GameClientView;
  ActiveGameFrame();
  v.m_btCallThree.ShowWindow(SW_SHOW);
  v.m_btCallNone.ShowWindow(SW_SHOW);
  // The call of three is open until someone has made it: enabled for a highest call of 2, disabled
  // for 3.
  v.m_btCallThree.EnableWindow(highest < 3);
  v.m_btCallNone.EnableWindow(TRUE);
}

void CGameClientDlg::ShowPlayButtons(bool passEnabled, bool hintEnabled) {
  CGameClientView& v = m_GameClientView;
  ActiveGameFrame();
  v.m_btOutCard.ShowWindow(SW_SHOW);
  v.m_btPassCard.ShowWindow(SW_SHOW);
  v.m_btOutPrompt.ShowWindow(SW_SHOW);
  // Depends on the cards raised at this moment; OnLeftHitCard and the hint refresh it when the
  // selection changes.
  v.m_btOutCard.EnableWindow(CanPlaySelection());
  v.m_btPassCard.EnableWindow(passEnabled);
  v.m_btOutPrompt.EnableWindow(hintEnabled);
}

// With sendRequest false the flag, buttons and chat line change without a request to the server. A
// watcher's buttons are left alone.
void CGameClientDlg::StartTrustee(bool on, bool sendRequest) {
  m_bTrustee = on;
  CGameClientView& v = m_GameClientView;
  if (!IsLookonMode()) {
    v.m_btTrusteeOn.ShowWindow(on ? SW_HIDE : SW_SHOW);
    v.m_btTrusteeOff.ShowWindow(on ? SW_SHOW : SW_HIDE);
  }
  InsertSystemString(on ? "使用托管功能, 程序进入自动代打状态!" : "取消托管功能. ");
  if (sendRequest) Send(MakeTrustee(Me(), on));
}

// Tells whether the raised cards form a legal play that beats the table, or any legal play when
// the table is empty. On success it also fills m_cbOwnConcrete with what the wild cards stand for,
// so OnOutCard must call it again before sending.
bool CGameClientDlg::CanPlaySelection() {
  CCardControl& hand = m_GameClientView.m_HandCards[kMeSeat];
  if (!hand.GetSafeHwnd() || !hand.IsWindowVisible()) return false;
  BYTE selection[kMaxHandCards] = {};
  const BYTE n = static_cast<BYTE>(hand.GetShootCards(selection, kMaxHandCards));
  if (n == 0) return false;
  m_GameRules.SortHandCards(selection, n, 0);
  const std::uint32_t mask = m_GameRules.GetTypeMask(selection, n);
  if (mask == 0) return false;
  if (m_cbTableCount > 0) {
    // The selection may fit several types; this picks the one that answers the table's play, with
    // 0 meaning none does.
    const BYTE type = CGameRules::CompareType(mask, m_dwTableMask, n, m_cbTableCount);
    if (type == 0 || !m_GameRules.CompareCards(m_cbTableCards, selection, m_cbTableCount, n)) return false;
    // The mask is narrowed to the winning type, so the wild cards are resolved for that type and
    // not for another one the selection also fits.
    m_GameRules.MaskToCards(CGameRules::TypeBit(0, type), selection, n, m_cbOwnConcrete);
    return true;
  }
  m_GameRules.MaskToCards(mask, selection, n, m_cbOwnConcrete);
  return true;
}

// ---- timers ------------------------------------------------------------------------------

void CGameClientDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case IDI_LEAD_AGAIN:
      KillTimer(IDI_LEAD_AGAIN);
      LeadAgain();
      return;
    case IDI_DEAL:
      // Each tick shows one more card per seat. The row is a sorted copy, so m_cbDealBuffer keeps
      // the dealing order from which the next tick takes its longer prefix.
      if (m_cbDealShown < DEAL_CARDS) {
        ++m_cbDealShown;
        m_cbDealRemaining = static_cast<BYTE>(DEAL_CARDS - m_cbDealShown);
        for (WORD c = 0; c < GAME_PLAYER; ++c) {
          BYTE row[DEAL_CARDS] = {};
          std::memcpy(row, m_cbDealBuffer[c], m_cbDealShown);
          m_GameRules.SortHandCards(row, m_cbDealShown, 0);
          Hand(c).SetCards(row, m_cbDealShown);
        }
        Sound("DISPATCH_CARD");
      }
      // Tested after the increment, so the tick that shows the last card also ends the deal.
      if (m_cbDealShown >= DEAL_CARDS) EndDeal();
      return;
    case IDI_WILD: {
      ++m_cbWildTicks;
      if (m_cbWildTicks < kWildFrames) {
        const int r = std::rand() % 52;
        // Builds a random face for the animation: r = 30 gives suit 2 and value 5, so 0x25. As 4
        // and 13 share no factor, the 52 values of r give 52 different cards.
        const BYTE card = static_cast<BYTE>(((r & 3) << 4) | ((r % 13) + 1));
        m_GameClientView.SetWildPanel(true, card);
        return;
      }
      // The last tick replaces the random faces with the real wild card. The timer stops first, so
      // the round is opened once.
      KillTimer(IDI_WILD);
      m_GameClientView.SetWildPanel(true, m_cbWildCard);
      StartPlayRound();
      return;
    }
    default:
      CClientDlgBase::OnTimer(id);
  }
}

void CGameClientDlg::FinishDeal() {
  KillTimer(IDI_DEAL);
  // Both counters at zero mean no deal is under way. EndDeal leaves them so, which makes a later
  // call do nothing beyond stopping the timer.
  if (m_cbDealRemaining == 0 && m_cbDealShown == 0) return;
  m_cbDealShown = DEAL_CARDS;
  m_cbDealRemaining = 0;
  // Replaces the partly dealt rows with the full stored hands, so cutting the animation short
  // loses no cards.
  for (WORD c = 0; c < GAME_PLAYER; ++c) SortHand(c);
  CGameClientView& v = m_GameClientView;
  v.m_HandCards[kMeSeat].SetSelectable(MayWatchCards() && !IsLookonMode());
  v.m_btSort.EnableWindow(!IsLookonMode());
}

// Opens the calling. The first caller's countdown runs on this client whoever that is, but the
// call buttons appear only for the player's own chair.
void CGameClientDlg::EndDeal() {
  FinishDeal();
  m_cbDealShown = 0;
  CGameClientView& v = m_GameClientView;
  if (IsMe(m_wFirstCaller)) {
    ShowCallButtons(0);
  }
  v.m_btStartShown.ShowWindow(SW_HIDE);
  v.m_btShowNow.ShowWindow(SW_HIDE);
  Sound("GAME_START");
  SetSeatCountdown(m_wFirstCaller, IDI_CALL_SCORE, kCountdown);
}

// Called when the wild-card reveal ends. Rules and controls take the wild card before the hands
// are sorted and drawn again; then either doubling or the first lead begins, depending on
// m_bDoubleRound.
void CGameClientDlg::StartPlayRound() {
  CGameClientView& v = m_GameClientView;
  m_GameRules.SetWildCard(m_cbWildCard);
  ApplyWildToControls();
  for (WORD c = 0; c < GAME_PLAYER; ++c) SortHand(c);
  v.m_HandCards[kMeSeat].SetSelectable(MayWatchCards() && !IsLookonMode());
  const WORD first = m_wCurrentUser;
  if (m_bDoubleRound) {
    if (IsMe(first)) {
      v.m_btDouble.ShowWindow(SW_SHOW);
      v.m_btNoDouble.ShowWindow(SW_SHOW);
      v.m_btDouble.EnableWindow(m_cbMayDouble[first] != 0);
      v.m_btNoDouble.EnableWindow(TRUE);
    }
  } else if (IsMe(first)) {
    ShowPlayButtons(false, true);
    // The first lead starts with the play button off, even if cards are raised; a click on a card
    // evaluates the selection and can turn it on.
    v.m_btOutCard.EnableWindow(FALSE);
    v.m_btShowAtPlay.ShowWindow(m_cbShown[first] ? SW_HIDE : SW_SHOW);
  }
  Sound("GAME_START");
  if (m_bDoubleRound)
    SetSeatCountdown(first, IDI_DOUBLE, first < GAME_PLAYER && m_cbMayDouble[first] ? kCountdown : kShortCountdown);
  else
    SetSeatCountdown(first, IDI_OUT_CARD, kCountdown);
}

void CGameClientDlg::LeadAgain() {
  CGameClientView& v = m_GameClientView;
  ClearPlayed();
  v.SetPassMark(-1, false);
  const WORD leader = m_wPendingLeader;
  // The pending leader is taken once and cleared; the chair then becomes the current one and gets
  // a new countdown.
  m_wPendingLeader = INVALID_CHAIR;
  m_wCurrentUser = leader;
  if (IsMe(leader)) {
    ShowPlayButtons(false, false);
  }
  v.m_btStartShown.ShowWindow(SW_HIDE);
  v.m_btShowNow.ShowWindow(SW_HIDE);
  SetSeatCountdown(leader, IDI_OUT_CARD, kCountdown);
}

// Acts on countdowns only for the player's own chair, and a watcher has none. The cases return
// false once they have acted and true while they wait.
bool CGameClientDlg::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  const bool mine = chair == Me() && !IsLookonMode();
  switch (timerId) {
    case IDI_OUT_CARD:
      if (!mine) return true;
      if (secondsLeft == 0 || (m_bTrustee && secondsLeft <= 29)) {
        if (secondsLeft == 0) ++m_wTimeouts;
        // The first two timeouts just play automatically; the third makes the count 3 and turns
        // trustee on for good. Plays trustee makes before zero are not counted as timeouts.
        if (!m_bTrustee && m_wTimeouts > 2) {
          m_wTimeouts = 0;
          m_GameClientView.m_btTrusteeOn.ShowWindow(SW_HIDE);
          m_GameClientView.m_btTrusteeOff.ShowWindow(SW_SHOW);
          InsertSystemString("由于您多次超时，切换为“系统托管”模式");
          m_bTrustee = true;
          Send(MakeTrustee(Me(), true));
        }
        AutoPlay();
        return false;
      }
      // No warning when the hand holds fewer cards than the play on the table, such as three cards
      // against five.
      if (secondsLeft <= 10 && m_cbHandCount >= m_cbTableCount) Sound("GAME_WARN");
      return true;
    case IDI_START_GAME:
      if (!mine) return true;
      if (secondsLeft == 0) {
        // A watcher never closes itself on a countdown (mine is false for one).
        PostMessage(WM_CLOSE);
        Send(MakeTrustee(Me(), true));
        return false;
      }
      if (secondsLeft <= 10) Sound("GAME_WARN");
      return true;
    case IDI_CALL_SCORE:
    case IDI_DOUBLE:
    case IDI_ROB_BANKER:
      if (!mine) return true;
      // Running out of time, or trustee with 27 seconds or fewer left, answers with a refusal
      // through the same handlers as the buttons, which also stop the countdown.
      if (secondsLeft == 0 || (m_bTrustee && secondsLeft <= 27)) {
        if (timerId == IDI_CALL_SCORE)
          OnCallScore(CALL_NONE);
        else if (timerId == IDI_DOUBLE)
          OnDouble(0);
        else
          OnRobBanker(0);
        return false;
      }
      if (secondsLeft <= 10) Sound("GAME_WARN");
      return true;
    case IDI_MATCH_END:
      if (mine && secondsLeft == 0) {
        SendSwitchTable(nullptr, 0);
        return false;
      }
      return true;
    default:
      return false;
  }
}

// Shared by trustee and timeouts. If the hint finds nothing, OnPassCard still refuses to pass
// where passing is not offered.
void CGameClientDlg::AutoPlay() {
  // The hint raises a beating hand or passes; then the play goes out.
  if (!OnOutPromptSelect()) {
    OnPassCard();
    return;
  }
  // OnOutCard ignores a hidden or disabled button, so it is shown and enabled first. The selection
  // itself is still checked there.
  m_GameClientView.m_btOutCard.ShowWindow(SW_SHOW);
  m_GameClientView.m_btOutCard.EnableWindow(TRUE);
  OnOutCard();
}

// ---- player actions ----------------------------------------------------------------------

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  KillGameTimer(IDI_START_GAME);
  CGameClientView& v = m_GameClientView;
  // Trustee carries over from hand to hand, while ClearHandState would switch it off.
  const bool trustee = m_bTrustee;
  ClearHandState();
  m_bTrustee = trustee;
  KillTimer(IDI_LEAD_AGAIN);
  KillTimer(IDI_DEAL);
  KillTimer(IDI_WILD);
  v.SetBanker(kNoSeat, 0);
  v.SetTimes(1);
  v.SetCallState(-1, 0);
  v.SetPassMark(-1, false);
  v.SetCardCount(-1, 0);
  v.SetNoBiggerTip(false);
  v.SetWaitCall(false);
  v.SetWildPanel(false, 0);
  v.SetWildCard(0, 0);
  for (WORD s = 0; s < kViewSeats; ++s) {
    v.SetShownMark(s, false);
    v.SetDoubleMark(s, 0);
  }
  v.m_btStart.ShowWindow(SW_HIDE);
  v.m_btStartShown.ShowWindow(SW_HIDE);
  for (CCardControl& c : v.m_HandCards) c.SetCards(nullptr, 0);
  ClearPlayed();
  v.m_BackCards.SetCards(nullptr, 0);
  v.m_ScoreView.ShowWindow(SW_HIDE);
  // A watcher's table is cleared in the same way, but no ready request goes out.
  if (!IsLookonMode()) SendUserReady(nullptr, 0);
  return 0;
}

LRESULT CGameClientDlg::OnStartShown(WPARAM, LPARAM) {
  m_GameClientView.m_btStartShown.ShowWindow(SW_HIDE);
  // The request to show cards goes out before the ready request that OnStart sends.
  Send(MakeShowCard(Me(), SHOW_AT_START));
  return OnStart();
}

LRESULT CGameClientDlg::OnShowNow(WPARAM, LPARAM) {
  Send(MakeShowCard(Me(), SHOW_NOW));
  return 0;
}

LRESULT CGameClientDlg::OnShowAtPlay(WPARAM, LPARAM) {
  Send(MakeShowAtPlay());
  return 0;
}

LRESULT CGameClientDlg::OnCallScore(WPARAM call, LPARAM) {
  if (IsLookonMode()) return 0;
  // Stopping the countdown first keeps it from answering a second time with a refusal.
  KillGameTimer(IDI_CALL_SCORE);
  m_GameClientView.m_btCallThree.ShowWindow(SW_HIDE);
  m_GameClientView.m_btCallNone.ShowWindow(SW_HIDE);
  Send(MakeCallScore(static_cast<BYTE>(call)));
  return 0;
}

LRESULT CGameClientDlg::OnRobBanker(WPARAM rob, LPARAM) {
  if (IsLookonMode()) return 0;
  KillGameTimer(IDI_ROB_BANKER);
  m_GameClientView.m_btRob.ShowWindow(SW_HIDE);
  m_GameClientView.m_btNoRob.ShowWindow(SW_HIDE);
  Send(MakeRobBanker(rob != 0));
  return 0;
}

LRESULT CGameClientDlg::OnDouble(WPARAM doubled, LPARAM) {
  if (IsLookonMode()) return 0;
  KillGameTimer(IDI_DOUBLE);
  m_GameClientView.m_btDouble.ShowWindow(SW_HIDE);
  m_GameClientView.m_btNoDouble.ShowWindow(SW_HIDE);
  Send(MakeDouble(doubled != 0));
  return 0;
}

LRESULT CGameClientDlg::OnOutCard(WPARAM, LPARAM) {
  CGameClientView& v = m_GameClientView;
  if (IsLookonMode() || Me() >= GAME_PLAYER) return 0;
  // Right clicks and AutoPlay arrive here as well, so the button's state serves as the test for
  // whether a play is due.
  if (!v.m_btOutCard.IsWindowVisible() || !v.m_btOutCard.IsWindowEnabled()) return 0;
  if (!CanPlaySelection()) return 0;
  KillGameTimer(IDI_OUT_CARD);
  for (CSkinButton* b : {&v.m_btOutCard, &v.m_btPassCard, &v.m_btOutPrompt, &v.m_btShowAtPlay})
    b->ShowWindow(SW_HIDE);
  v.SetNoBiggerTip(false);
  CCardControl& hand = v.m_HandCards[kMeSeat];
  BYTE cards[kMaxHandCards] = {};
  const BYTE n = static_cast<BYTE>(hand.GetShootCards(cards, kMaxHandCards));
  // Sorted in the same order as in CanPlaySelection, so that cards and m_cbOwnConcrete line up
  // index by index in the request.
  m_GameRules.SortHandCards(cards, n, 0);
  Send(MakeOutCard(cards, m_cbOwnConcrete, n));
  const WORD me = Me();
  if (!m_GameRules.RemoveCards(cards, n, m_cbHandCards, m_cbHandCount)) return 0;
  m_cbHandCount = static_cast<BYTE>(m_cbHandCount - n);
  // Reduced before the sounds are chosen: playing three of five cards leaves two, which selects
  // the two-left warning. The count stops at zero instead of wrapping.
  m_cbCardCount[me] = m_cbCardCount[me] >= n ? static_cast<BYTE>(m_cbCardCount[me] - n) : 0;
  PlayOutCardSounds(me, cards, n);
  Played(me).SetCards(cards, n);
  // m_bSortGrouped holds what the next press of the sort button will do, so its opposite is the
  // order now on screen and is kept after the play.
  SortHand(me, !m_bSortGrouped);
  return 0;
}

LRESULT CGameClientDlg::OnPassCard(WPARAM, LPARAM) {
  CGameClientView& v = m_GameClientView;
  if (IsLookonMode()) return 0;
  // Only when offered, and never to the leader of an empty table.
  if (!v.m_btPassCard.IsWindowVisible() || !v.m_btPassCard.IsWindowEnabled() || m_cbTableCount == 0) return 0;
  KillGameTimer(IDI_OUT_CARD);
  for (CSkinButton* b : {&v.m_btOutCard, &v.m_btPassCard, &v.m_btOutPrompt}) b->ShowWindow(SW_HIDE);
  v.SetNoBiggerTip(false);
  Send(MakePassCard());
  v.SetPassMark(kMeSeat, true);
  Sound("PASS_CARD");
  // Lowers the raised cards so a selection from this turn is not carried into the next.
  v.m_HandCards[kMeSeat].SetShootAll(false);
  return 0;
}

// Raises the cards the rules suggest against the table and returns false when there is nothing to
// play. The play button is refreshed afterwards because its check reads the raised cards.
bool CGameClientDlg::OnOutPromptSelect() {
  tagCardSearchResult result{};
  if (!m_GameRules.SearchOutCard(m_cbHandCards, m_cbHandCount, m_cbTableCards, m_cbTableCount, result,
                                 m_cbTableConcrete) ||
      result.cbCardCount == 0)
    return false;
  m_GameClientView.m_HandCards[kMeSeat].SetShootCards(result.cbResultCard, result.cbCardCount);
  m_GameClientView.m_btOutCard.EnableWindow(CanPlaySelection());
  return true;
}

LRESULT CGameClientDlg::OnOutPrompt(WPARAM, LPARAM) {
  // With no beating play the hint passes at once; on an empty table OnPassCard declines to.
  if (!OnOutPromptSelect()) OnPassCard();
  return 0;
}

LRESULT CGameClientDlg::OnTrustee(WPARAM on, LPARAM) {
  if (IsLookonMode()) return 0;
  const bool want = on != 0;
  // Asking for the state already set sends no second request.
  if (want == m_bTrustee) return 0;
  StartTrustee(want, true);
  return 0;
}

LRESULT CGameClientDlg::OnSortHand(WPARAM, LPARAM) {
  SortHand(Me(), m_bSortGrouped);
  // Flipped after sorting: from true, the first press groups the hand and leaves the flag false,
  // so the next press sorts by order again and the button shows that choice.
  m_bSortGrouped = !m_bSortGrouped;
  m_GameClientView.m_btSort.SetButtonImage(m_bSortGrouped ? kSortBySize : kSortByCount, AfxGetInstanceHandle(),
                                           false, 5);
  return 0;
}

LRESULT CGameClientDlg::OnSwitchTable(WPARAM, LPARAM) {
  if (!IsLookonMode()) SendSwitchTable(nullptr, 0);
  return 0;
}

LRESULT CGameClientDlg::OnLeave(WPARAM, LPARAM) {
  PostMessage(WM_CLOSE);
  return 0;
}

LRESULT CGameClientDlg::OnLeftHitCard(WPARAM, LPARAM) {
  // A click changes the raised cards, so the play button is judged again on the new selection.
  m_GameClientView.m_btOutCard.EnableWindow(CanPlaySelection());
  return 0;
}

}  // namespace joskar
