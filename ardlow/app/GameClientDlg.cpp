// Ardlow's game dialog: start-up, reset, options, watching, seats, window
// timers, the requests and the sounds.

#include "ardlow/app/GameClientDlg.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ardlow/app/OptionDialog.h"
#include "ardlow/controls/ControlMessages.h"
#include "win/textcodec.h"

namespace ardlow {

// Sets the dialog up, carries its options between the profile, the members and the table scene,
// and gives the other parts their way out: Send for requests, Sound and PlayVoice for audio. The
// scene is one global object that the dialog and its view share, while the state of the game stays
// in the dialog's members. Messages reach the handlers through the message map, and window timers
// are sorted out in OnTimer before the base sees them.
CHgeTableScene g_TableScene;

namespace {
// Set by the constructor and cleared by the destructor; CreateGameDialog hands out this dialog
// again while the pointer is set.
CGameClientDlg* g_pGameClientDlg = nullptr;

// The view alone on a screen up to 800 pixels wide, maximised up to 1440,
// else 1440 x 900 where the window is.
constexpr common::ClientLook kLook{.title = kTitle,
                                   .maxWidth = 1440,
                                   .maxHeight = 900,
                                   .narrowWidth = 800,
                                   .keepPlace = true,
                                   .sounds = true};
}  // namespace

CGameClientDlg* GetGameClientDlg() { return g_pGameClientDlg; }

// The base is constructed before the members, so at this point m_GameClientView is only an
// address: the base constructor may keep the pointer but must not use the view.
CGameClientDlg::CGameClientDlg() : CClientDlgBase(&m_GameClientView, kLook) { g_pGameClientDlg = this; }

CGameClientDlg::~CGameClientDlg() {
  // The test leaves the pointer alone if another dialog has taken it over in the meantime.
  if (g_pGameClientDlg == this) g_pGameClientDlg = nullptr;
}

const MessageMap* CGameClientDlg::GetMessageMap() const {
  // Built once, on the first call, and then shared. IDM_OUT_CARD and IDM_CARD_OUT both lead to
  // OnOutCard, so the two ways of playing pass the same button check.
  static const MessageMap map = MessageMap(CClientDlgBase::GetMessageMap())
                                    .On(IDM_START, &CGameClientDlg::OnStart)
                                    .On(IDM_OUT_CARD, &CGameClientDlg::OnOutCard)
                                    .On(IDM_PASS_CARD, &CGameClientDlg::OnPassCard)
                                    .On(IDM_CALL_SCORE, &CGameClientDlg::OnCallScore)
                                    .On(IDM_HINT, &CGameClientDlg::OnHint)
                                    .On(IDM_TRUSTEE, &CGameClientDlg::OnTrustee)
                                    .On(IDM_SORT_CARDS, &CGameClientDlg::OnSortCards)
                                    .On(IDM_QUICK_PICK, &CGameClientDlg::OnQuickPick)
                                    .On(IDM_SWITCH_TABLE, &CGameClientDlg::OnSwitchTable)
                                    .On(IDM_DOUBLE, &CGameClientDlg::OnDouble)
                                    .On(IDM_AFTER_END, &CGameClientDlg::OnAfterEnd)
                                    .On(IDM_CARD_SELECTED, &CGameClientDlg::OnCardSelected)
                                    .On(IDM_CARD_OUT, &CGameClientDlg::OnOutCard);
  return &map;
}

// ---- frame hooks --------------------------------------------------------------------------------

bool CGameClientDlg::InitGameClient() {
  ShowTitleAndIcon();
  FitToScreen();
  // A stored value outside the range falls back to the default: 30 becomes 20, while 12 stays 12.
  m_fCardSpace = static_cast<float>(CheckedCardSpace(kCardSpaceOption.Read()));
  m_cbDeasilOrder = kDeasilOrderOption.Read() != 0 ? 1 : 0;
  m_cbDialect = kDialectOption.Read() != 0 ? 1 : 0;
  m_cbMandarin = kMandarinOption.Read() != 0 ? 1 : 0;
  m_cbSound = IsEnableSound() ? 1 : 0;
  CHgeTableScene& s = g_TableScene;
  if (CHgeCardControl* hand = s.Hand(1)) {
    hand->SetSpacing(m_fCardSpace, 0, 20);
    // Needs the dialog's window to exist already, since GetSafeHwnd gives null before that.
    hand->SetOwner(GetSafeHwnd());
  }
  if (s.BackCards()) s.BackCards()->SetOwner(GetSafeHwnd());
  s.SetDeasilOrder(m_cbDeasilOrder != 0);
  s.Relayout();
  SetBackgroundMusic(kMusicOption.Read() != 0);
  // Taken from m_nBackMusic after the call above, so the flag follows the music state and not the
  // stored wish.
  m_cbBackMusic = m_nBackMusic != 0 ? 1 : 0;
  return true;
}

void CGameClientDlg::ResetGameClient() {
  m_cbHandCount = 0;
  m_wBankerUser = INVALID_CHAIR;
  m_wTimes = 1;
  std::memset(m_cbCardCount, 0, sizeof m_cbCardCount);
  std::memset(m_cbHandCards, 0, sizeof m_cbHandCards);
  m_cbTrustee = m_cbTurnType = m_cbTurnCount = 0;
  std::memset(m_cbTurnCards, 0, sizeof m_cbTurnCards);
  // Dealt hands are sorted by mode 0, so starting at 1 makes the first sort click visible.
  m_cbSortMode = 1;
  m_wMostUser = m_wFirstCaller = INVALID_CHAIR;
  m_cbTimeOuts = m_cbHintIndex = m_cbDealLeft = m_cbDealShown = 0;
  std::memset(m_cbDealCards, 0, sizeof m_cbDealCards);
  KillGameTimer(0);
  // These two are window timers, apart from the seat countdowns. A deal tick after the reset would
  // find m_cbDealLeft at 0 and run the end of the deal on an empty hand.
  KillTimer(IDI_MOST_CARD);
  KillTimer(IDI_DEAL);
  m_HistoryScore.ResetData();
}

void CGameClientDlg::ShowGameOptions() {
  COptionDialog dialog(this);
  dialog.m_cbDeasilOrder = g_TableScene.GetDeasilOrder() ? 1 : 0;
  // Adding a half rounds to the nearest whole pixel; the cast alone would turn 19.99 into 19.
  dialog.m_nCardSpace = static_cast<UINT>(m_fCardSpace + 0.5f);
  m_cbAllowLookon = IsAllowUserLookon() ? 1 : 0;
  // A false result leaves before the steps below are applied or stored. The three listed options
  // are handed over together with their keys; spacing and seat order are written at the end of
  // this method.
  if (!RunOptionDialog(dialog, {{m_cbAllowLookon, dialog.m_cbAllowLookon, kAllowLookonOption},
                                {m_cbDialect, dialog.m_cbDialect, kDialectOption},
                                {m_cbMandarin, dialog.m_cbMandarin, kMandarinOption}}))
    return;
  m_cbDeasilOrder = dialog.m_cbDeasilOrder;
  m_fCardSpace = static_cast<float>(CheckedCardSpace(static_cast<int>(dialog.m_nCardSpace)));
  m_cbSound = IsEnableSound() ? 1 : 0;
  g_TableScene.SetDeasilOrder(m_cbDeasilOrder != 0);
  if (CHgeCardControl* hand = g_TableScene.Hand(1)) hand->SetSpacing(m_fCardSpace, 0, 20);
  AllowUserLookon(0, m_cbAllowLookon != 0);
  m_cbBackMusic = m_nBackMusic != 0 ? 1 : 0;
  kCardSpaceOption.Write(static_cast<int>(m_fCardSpace));
  kDeasilOrderOption.Write(m_cbDeasilOrder);
}

// A watcher sees the player's faces while the player allows it; the player
// always sees his own.
void CGameClientDlg::OnWatchModeChanged() {
  if (CHgeCardControl* hand = g_TableScene.Hand(1)) hand->SetShowFaces(ShowsOwnFaces());
}

void CGameClientDlg::OnEventUserEnter(const tagUserData* user, WORD chair, bool watching) {
  CClientDlgBase::OnEventUserEnter(user, chair, watching);
  if (watching || chair >= GAME_PLAYER) return;
  // The score history belongs to a chair, so it is cleared before the tips are redrawn; otherwise
  // a newcomer would be shown with the results of the player before him.
  m_HistoryScore.ClearChair(chair);
  RefreshTips(chair);
}

void CGameClientDlg::OnEventUserLeave(const tagUserData* user, WORD chair, bool watching) {
  CClientDlgBase::OnEventUserLeave(user, chair, watching);
  if (watching || chair >= GAME_PLAYER) return;
  m_HistoryScore.ClearChair(chair);
  if (CUserTipsPanel* tips = g_TableScene.Tips()) tips->ClearSeat(Seat(chair));
}

void CGameClientDlg::RefreshTips(WORD chair) {
  CUserTipsPanel* tips = g_TableScene.Tips();
  if (!tips || chair >= GAME_PLAYER) return;
  const tagUserData* user = GetUserData(chair);
  tips->SetSeat(Seat(chair), user ? user->szName : nullptr, m_HistoryScore.GetHistoryScore(chair));
}


void CGameClientDlg::OnTimer(UINT_PTR id) {
  if (id == IDI_DEAL) return OnDealTick();
  // Without a waiting winner the tick goes to the base. OnRoundWon clears m_wMostUser, so one won
  // round is handled once.
  if (id == IDI_MOST_CARD && m_wMostUser != INVALID_CHAIR) return OnRoundWon();
  CClientDlgBase::OnTimer(id);
}

// ---- helpers ------------------------------------------------------------------------------------

void CGameClientDlg::Send(const Request& request) {
  if (IsLookonMode()) return;  // a watcher never sends a game request
  if (request.cbData.empty())
    SendData(request.wSubCmd);
  else
    SendData(request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

void CGameClientDlg::Sound(const char* name) { PlayGameSound(AfxGetInstanceHandle(), name); }

void CGameClientDlg::ChatLine(const std::string& utf8) { InsertSystemString(utf8.c_str()); }

void CGameClientDlg::SetBackgroundMusic(bool on) {
  if (!on) {
    SetBackMusic(0);
    return;
  }
  // Music that is already playing goes on, so switching it on twice does not change the tune.
  if (IsMusicPlaying()) return;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // The remainder is 0, 1 or 2, which picks bg0.mp3, bg1.mp3 or bg2.mp3.
  const std::string tune = std::string(kSoundFolder) + "\\bg" + std::to_string(std::rand() % 3) + ".mp3";
  StartMusicFile(tune, common::MusicOptions(kMusicOption, {nullptr, nullptr, kMusicVolume}));
  SetBackMusic(1);
}

void CGameClientDlg::PlayVoice(WORD chair, const BYTE* cards, BYTE count, BYTE kind) {
  if (!IsEnableSound() || (!m_cbDialect && !m_cbMandarin)) return;
  // A chair out of range and an empty chair both give null and stay silent, because the voice file
  // depends on the user's gender.
  const tagUserData* user = chair < GAME_PLAYER ? GetUserData(chair) : nullptr;
  if (!user) return;
  std::string word;
  if (kind <= 3) {
    word = "score" + std::to_string(kind);
  } else if (kind == 4) {
    word = "baojing2";
  } else if (kind == 5) {
    word = "baojing1";
  } else if (kind == 7) {
    word = "ti";
  } else if (kind == 8) {
    word = "buti";
  } else if (kind == 6) {
    // The count is tested first, so a pass may hand over null cards; it becomes HAND_INVALID and
    // gets the pass word.
    const BYTE type = count == 0 ? BYTE{HAND_INVALID} : m_GameRules.GetCardType(cards, count);
    switch (type) {
      case HAND_INVALID: word = "buyao"; break;
      case HAND_SINGLE: word = "dan" + std::to_string(cards[0] & MASK_VALUE); break;
      case HAND_PAIR: word = "dui" + std::to_string(cards[0] & MASK_VALUE); break;
      case HAND_THREE: word = "sanzhang"; break;
      case HAND_STRAIGHT: word = "danshun"; break;
      case HAND_PAIR_STRAIGHT: word = "shuangshun"; break;
      case HAND_PLANE: word = "feiji"; break;
      // One triple with its single makes 4 cards. A longer hand of this type, such as 8 cards from
      // two triples and two singles, is spoken as a plane; with pairs the step is from 5 to 10.
      case HAND_THREE_WITH_ONE: word = count > 4 ? "feiji" : "sandaiyi"; break;
      case HAND_THREE_WITH_PAIR: word = count >= 6 ? "feiji" : "sandaier"; break;
      case HAND_FOUR_WITH_TWO:
      case HAND_FOUR_WITH_TWO_PAIRS: word = "sidaier"; break;
      case HAND_BOMB: word = "zhadan"; break;
      case HAND_ROCKET: word = "shuangwang"; break;
      default: break;
    }
    if ((type == HAND_PLANE || type == HAND_THREE_WITH_ONE) && count > 4) Sound("PLANE");
    else if (type == HAND_THREE_WITH_PAIR && count >= 6) Sound("PLANE");
  }
  if (word.empty()) return;
  // With both voices switched on, the dialect wins.
  const char* dialect = m_cbDialect ? kDialectFolder : kMandarinFolder;
  PlaySoundFile(common::VoicePath(kSoundFolder, dialect, user->cbGender, word.c_str()));
}

void CGameClientDlg::PlayHandSounds(WORD chair, const BYTE* cards, BYTE count) {
  Sound("OUT_CARD");
  // Read after OnSubOutCard has taken the played cards off, so this is the number still held. A
  // chair with 2 left gets the warning in place of the name of its hand.
  const BYTE left = chair < GAME_PLAYER ? m_cbCardCount[chair] : 0;
  if (left == 2) PlayVoice(chair, nullptr, 0, 4);
  else if (left == 1) PlayVoice(chair, nullptr, 0, 5);
  else if (left > 2) PlayVoice(chair, cards, count, 6);
  if (m_cbTurnType == HAND_BOMB || m_cbTurnType == HAND_ROCKET) Sound("BOMB_CARD");
}

}  // namespace ardlow
