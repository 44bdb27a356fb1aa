/*
 * Runs the player's side of a mahjong table: it turns server records into table state and
 * pictures, and the player's input into requests. Records enter through OnGameCommand and
 * OnGameScene and reach a Handle overload, which updates state kept by chair and then the view,
 * whose seats come from ViewOf. Input arrives as IDM_ messages, and SendRequest passes it on only
 * for a player, not a watcher. My hand lives in the histogram m_cbTileIndex, from which ShowMyHand
 * redraws it. A discard waits in m_wOutTileUser and m_cbOutTile until the next draw moves it to
 * the pile or a claim takes it. OnSeatTimer acts when time runs out.
 */
#include "nesbet/app/GameClientDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/client/RecordDispatch.h"
#include "mahjong/controls/OptionDialog.h"
#include "mahjong/controls/VoiceFiles.h"
#include "win/textcodec.h"

namespace nesbet {

using mahjong::CDiscardTiles;
using mahjong::CHandTileControl;
using mahjong::CMeldTiles;
using mahjong::COpponentHand;
using mahjong::CWallTiles;

namespace {

constexpr UINT kStartSeconds = 30;
constexpr UINT kSeaBottomSeconds = 20;
constexpr WORD kTimeOutsToTrustee = 3;
constexpr char kSoundFolder[] = "Sound\\Nesbet";
constexpr const char* kTracks[] = {"Sound\\Nesbet\\Music\\BACK_GROUND_0.mp3", "Sound\\Nesbet\\Music\\BACK_GROUND_1.mp3",
                                   "Sound\\Nesbet\\Music\\BACK_GROUND_2.mp3"};

std::string EventSound(const char* name) { return std::string(kSoundFolder) + "\\" + name + ".mp3"; }

// Nesbet's claim words: 上 for every chi, and the fourth tile added to a peng.
const char* ActionWord(BYTE action) {
  // Matches whole codes, not bits: a mask with several actions set falls to the default, and
  // PlayActionVoice then stays silent.
  switch (action) {
    case 0: return "OUT_CARD";
    case ACT_CHI_LEFT:
    case ACT_CHI_CENTER:
    case ACT_CHI_RIGHT: return "SHANG";
    case ACT_PENG: return "PENG";
    case ACT_GANG: return "GANG";
    case ACT_HU: return "HU";
    case ACT_FILL: return "FILL";
    default: return nullptr;
  }
}

}  // namespace

// The base receives the address of a member that is constructed only after the base constructor
// has returned, so the base may store the pointer there but not use the view through it.
CGameClientDlg::CGameClientDlg() : common::CClientDlgBase(&m_GameClientView, {"Nesbet", 128, 1440, 900}) {}

CGameClientDlg::~CGameClientDlg() = default;

const MessageMap* CGameClientDlg::GetMessageMap() const {
  // Built on the first call and kept from then on; the entries here extend the frame's own map.
  static const MessageMap map = MessageMap(CGameFrameDlg::GetMessageMap())
                                    .On(IDM_START, &CGameClientDlg::OnStart)
                                    .On(IDM_OUT_CARD, &CGameClientDlg::OnOutCard)
                                    .On(IDM_SEA_BOTTOM, &CGameClientDlg::OnSeaBottom)
                                    .On(IDM_TRUSTEE, &CGameClientDlg::OnTrustee)
                                    .On(IDM_LISTEN, &CGameClientDlg::OnListen)
                                    .On(IDM_OPERATE, &CGameClientDlg::OnOperate);
  return &map;
}

// ---- set-up ----------------------------------------------------------------------------

bool CGameClientDlg::InitGameClient() {
  ShowTitleAndIcon();
  mahjong::g_TileResource.LoadResource(kNesbetTiles.pictures);
  m_bAllowLookon = kAllowLookOn.Read() ? 1 : 0;
  m_bLocalism = kLocalism.Read() ? 1 : 0;
  m_bMandarin = kMandarin.Read() ? 1 : 0;
  // The track is loaded whatever the switch says; it plays while it is on.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  StartMusicFile(kTracks[std::rand() % 3], common::MusicOptions(kBgSound));
  return true;
}

void CGameClientDlg::StartBackMusic() {
  // With the switch off no new track is started, so the timer after a round and the options dialog
  // can both come through here.
  if (m_nBackMusic == 0) return;
  StartMusicFile(kTracks[std::rand() % 3], common::MusicOptions(kBgSound));
}

// Clears the model only; the view's own copies are left to OnStart and the handlers. Unlike
// OnStart, it also drops the score history, which otherwise runs on from round to round.
void CGameClientDlg::ResetGameClient() {
  m_wBankerUser = m_wCurrentUser = m_wOperateUser = INVALID_CHAIR;
  m_bListenLock = 0;
  m_bSeaBottom = 0;
  m_cbSeaBottomTile = 0;
  m_Wall = mahjong::CWallModel{};
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
  std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
  std::memset(m_cbDiscardTiles, 0, sizeof(m_cbDiscardTiles));
  std::memset(m_cbMeldCount, 0, sizeof(m_cbMeldCount));
  std::memset(m_MeldItems, 0, sizeof(m_MeldItems));
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  m_HistoryScore.ResetData();
}

void CGameClientDlg::ShowGameOptions() {
  mahjong::COptionDialog dialog(kNesbetOptions);
  dialog.m_bAllowLookon = m_bAllowLookon;
  // Remembered before the dialog runs, because the comparison below needs the earlier value. Music
  // is started only when the setting has changed and is now on; pressing OK without a change
  // leaves the running track alone.
  const int music = m_nBackMusic;
  if (!RunOptionDialog(dialog, {{m_bLocalism, dialog.m_bDialect, kLocalism},
                                {m_bMandarin, dialog.m_bMandarin, kMandarin}}))
    return;
  AllowUserLookon(0, dialog.m_bAllowLookon != 0);
  m_bAllowLookon = dialog.m_bAllowLookon;
  kAllowLookOn.Write(m_bAllowLookon);
  if (m_nBackMusic != music && m_nBackMusic != 0) StartBackMusic();
}

void CGameClientDlg::OnWatchModeChanged() {
  m_GameClientView.m_HandControl.SetDisplayFaces(IsAllowLookon());
  m_GameClientView.UpdateGameView(nullptr);
}

void CGameClientDlg::OnEventUserEnter(const tagUserData* user, WORD chair, bool watching) {
  CGameFrameDlg::OnEventUserEnter(user, chair, watching);
  // A watcher comes with a chair number too. Without this return, one arriving or leaving would
  // wipe the score history of the player who sits there.
  if (watching) return;
  m_HistoryScore.ClearChair(chair);
  m_GameClientView.UpdateGameView(nullptr);
}

void CGameClientDlg::OnEventUserLeave(const tagUserData* user, WORD chair, bool watching) {
  CGameFrameDlg::OnEventUserLeave(user, chair, watching);
  if (watching) return;
  m_HistoryScore.ClearChair(chair);
  m_GameClientView.UpdateGameView(nullptr);
}

void CGameClientDlg::OnTimer(UINT_PTR id) {
  if (id != IDT_MUSIC) {
    common::CClientDlgBase::OnTimer(id);
    return;
  }
  // SetTimer repeats until it is killed, so this makes the 5 second pause set at the end of a
  // round fire once. Without it the music would restart every 5 seconds.
  KillTimer(IDT_MUSIC);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  StartBackMusic();
}

// ---- small helpers -----------------------------------------------------------------------

MeldList CGameClientDlg::MyMelds() const {
  // Without a valid chair the result is an empty list, so the rule functions can be called
  // regardless. The count is capped so that a larger one from a server record cannot reach past
  // the array.
  const WORD me = MeChair();
  return IsChair(me) ? MeldList(m_MeldItems[me], std::min<int>(m_cbMeldCount[me], MAX_MELD)) : MeldList();
}

void CGameClientDlg::SendRequest(const Request& request) {
  if (!IsPlaying()) return;  // a watcher never sends a game request
  SendData(request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

std::string CGameClientDlg::UserName(WORD chair) const {
  // An empty or invalid chair gives an empty string. The name is stored as a fixed-size GBK field,
  // while the rest of this code handles UTF-8, so texts built here must use this result and not
  // szName.
  const tagUserData* user = IsChair(chair) ? GetUserData(chair) : nullptr;
  return user ? textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)) : std::string();
}

// Rebuilds the displayed hand from the histogram, so the histogram must be updated first. With
// lastApart the last listed tile is shown as the current one: after a first peng 11 tiles are left
// and appear as 10 + 1, the form of a hand that has to discard. Otherwise the current tile is 0,
// meaning none.
void CGameClientDlg::ShowMyHand(bool lastApart) {
  BYTE tiles[MAX_HAND] = {};
  const std::size_t count = CGameRules::HistogramToTiles(m_cbTileIndex, tiles);
  CHandTileControl& hand = m_GameClientView.m_HandControl;
  if (lastApart && count > 0)
    hand.SetHandTiles(tiles, static_cast<WORD>(count - 1), tiles[count - 1]);
  else
    hand.SetHandTiles(tiles, static_cast<WORD>(count), 0);
}

// The claim window gets an offer: a gang on a discard names that tile, a gang
// of my own turn the gangs my hand allows (at most the window's four rows).
void CGameClientDlg::ShowOffer(BYTE tile, BYTE mask) {
  tagGangInfo gang{};
  if ((mask & (ACT_GANG | ACT_FILL)) != 0) {
    // No current user means that a discard is open to claims, so only that tile can make the gang.
    // On a player's turn, or when no tile is given as at the start of a round, the candidates come
    // from the hand and the melds. Without a gang bit the list stays empty.
    if (m_wCurrentUser == INVALID_CHAIR && tile != 0) {
      gang.cbCount = 1;
      gang.cbTiles[0] = tile;
    } else {
      CGameRules::AnalyseGangTiles(m_cbTileIndex, MyMelds(), gang);
    }
  }
  const int count = std::min<int>(gang.cbCount, MAX_GANG);
  m_GameClientView.m_ClaimWindow.SetControlInfo(tile, mask, gang.cbTiles, count);
}

void CGameClientDlg::StartOperateTimer(WORD chair, UINT trusteeSeconds, UINT seconds) {
  if (!IsChair(chair)) return;
  // The lock is tested before trusteeship, so my locked hand gets 10 seconds even while the
  // trustee is on. Neither applying, the caller's normal time stands.
  UINT s = seconds;
  if (chair == MeChair() && m_bListenLock)
    s = 10;
  else if (m_bTrustee)
    s = trusteeSeconds;
  SetGameTimer(chair, IDT_OPERATE, s);
}

void CGameClientDlg::ShowTrusteeButton() {
  m_GameClientView.SetTrusteePicture(m_bTrustee != 0);
}

void CGameClientDlg::ShowWall() {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const mahjong::CWallModel::Side& side = m_Wall.SideOf(chair);
    m_GameClientView.m_WallTiles[ViewOf(chair)].SetTakenCounts(side.front, side.back,
                                                               mahjong::CWallModel::kSideTiles);
  }
}

void CGameClientDlg::DrawFromWall(bool fromFront) {
  // The displays are refreshed only when the model could give a tile; otherwise nothing has
  // changed.
  if (!m_Wall.Take(fromFront)) return;
  ShowWall();
}

// Meld `index` of `chair` on its display: a concealed meld as backs, the
// fourth tile of a chair's own gang face down but at my seat.
void CGameClientDlg::SetMeldDisplay(WORD chair, int index, bool upgraded) {
  const tagMeldItem& item = m_MeldItems[chair][index];
  const WORD seat = ViewOf(chair);
  CMeldTiles& meld = m_GameClientView.m_MeldTiles[seat][index];
  BYTE tiles[4] = {};
  const int count = CGameRules::GetMeldTiles(item.cbKind, item.cbCenterTile, tiles);
  meld.SetTiles(tiles, static_cast<WORD>(count));
  meld.m_cbConcealed = (item.cbPublic != 0 || upgraded) ? 0 : 1;
  const bool ownGang = (item.cbKind & (ACT_GANG | ACT_FILL)) != 0 && item.wProvideUser == chair;
  // The conditional applies to the whole && expression. A gang whose tile came from another chair
  // keeps its fourth tile face up, since ownGang is false. Another seat's own gang gets 0. At my
  // seat an ACT_GANG gets 1, but an ACT_FILL made from my own tile gets 0.
  meld.m_cbFourthFaceUp = ownGang && !(seat == kOwnSeat && item.cbKind == ACT_GANG) ? 0 : 1;
}

// Empties the displays only. The counts, melds and histogram are cleared by the callers, and both
// have to be done or the next redraw brings old tiles back.
void CGameClientDlg::ClearTable() {
  CGameClientView& view = m_GameClientView;
  for (COpponentHand& hand : view.m_OpponentHand) hand.SetTileCount(0, 0);
  view.m_HandControl.SetHandTiles(nullptr, 0, 0);
  for (int seat = 0; seat < kViewSeats; ++seat) {
    view.m_TableTiles[seat].SetTiles(nullptr, 0);
    view.m_DiscardTiles[seat].SetTiles(nullptr, 0);
    for (CMeldTiles& meld : view.m_MeldTiles[seat]) meld.SetTiles(nullptr, 0);
  }
}

void CGameClientDlg::ShowHistory() {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    m_GameClientView.SetHistoryScore(ViewOf(chair), m_HistoryScore.GetHistoryScore(chair));
  m_GameClientView.UpdateGameView(nullptr);
}

bool CGameClientDlg::CheckListenDiscard(BYTE tile) const {
  // Before a listen is declared any discard will do. From then on the tile must be in the hand and
  // leave it ready to win. The check works on the histogram with the tile still in it, so it has
  // to run before RemoveTile.
  if (!m_bListenLock && !m_bListenPending) return true;
  const BYTE index = CGameRules::TileToIndex(tile);
  if (index >= MAX_INDEX || m_cbTileIndex[index] == 0) return false;
  return CGameRules::DiscardKeepsReady(m_cbTileIndex, MyMelds(), tile);
}

// ---- voices ----------------------------------------------------------------------------

std::string CGameClientDlg::VoiceFile(BYTE gender, const char* word) const {
  return common::VoicePath(kSoundFolder, m_bLocalism == 1 ? "方言" : "普通话", gender, word);
}

void CGameClientDlg::PlayTileVoice(WORD chair, BYTE tile) {
  const tagUserData* user = IsChair(chair) ? GetUserData(chair) : nullptr;
  if (!IsEnableSound() || user == nullptr) return;
  const std::string word = mahjong::TileVoiceWord(user->cbGender, tile);
  if (!word.empty()) PlaySoundFile(VoiceFile(user->cbGender, word.c_str()));
}

void CGameClientDlg::PlayActionVoice(WORD chair, BYTE action) {
  // Nothing is played with sound off, for an empty chair, or for an action without a word of its
  // own.
  const tagUserData* user = IsChair(chair) ? GetUserData(chair) : nullptr;
  const char* word = ActionWord(action);
  if (!IsEnableSound() || user == nullptr || word == nullptr) return;
  PlaySoundFile(VoiceFile(user->cbGender, word));
}

// ---- requests --------------------------------------------------------------------------

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  CGameClientView& view = m_GameClientView;
  KillGameTimer(IDT_START);
  // Only a player reports ready; the clearing below runs whether or not that was sent.
  if (IsPlaying()) SendUserReady(nullptr, 0);
  view.StartButton().ShowWindow(SW_HIDE);
  view.ShowSeaBottomButtons(false);
  view.m_ClaimWindow.ShowWindow(SW_HIDE);
  view.m_ScoreWindow.ShowWindow(SW_HIDE);
  view.SetPromptFlags(false, false);
  view.SetSeaBottomPrompt(false);
  view.SetBankerUser(kNoSeat);
  view.SetUserAction(kNoSeat, 0);
  view.SetOutCardInfo(kNoSeat, 0);
  view.SetListenFlag(kNoSeat, 0);
  view.SetCurrentUser(kNoSeat);
  ClearTable();
  // The banker of the last round is still in m_wBankerUser, although the view's mark was just
  // removed, and it places the idle wall. Before any round there is none, and chair 0 stands in.
  // The next tagGameStart lays the wall again with the real banker.
  m_Wall.Reset(IsChair(m_wBankerUser) ? m_wBankerUser : 0);
  ShowWall();
  m_bListenLock = 0;
  m_bSeaBottom = 0;
  m_cbSeaBottomTile = 0;
  m_wCurrentUser = m_wOperateUser = INVALID_CHAIR;
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
  // The tiles of the piles may stay as they are, because only entries below the count are read;
  // tagGameStart clears both.
  std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
  std::memset(m_cbMeldCount, 0, sizeof(m_cbMeldCount));
  std::memset(m_MeldItems, 0, sizeof(m_MeldItems));
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  return 0;
}

LRESULT CGameClientDlg::OnOutCard(WPARAM wp, LPARAM) {
  const BYTE tile = static_cast<BYTE>(wp);
  CGameClientView& view = m_GameClientView;
  // Discards come from clicks and from OnSeatTimer alike, so the turn and the hand are checked
  // here for both. A refused tile changes nothing and leaves the countdown running.
  if (!IsPlaying() || m_wCurrentUser != MeChair()) return 0;
  const BYTE index = CGameRules::TileToIndex(tile);
  if (index >= MAX_INDEX || m_cbTileIndex[index] == 0) return 0;
  // Once the listen is locked the hand is fixed, so only the tile just drawn may go.
  if (m_bListenLock && tile != view.m_HandControl.m_cbCurrentTile) return 0;
  if (m_bListenLock || m_bListenPending) {
    if (!CheckListenDiscard(tile)) {
      InsertSystemString("出此牌不符合游戏规则!");
      return 0;
    }
    // OnListen only announces the wish; the lock is taken here, with the first discard that passes
    // the check. A tile refused above leaves the listen pending, so the player can try another.
    if (m_bListenPending) {
      m_bListenLock = 1;
      m_bListenPending = 0;
      view.m_ClaimWindow.EnableListen(true);
    }
  }
  if (m_bSeaBottom && tile != m_cbSeaBottomTile) return 0;

  // The table is updated at once, without waiting for the server's answer. Giving up the turn
  // first means that a second click fails the check at the top and cannot send another discard.
  // When the server's tagOutCard comes back for my own tile, only the voice is left to do.
  m_wCurrentUser = INVALID_CHAIR;
  CGameRules::RemoveTile(m_cbTileIndex, tile);
  ShowMyHand(false);
  KillGameTimer(IDT_OPERATE);
  view.SetPromptFlags(false, false);
  view.SetUserAction(kNoSeat, 0);
  view.m_ClaimWindow.ShowWindow(SW_HIDE);
  view.SetOutCardInfo(kOwnSeat, tile);
  SendRequest(BuildOutCard(tile));
  return 0;
}

LRESULT CGameClientDlg::OnSeaBottom(WPARAM wp, LPARAM) {
  KillGameTimer(IDT_SEA_BOTTOM);
  // A wp of 1 sends false and any other value true; the countdown uses 1 when it runs out. The
  // chair sent is the one tagSeaBottom stored as the current user.
  SendRequest(BuildSeaBottom(wp != 1, m_wCurrentUser));
  m_GameClientView.ShowSeaBottomButtons(false);
  m_GameClientView.SetSeaBottomPrompt(false);
  return 0;
}

LRESULT CGameClientDlg::OnTrustee(WPARAM, LPARAM) {
  if (!IsPlaying()) return 0;  // a watcher's click sends nothing
  // The count must leave the limit here. If it stayed at 3, the next tick in OnSeatTimer would
  // switch the trustee on again right after the player had switched it off.
  if (m_wTimeOutCount >= kTimeOutsToTrustee) m_wTimeOutCount = 0;
  m_bTrustee = m_bTrustee ? 0 : 1;
  ShowTrusteeButton();
  InsertSystemString(m_bTrustee ? "您选择了托管功能." : "您取消了托管功能.");
  SendRequest(BuildTrustee(m_bTrustee != 0));
  return 0;
}

LRESULT CGameClientDlg::OnListen(WPARAM, LPARAM) {
  if (!IsPlaying()) return 0;
  // Nothing is sent yet: the listen takes effect with the next accepted discard in OnOutCard.
  m_bListenPending = 1;
  InsertSystemString("请选择胡口牌");
  m_GameClientView.m_ClaimWindow.ShowWindow(SW_HIDE);
  m_GameClientView.SetListenFlag(kOwnSeat, 1);
  return 0;
}

LRESULT CGameClientDlg::OnOperate(WPARAM wp, LPARAM lp) {
  const BYTE action = static_cast<BYTE>(wp), tile = static_cast<BYTE>(lp);
  CGameClientView& view = m_GameClientView;
  if (action == ACT_HU) {
    const tagUserData* me = GetUserData(MeChair());
    PlaySoundFile(VoiceFile(me ? me->cbGender : 0, "HU"));
  }
  if (m_wCurrentUser == MeChair() && action == 0) {
    view.m_ClaimWindow.ShowWindow(SW_HIDE);
    return 0;
  }
  if (!IsPlaying()) return 0;
  KillGameTimer(IDT_OPERATE);
  view.SetPromptFlags(false, true);
  view.m_ClaimWindow.ShowWindow(SW_HIDE);
  SendRequest(BuildOperate(action, tile));
  return 0;
}

// ---- countdowns --------------------------------------------------------------------------

BYTE CGameClientDlg::ChooseAutoDiscard() const {
  // The sea-bottom tile comes first, then the tile just drawn, then the first tile of the
  // histogram. The result is 0 only if there is none of these, and the caller then does nothing.
  BYTE tile = m_GameClientView.m_HandControl.m_cbCurrentTile;
  if (m_bSeaBottom && m_cbSeaBottomTile != 0) return m_cbSeaBottomTile;
  for (int k = 0; k < MAX_INDEX && tile == 0; ++k)
    if (m_cbTileIndex[k] > 0) tile = CGameRules::IndexToTile(static_cast<BYTE>(k));
  if (tile == 0 || CheckListenDiscard(tile)) return tile;
  // The first choice would break the listen, so a tile that keeps it is searched for. The loop
  // runs to the end, so of several the one with the highest index is taken: with indexes 3 and 12
  // both fitting, it is 12. If none fits, the first choice is returned and OnOutCard refuses it.
  for (int k = 0; k < MAX_INDEX; ++k) {
    const BYTE candidate = CGameRules::IndexToTile(static_cast<BYTE>(k));
    if (m_cbTileIndex[k] > 0 && CheckListenDiscard(candidate)) tile = candidate;
  }
  return tile;
}

bool CGameClientDlg::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  const bool mine = chair == MeChair() && IsPlaying();
  switch (timerId) {
    case IDT_START:
      if (!IsPlaying()) return true;  // a watcher never closes itself
      if (secondsLeft == 0) {
        // Posted, not sent, so this handler returns before the window begins to close.
        PostMessage(WM_CLOSE, 0, 0);
        return false;
      }
      if (secondsLeft <= 5) PlaySoundFile(EventSound("GAME_WARN"));
      return true;
    case IDT_SEA_BOTTOM:
      // Only my own offer is answered.
      if (secondsLeft == 0) {
        if (mine) OnSeaBottom(1);
        return false;
      }
      if (secondsLeft <= 10 && mine) PlaySoundFile(EventSound("GAME_WARN"));
      return true;
    case IDT_OPERATE: break;
    default: return false;
  }

  if (m_wTimeOutCount >= kTimeOutsToTrustee && (!m_bTrustee || m_bListenLock) && IsPlaying()) OnTrustee();
  // A locked hand plays by itself, but not while the claim window is open: then the player has an
  // offer to decide and keeps the full time.
  const bool automatic = m_bTrustee || (m_bListenLock && !m_GameClientView.m_ClaimWindow.IsWindowVisible());
  if (!IsPlaying()) return true;
  // An automatic move is made with 3 seconds left. A trustee's 4 second countdown thus acts after
  // about one second, and a locked hand's 10 seconds after about seven, while a player's own time
  // runs to 0.
  const bool act = secondsLeft == 0 || (automatic && secondsLeft <= 3);
  if (!act) {
    if (mine && secondsLeft <= 3) PlaySoundFile(EventSound("GAME_WARN"));
    return true;
  }
  if (!mine) return true;
  // Only time lost by the player's own inaction is counted. At the third the message announces the
  // trustee, and the check above switches it on at a following operate tick.
  if (!m_bTrustee && !m_bListenLock) {
    ++m_wTimeOutCount;
    InsertSystemString(m_wTimeOutCount == kTimeOutsToTrustee
                           ? "由于您多次超时，切换为“系统托管”模式."
                           : "您已经超时，注意在超时次数超过3次，将自动切换为“系统托管”模式.");
  }
  // On my turn the answer to a timeout is a discard, and OnOutCard stops the countdown itself.
  // Otherwise an offer was left open, so it is closed and passed with action 0.
  if (m_wCurrentUser == MeChair()) {
    if (const BYTE tile = ChooseAutoDiscard(); tile != 0) OnOutCard(tile);
    return true;
  }
  KillGameTimer(IDT_OPERATE);
  m_GameClientView.SetPromptFlags(false, true);
  m_GameClientView.m_ClaimWindow.ShowWindow(SW_HIDE);
  SendRequest(BuildOperate(0, 0));
  return true;
}

// ---- dispatch ------------------------------------------------------------------------------

bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  const ReadResult result = ReadServerMessage(sub, data, size, record);
  // The generic lambda lets overload resolution pick the Handle for the record type that was read.
  // A new kind of record therefore needs its own overload here.
  return common::DispatchRecord(result, record, [this](const auto& r) { return Handle(r); });
}

bool CGameClientDlg::OnGameScene(BYTE status, bool, const void* data, WORD size) {
  SceneRecord scene;
  const ReadResult result = ReadScene(status, data, size, scene);
  // A scene that could not be read is refused before any Handle runs, so the table is not half
  // rebuilt from it. For commands the read result goes into DispatchRecord instead.
  return result == ReadResult::Ok &&
         common::DispatchRecord(result, scene, [this](const auto& r) { return Handle(r); });
}

// ---- scenes ----------------------------------------------------------------------------------

bool CGameClientDlg::Handle(const tagSceneFree& r) {
  CGameClientView& view = m_GameClientView;
  m_lBaseScore = r.lBaseScore;
  view.SetBaseScore(r.lBaseScore);
  view.SetBankerUser(ViewOf(r.wBankerUser));
  view.m_HandControl.SetDisplayFaces(true);
  for (CWallTiles& wall : view.m_WallTiles) wall.SetTakenCounts(0, 8, mahjong::CWallModel::kSideTiles);
  if (IsPlaying()) {
    view.StartButton().ShowWindow(SW_SHOW);
    view.StartButton().SetFocus();
    view.TrusteeButton().EnableWindow(TRUE);
  }
  // A watcher's view counts down as well, but OnSeatTimer gives it neither the warning nor the
  // closing.
  SetGameTimer(MeChair(), IDT_START, kStartSeconds);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    m_HistoryScore.SetHistoryScore(chair, r.lLastScore[chair], r.lTotalScore[chair]);
  ShowHistory();
  return true;
}

bool CGameClientDlg::Handle(const tagScenePlay& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  m_lBaseScore = r.lBaseScore;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetTrusteeFlag(ViewOf(chair), r.cbTrustee[chair] != 0);
  m_wTimeOutCount = 0;
  m_bTrustee = IsChair(me) && r.cbTrustee[me] != 0 ? 1 : 0;
  ShowTrusteeButton();
  m_bListenLock = IsChair(me) && r.cbListen[me] == 1 ? 1 : 0;
  m_wOutTileUser = r.wOutTileUser;
  m_cbOutTile = r.cbOutTile;
  // The sizes are those of the members, so the arrays in the record must keep the same dimensions
  // and element types. If one side changes, these copies have to change with it.
  std::memcpy(m_cbDiscardCount, r.cbDiscardCount, sizeof(m_cbDiscardCount));
  std::memcpy(m_cbDiscardTiles, r.cbDiscardTiles, sizeof(m_cbDiscardTiles));
  std::memcpy(m_cbMeldCount, r.cbMeldCount, sizeof(m_cbMeldCount));
  std::memcpy(m_MeldItems, r.MeldItem, sizeof(m_MeldItems));
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  CGameRules::TilesToHistogram(std::span(r.cbTileData, r.cbTileCount), m_cbTileIndex);

  view.SetBaseScore(r.lBaseScore);
  view.SetBankerUser(ViewOf(r.wBankerUser));
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    for (int i = 0; i < m_cbMeldCount[chair]; ++i) SetMeldDisplay(chair, i, false);

  CHandTileControl& hand = view.m_HandControl;
  hand.SetDisplayFaces(IsPlaying() || IsAllowLookon());
  // On my turn one tile stands apart as if just drawn. The scene record names no drawn tile here,
  // so the last one of the list takes that place.
  ShowMyHand(m_wCurrentUser == me);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    // Each meld, gangs included, takes three tiles off the 13: with two melds 7 are left, plus one
    // drawn tile for the chair whose turn it is.
    const WORD seat = ViewOf(chair);
    if (COpponentHand* other = view.OpponentOf(seat))
      other->SetTileCount(static_cast<WORD>(13 - 3 * m_cbMeldCount[chair]), chair == m_wCurrentUser ? 1 : 0);
    view.m_DiscardTiles[seat].SetTiles(m_cbDiscardTiles[chair],
                                       std::min<WORD>(m_cbDiscardCount[chair], CDiscardTiles::kStorage));
  }
  if (IsPlaying()) {
    hand.m_cbSelectable = 1;
    hand.SetDisplayFaces(true);
  }
  // The order matters: the wall is made full for this banker, then the tiles gone so far are taken
  // from the opening given by the two wall values, and last the number left is set from the
  // record.
  m_Wall.Reset(m_wBankerUser);
  m_Wall.Deal(m_wBankerUser, r.cbWallFirst, r.cbWallSecond, mahjong::CWallModel::kTiles - r.cbLeftTileCount);
  m_Wall.SetLeft(r.cbLeftTileCount);
  ShowWall();
  if (IsChair(m_wOutTileUser)) view.SetOutCardInfo(ViewOf(m_wOutTileUser), m_cbOutTile);

  if (IsPlaying() && r.cbActionMask != 0) {
    ShowOffer(r.cbActionTile, r.cbActionMask);
    // Only an offer on a discard gets its countdown here. If a chair has the turn, the block below
    // starts the countdown for that chair, which covers an offer on my own turn too.
    if (m_wCurrentUser == INVALID_CHAIR) SetGameTimer(me, IDT_OPERATE, m_bTrustee ? 4 : 20);
  }
  if (IsChair(m_wCurrentUser)) {
    view.SetCurrentUser(ViewOf(m_wCurrentUser));
    SetGameTimer(m_wCurrentUser, IDT_OPERATE, m_wCurrentUser == me && m_bListenLock ? 10 : 20);
  }
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    m_HistoryScore.SetHistoryScore(chair, r.lLastScore[chair], r.lTotalScore[chair]);
  ShowHistory();
  return true;
}

// ---- server messages ---------------------------------------------------------------------

bool CGameClientDlg::Handle(const tagGameStart& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  SetGameStatus(GS_PLAYING);
  m_bListenLock = 0;
  m_bSeaBottom = 0;
  m_cbSeaBottomTile = 0;
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  m_wOperateUser = INVALID_CHAIR;
  view.m_ClaimWindow.EnableListen(false);
  m_lBaseScore = r.lBaseScore;
  view.SetBaseScore(r.lBaseScore);
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
  std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
  std::memset(m_cbDiscardTiles, 0, sizeof(m_cbDiscardTiles));
  std::memset(m_cbMeldCount, 0, sizeof(m_cbMeldCount));
  std::memset(m_MeldItems, 0, sizeof(m_MeldItems));
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  const bool banker = me == r.wBankerUser;
  // The banker starts with 14 tiles and the others with 13, so the record's last entry is read
  // only when my chair is the banker.
  CGameRules::TilesToHistogram(std::span(r.cbTileData, banker ? 14 : 13), m_cbTileIndex);
  view.m_ScoreWindow.ShowWindow(SW_HIDE);
  view.SetBankerUser(ViewOf(r.wBankerUser));
  view.SetListenFlag(kNoSeat, 0);
  view.SetCurrentUser(kNoSeat);
  if (IsPlaying()) view.m_HandControl.m_cbSelectable = 1;
  // A player's table was already cleared in OnStart. Someone watching may not have come through
  // there, so the last round's tiles and marks are removed now, before the new hands are shown.
  if (!IsPlaying()) {
    view.SetPromptFlags(false, false);
    view.SetSeaBottomPrompt(false);
    view.SetUserAction(kNoSeat, 0);
    view.SetOutCardInfo(kNoSeat, 0);
    ClearTable();
  }

  m_Wall.Reset(r.wBankerUser);
  // The deal uses up 14 tiles for the banker and 13 for each of the three others, 14 + 39 = 53,
  // which leaves 55 of 108.
  m_Wall.Deal(r.wBankerUser, r.cbWallFirst, r.cbWallSecond, 53);
  m_Wall.SetLeft(55);
  ShowWall();
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewOf(chair);
    // SetMeldDisplay may have turned a fourth tile face down in the last round, and the displays
    // are used again, so each goes back to face up.
    for (CMeldTiles& meld : view.m_MeldTiles[seat]) meld.m_cbFourthFaceUp = 1;
    if (seat == kOwnSeat) {
      view.m_HandControl.SetHandTiles(r.cbTileData, 13, banker ? r.cbTileData[13] : 0);
    } else if (COpponentHand* other = view.OpponentOf(seat)) {
      other->SetTileCount(13, chair == r.wBankerUser ? 1 : 0);
    }
  }
  if (IsPlaying()) {
    if (IsChair(m_wCurrentUser)) {
      view.SetCurrentUser(ViewOf(m_wCurrentUser));
      view.SetPromptFlags(m_wCurrentUser == me, false);
    }
    if (r.cbActionMask != 0) {
      ShowOffer(0, r.cbActionMask);
      SetGameTimer(me, IDT_OPERATE, m_bTrustee ? 4 : 20);
    }
  }
  view.UpdateGameView(nullptr);
  if (IsPlaying()) ActiveGameFrame();
  PlaySoundFile(EventSound("GAME_START"));
  if (IsChair(m_wCurrentUser)) SetGameTimer(m_wCurrentUser, IDT_OPERATE, m_bTrustee ? 4 : 20);
  return true;
}

bool CGameClientDlg::Handle(const tagOutCard& r) {
  CGameClientView& view = m_GameClientView;
  const bool own = r.wOutCardUser == MeChair() && IsPlaying();
  // The tile is only remembered here, not added to the pile, because it can still be claimed. The
  // next tagSendCard puts it down; a claim in tagOperateResult removes it.
  m_wOutTileUser = r.wOutCardUser;
  m_cbOutTile = r.cbOutTile;
  m_wCurrentUser = m_wOperateUser = INVALID_CHAIR;
  // OnOutCard has already taken the tile from the hand and shown it. Doing so again would remove a
  // second copy if the hand held one.
  if (own) {
    PlayTileVoice(r.wOutCardUser, r.cbOutTile);
    return true;
  }
  KillGameTimer(IDT_OPERATE);
  PlayTileVoice(r.wOutCardUser, r.cbOutTile);
  view.SetUserAction(kNoSeat, 0);
  const WORD seat = ViewOf(r.wOutCardUser);
  view.SetOutCardInfo(seat, r.cbOutTile);
  if (COpponentHand* other = view.OpponentOf(seat)) {
    other->SetDrawnTile(0);
  } else if (seat == kOwnSeat) {
    // Reached only when watching, since a player's own discard returned above. No OnOutCard ran in
    // that case, so the hand is updated from the record.
    CGameRules::RemoveTile(m_cbTileIndex, r.cbOutTile);
    ShowMyHand(false);
  }
  return true;
}

bool CGameClientDlg::Handle(const tagSendCard& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  m_wCurrentUser = r.wCurrentUser;
  m_bSeaBottom = r.cbSeaBottom != 0 ? 1 : 0;
  // The next draw shows that nobody claimed the last discard, so it now goes into its owner's
  // pile, in the model and on the table. Clearing the owner afterwards keeps it from being added
  // twice.
  if (IsChair(m_wOutTileUser)) {
    const WORD chair = m_wOutTileUser;
    if (m_cbDiscardCount[chair] < MAX_DISCARD) m_cbDiscardTiles[chair][m_cbDiscardCount[chair]++] = m_cbOutTile;
    view.m_DiscardTiles[ViewOf(chair)].AddTile(m_cbOutTile);
    m_wOutTileUser = INVALID_CHAIR;
    m_cbOutTile = 0;
    view.SetOutCardInfo(kNoSeat, 0);
  }
  const WORD seat = ViewOf(r.wCurrentUser);
  // A tile of 0 only hands over the turn: neither the hand nor the wall changes.
  if (r.cbTileData != 0) {
    if (m_bSeaBottom) m_cbSeaBottomTile = r.cbTileData;
    if (seat == kOwnSeat) {
      const BYTE index = CGameRules::TileToIndex(r.cbTileData);
      // A kind has four copies, so a fifth is not counted, and a tile without a valid index is
      // left out.
      if (index < MAX_INDEX && m_cbTileIndex[index] < 4) ++m_cbTileIndex[index];
      view.m_HandControl.SetCurrentTile(r.cbTileData);
    } else if (COpponentHand* other = view.OpponentOf(seat)) {
      other->SetDrawnTile(1);
    }
    DrawFromWall(r.cbFromBack == 0);
  }
  const bool myTurn = IsPlaying() && r.wCurrentUser == me;
  if (myTurn) {
    ActiveGameFrame();
    BYTE mask = r.cbActionMask;
    // The listen option is worked out here and added to the server's mask. It has to follow the
    // histogram update above, because it judges the hand with the drawn tile in it. Once a listen
    // is pending or locked it is not offered again.
    if (!m_bListenLock && !m_bListenPending) mask |= CGameRules::AnalyseListen(m_cbTileIndex, MyMelds(), 0);
    if (mask != 0) {
      // A locked hand takes a win without asking. The early return matters: OnOperate has stopped
      // the countdown and sent the request, and going on would start a new countdown for a turn
      // that is already answered.
      if ((mask & ACT_HU) != 0 && m_bListenLock) {
        OnOperate(ACT_HU, 0);
        view.UpdateGameView(nullptr);
        return true;
      }
      ShowOffer(r.cbTileData, mask);
    }
  }
  view.SetPromptFlags(myTurn, false);
  view.SetCurrentUser(seat);
  StartOperateTimer(r.wCurrentUser, 4, 15);
  return true;
}

bool CGameClientDlg::Handle(const tagOperateNotify& r) {
  // A watcher gets no offers, and an empty mask offers nothing; in both cases the running
  // countdown is left alone.
  if (!IsPlaying() || r.cbActionMask == 0) return true;
  CGameClientView& view = m_GameClientView;
  if ((r.cbActionMask & ACT_HU) != 0 && m_bListenLock) {
    OnOperate(ACT_HU, 0);
    ActiveGameFrame();
    return true;
  }
  ActiveGameFrame();
  ShowOffer(r.cbActionTile, r.cbActionMask);
  view.SetCurrentUser(kNoSeat);
  SetGameTimer(MeChair(), IDT_OPERATE, m_bTrustee ? 4 : 20);
  return true;
}

bool CGameClientDlg::Handle(const tagOperateResult& r) {
  CGameClientView& view = m_GameClientView;
  const WORD chair = r.wOperateUser, me = MeChair();
  const WORD seat = ViewOf(chair);
  const BYTE code = r.cbOperateCode, tile = r.cbOperateTile;
  m_wOperateUser = chair;
  // An actual claim takes the discard off the table, so the next tagSendCard must not put it in
  // the pile. With code 0 it stays remembered for that.
  if (code != 0) {
    m_wOutTileUser = INVALID_CHAIR;
    m_cbOutTile = 0;
  }
  COpponentHand* other = view.OpponentOf(seat);
  if ((code & (ACT_CHI_LEFT | ACT_CHI_CENTER | ACT_CHI_RIGHT | ACT_PENG)) != 0) {
    m_wCurrentUser = chair;
    if (m_cbMeldCount[chair] < MAX_MELD) {  // a fifth meld is refused
      const int i = m_cbMeldCount[chair]++;
      m_MeldItems[chair][i] = {code, tile, 1, r.wProvideUser};
      SetMeldDisplay(chair, i, false);
    }
    if (chair == me || seat == kOwnSeat) {
      // The claimed tile was not in my hand, so only the others may be removed from it. For a peng
      // of 0x05 the meld is three 0x05; one is taken out as claimed, and the remaining n - 1 = 2
      // leave the hand.
      BYTE tiles[4] = {};
      const int n = CGameRules::GetMeldTiles(code, tile, tiles);
      BYTE removed[4] = {};
      std::copy(tiles, tiles + n, removed);
      const BYTE claimed[1] = {tile};
      CGameRules::RemoveTilesFromList(std::span(removed, n), claimed);
      CGameRules::RemoveTiles(m_cbTileIndex, std::span<const BYTE>(removed, n - 1));
      // The claimer has to discard next, so the last tile is shown apart although nothing was
      // drawn.
      ShowMyHand(true);
    } else if (other) {
      other->SetTileCount(static_cast<WORD>(13 - 3 * m_cbMeldCount[chair]), 1);
    }
  } else if (code == ACT_GANG || code == ACT_FILL) {
    // After a gang nobody has the turn until the next tagSendCard names a chair, so no countdown
    // is started below.
    m_wCurrentUser = INVALID_CHAIR;
    int index = -1;
    bool upgraded = false;
    // Looks for a peng of the same tile, which the fourth tile turns into a gang. It then keeps
    // its slot and the meld count stays; only when there is none is a new meld added.
    for (int i = 0; i < m_cbMeldCount[chair] && i < MAX_MELD; ++i)
      if (m_MeldItems[chair][i].cbKind == ACT_PENG && m_MeldItems[chair][i].cbCenterTile == tile) {
        index = i;
        upgraded = true;
      }
    if (upgraded) {
      m_MeldItems[chair][index].cbPublic = 1;
      m_MeldItems[chair][index].cbKind = code;
      m_MeldItems[chair][index].wProvideUser = r.wProvideUser;
    } else if (m_cbMeldCount[chair] < MAX_MELD) {
      index = m_cbMeldCount[chair]++;
      // A new gang is public only if the tile came from another chair; otherwise it was made from
      // the hand alone and is shown concealed.
      m_MeldItems[chair][index] = {code, tile, static_cast<BYTE>(r.wProvideUser != chair ? 1 : 0), r.wProvideUser};
    }
    if (index >= 0) SetMeldDisplay(chair, index, upgraded);
    if (chair == me || seat == kOwnSeat) {
      const BYTE k = CGameRules::TileToIndex(tile);
      // Whichever way the gang was made, no copy is left in the hand: four go for a concealed one,
      // three on a discard, one when a peng is raised. Setting the count to 0 covers all three.
      if (k < MAX_INDEX) m_cbTileIndex[k] = 0;
      ShowMyHand(false);
    } else if (other) {
      other->SetTileCount(static_cast<WORD>(13 - 3 * m_cbMeldCount[chair]), 0);
    }
  }
  view.SetOutCardInfo(kNoSeat, 0);
  view.m_ClaimWindow.ShowWindow(SW_HIDE);
  view.SetUserAction(seat, code);
  view.SetPromptFlags(IsPlaying() && m_wCurrentUser == me, false);
  PlayActionVoice(chair, code);
  if (IsChair(m_wCurrentUser)) {
    StartOperateTimer(m_wCurrentUser, 4, 15);
    view.SetCurrentUser(ViewOf(m_wCurrentUser));
  }
  return true;
}

bool CGameClientDlg::Handle(const tagSeaBottom& r) {
  CGameClientView& view = m_GameClientView;
  // Stored for every client, because OnSeaBottom sends this chair back with its answer. The prompt
  // and the buttons appear only for the player who is asked.
  m_wCurrentUser = r.wSeaBottomUser;
  m_bSeaBottom = 1;
  if (IsPlaying() && r.wSeaBottomUser == MeChair()) {
    view.SetSeaBottomPrompt(true);
    view.ShowSeaBottomButtons(true);
  }
  view.UpdateGameView(nullptr);
  PlaySoundFile(EventSound("GAME_WARN"));
  SetGameTimer(r.wSeaBottomUser, IDT_SEA_BOTTOM, kSeaBottomSeconds);
  return true;
}

bool CGameClientDlg::Handle(const tagGameEnd& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  SetGameStatus(GS_FREE);
  view.TrusteeButton().EnableWindow(TRUE);
  KillGameTimer(IDT_OPERATE);
  KillGameTimer(IDT_SEA_BOTTOM);
  view.SetPromptFlags(false, false);
  view.m_ClaimWindow.ShowWindow(SW_HIDE);
  view.ShowSeaBottomButtons(false);
  view.SetSeaBottomPrompt(false);
  view.m_HandControl.m_cbSelectable = 0;
  view.m_ScoreWindow.SetTax(r.lGameTax);

  tagScoreRecord score;
  std::memcpy(score.cbChairBytes, r.cbChairBytes, sizeof(score.cbChairBytes));
  score.wBankerUser = m_wBankerUser;
  score.wProvideUser = r.wProvideUser;
  for (int i = 0; i < GAME_PLAYER; ++i) {
    score.lGameScore[i] = r.lGameScore[i];
    score.wWinFlag[i] = r.wWinFlag[i];
    const std::string name = UserName(static_cast<WORD>(i));
    // Cuts the UTF-8 name at 31 bytes without splitting a character, by stepping back over
    // continuation bytes. Eleven Chinese characters take 33 bytes: byte 31 lies inside the last
    // one, so n goes back to 30 and ten whole characters are copied.
    std::size_t n = std::min<std::size_t>(name.size(), 31);
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    std::memcpy(score.szUserName[i], name.data(), n);
  }
  std::memcpy(score.cbChairData, r.cbChairData, sizeof(score.cbChairData));
  score.cbScoreByte1 = r.cbScoreByte1;
  score.cbScoreByte2 = r.cbScoreByte2;
  score.wEndKind = r.wEndKind;
  view.m_ScoreWindow.SetScoreInfo(score);

  DrawFromWall(true);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewOf(chair);
    if (r.wWinFlag[chair] != 0) view.SetUserAction(seat, ACT_HU);
    view.m_TableTiles[seat].SetTiles(r.cbTileData[chair], std::min<WORD>(r.cbTileCount[chair], MAX_HAND));
  }
  // The hands now lie open as table tiles, so the concealed ones and my own hand are emptied;
  // otherwise the same tiles would be shown twice.
  for (COpponentHand& hand : view.m_OpponentHand) hand.SetTileCount(0, 0);
  view.m_HandControl.SetHandTiles(nullptr, 0, 0);

  const std::int64_t own = IsChair(me) ? r.lGameScore[me] : 0;
  PlaySoundFile(EventSound(own > 0 ? "GAME_WIN" : own < 0 ? "GAME_LOST" : "GAME_END"));

  if (IsPlaying()) {
    view.StartButton().ShowWindow(SW_SHOW);
    view.SetCurrentUser(kNoSeat);
    SetGameTimer(me, IDT_START, kStartSeconds);
    // The trustee ends with the round. OnTrustee toggles, so it is called only while the trustee
    // is on, and it also tells the server.
    if (m_bTrustee) OnTrustee();
  }
  InsertSystemString("本局结束成绩统计：");
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    // Chairs that are already empty get neither a line nor a score added to their history.
    if (GetUserData(chair) == nullptr) continue;
    m_HistoryScore.AddScore(chair, r.lGameScore[chair]);
    char line[128];
    std::snprintf(line, sizeof(line), "玩家%s: %lld分", UserName(chair).c_str(),
                  static_cast<long long>(r.lGameScore[chair]));
    InsertSystemString(line);
  }
  ShowHistory();
  // The room record through the frame's kernel; without one, no tax line.
  auto* kernel = static_cast<IClientKernel*>(GetClientKernel(IID_IClientKernel, VER_IClientKernel));
  const tagServerAttribute* room = kernel ? kernel->GetServerAttribute() : nullptr;
  if (room != nullptr && room->wTableKind == 2) {
    char line[64];
    std::snprintf(line, sizeof(line), "扣税：%lld", static_cast<long long>(r.lGameTax));
    InsertSystemString(line);
  }
  view.UpdateGameView(nullptr);
  // The track stops; another starts 5 s later.
  PlayMusic(false);
  // OnTimer kills this timer when it fires and picks the next track, unless music is switched off
  // by then.
  SetTimer(IDT_MUSIC, 5000, nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagListen& r) {
  m_GameClientView.SetListenFlag(ViewOf(r.wListenUser), 1);
  return true;
}

bool CGameClientDlg::Handle(const tagTrustee& r) {
  CGameClientView& view = m_GameClientView;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetTrusteeFlag(ViewOf(chair), r.cbTrustee[chair] != 0);
  view.UpdateGameView(nullptr);
  // My own change was already reported in OnTrustee, so it gets no second line. A watcher does get
  // one for the chair being watched.
  if (!IsChair(r.wChairID) || (r.wChairID == MeChair() && IsPlaying())) return true;
  if (GetUserData(r.wChairID) == nullptr) return true;
  char line[96];
  std::snprintf(line, sizeof(line), r.cbTrustee[r.wChairID] ? "玩家[%s]选择了托管功能." : "玩家[%s]取消了托管功能.",
                UserName(r.wChairID).c_str());
  InsertSystemString(line);
  return true;
}

}  // namespace nesbet
