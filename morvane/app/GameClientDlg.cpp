/*
 * Plays one seat of a four-player mahjong game. Server records are decoded and passed by type to a
 * Handle overload, which updates the hand, melds, discards and wall and then shows them in the
 * view. Clicks and expired countdowns end in the same On... methods, and their game requests leave
 * through SendRequest, which drops them for a watcher. A discard stays pending in m_wOutTileUser
 * and m_cbOutTile until the next draw lays it on its pile or a claim takes it. Scene records
 * rebuild the state from a single message.
 */
#include "morvane/app/GameClientDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <span>

#include "common/client/ClientSound.h"
#include "common/client/RecordDispatch.h"
#include "morvane/controls/Options.h"
#include "morvane/controls/TileTables.h"
#include "win/textcodec.h"
#include "win/winbase.h"

namespace morvane {

namespace {

constexpr WORD kOwnSeat = 2;
constexpr UINT kTingIconMs = 300;
constexpr UINT kDiscMarkerMs = 800;
constexpr COLORREF kRed = 0x000000FF;
constexpr const char* kTunes[] = {"MJSOUND\\Music\\BACK_GROUND_0.mp3", "MJSOUND\\Music\\BACK_GROUND_1.mp3",
                                  "MJSOUND\\Music\\BACK_GROUND_2.mp3"};
constexpr const char* kSoundWarn = "MJSOUND\\GAME_WARN.mp3";

// The music at volume 10 under its switch.
common::MusicOptions MusicKeys() { return common::MusicOptions(kMusicOption, {nullptr, nullptr, 10}); }

// "B_" for a male speaker: gender 1, or any value other than 0 and 2.
bool MaleVoice(BYTE gender) { return gender != 0 && gender != 2; }

// Picks the sound file for an action. Code 0 is the plain discard sound whatever the gender, the
// three chi codes share a word, and a win depends on selfDrawn: ACT_HU with gender 1 and selfDrawn
// false gives MJSOUND\B_FANG_HU.mp3. A value that is not one of the listed codes, such as several
// bits together, gives an empty path, which PlayActionVoice takes as nothing to play.
std::string ActionVoicePath(BYTE gender, BYTE action, bool selfDrawn) {
  const bool male = MaleVoice(gender);
  const char* word = nullptr;
  switch (action) {
    case 0: return "MJSOUND\\OUT_CARD.mp3";
    case ACT_CHI_LEFT:
    case ACT_CHI_CENTER:
    case ACT_CHI_RIGHT: word = male ? "B_CHI" : "A_SHANG"; break;
    case ACT_PENG: word = male ? "B_PENG" : "A_PENG"; break;
    case ACT_FILL: word = male ? "B_FILL" : "A_FILL"; break;
    case ACT_GANG: word = male ? "B_GANG" : "A_GANG"; break;
    case ACT_HU:
      word = selfDrawn ? (male ? "B_CHI_HU" : "A_CHI_HU") : (male ? "B_FANG_HU" : "A_FANG_HU");
      break;
    default: return {};
  }
  return std::string("MJSOUND\\") + word + ".mp3";
}

// The tile's name: the colour letter, the value and the variant.
std::string TileVoicePath(BYTE gender, BYTE tile, int variant) {
  // The check also keeps the letter lookup inside its three letters; honours and tile 0 have no
  // voice and give an empty path. Tile 0x25 with gender 1 and variant 2 is colour 2, value 5, and
  // gives MJSOUND\B_T_5_2.mp3. The prefix here goes to gender 1 alone, which is a narrower test
  // than MaleVoice.
  const int colour = tile >> 4, value = tile & 0x0F;
  if (colour > 2 || value < 1 || value > 9) return {};
  char name[40];
  std::snprintf(name, sizeof name, "MJSOUND\\%s%c_%d_%d.mp3", gender == 1 ? "B_" : "", "WST"[colour], value,
                variant);
  return name;
}

}  // namespace

CGameClientDlg::CGameClientDlg() : common::CClientDlgBase(&m_GameClientView, {"Morvane", 128, 1440, 900}) {
  m_Wall.Reset(0);
}

CGameClientDlg::~CGameClientDlg() = default;

const MessageMap* CGameClientDlg::GetMessageMap() const {
  // The map is built once, on the first call, and starts from the frame's own map, so the frame's
  // messages keep working. A new command needs an entry here as well as its method.
  static const MessageMap map = MessageMap(CGameFrameDlg::GetMessageMap())
                                    .On(IDM_START, &CGameClientDlg::OnStart)
                                    .On(IDM_OUT_CARD, &CGameClientDlg::OnOutCard)
                                    .On(IDM_TRUSTEE, &CGameClientDlg::OnTrustee)
                                    .On(IDM_EXCHANGE_CONFIRM, &CGameClientDlg::OnExchangeConfirm)
                                    .On(IDM_SWITCH_TABLE, &CGameClientDlg::OnSwitchTable)
                                    .On(IDM_SHOW_TING, &CGameClientDlg::OnShowTing)
                                    .On(IDM_HOVER_TING, &CGameClientDlg::OnHoverTing)
                                    .On(IDM_GAME_TYPE, &CGameClientDlg::OnGameType1000)
                                    .On(IDM_GAME_TYPE_2, &CGameClientDlg::OnGameType1001)
                                    .On(IDM_EXCHANGE_SHOWN, &CGameClientDlg::OnExchangeShown)
                                    .On(IDM_AFTER_END, &CGameClientDlg::OnAfterEnd)
                                    .On(IDM_SAVE_RECORD, &CGameClientDlg::OnSaveRecord)
                                    .On(IDM_OPERATE, &CGameClientDlg::OnOperate);
  return &map;
}

// ---- set-up ------------------------------------------------------------------------------

bool CGameClientDlg::InitGameClient() {
  ShowTitleAndIcon();
  mahjong::g_TileResource.LoadResource(kMorvaneTiles.pictures);
  // A tune is loaded only when the music is on.
  m_nBackMusic = kMusicOption.Read() != 0 ? 1 : 0;
  if (m_nBackMusic != 0) StartMusic();
  m_nMusicOption = m_nBackMusic;
  CReplayWindow& replay = Replay();
  replay.Init(true, ProgramFolder());
  const CWinApp* app = AfxGetApp();
  if (replay.StartFromCommandLine(app ? app->m_lpCmdLine : nullptr, &m_GameClientView)) ShowViewControl(true);
  return true;
}

void CGameClientDlg::StartMusic() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  StartMusicFile(kTunes[std::rand() % 3], MusicKeys());
}

// The music option stays as it plays: the option dialog shows what is heard.
void CGameClientDlg::ResetGameClient() {
  // Puts the game state back to no hand at all without touching the view. Zeroed counts and tiles
  // read as empty because 0 is no tile, but the chairs need INVALID_CHAIR, since 0 is a real
  // chair.
  m_cbActionMask = m_cbActionTile = 0;
  m_wBankerUser = m_wCurrentUser = m_wOutTileUser = INVALID_CHAIR;
  m_Wall.Reset(0);
  m_cbOutTile = 0;
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  std::memset(m_cbMeldCount, 0, sizeof(m_cbMeldCount));
  std::memset(m_MeldItems, 0, sizeof(m_MeldItems));
  std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
  std::memset(m_cbDiscardTiles, 0, sizeof(m_cbDiscardTiles));
  m_cbCurrentTile = m_cbWon = m_cbTingPossible = m_cbHoldingFourteen = m_cbRobGangWait = 0;
  m_bTrustee = 0;
  m_wTimeOutCount = 0;
  std::memset(m_dwExposedGangs, 0, sizeof(m_dwExposedGangs));
  std::memset(m_dwConcealedGangs, 0, sizeof(m_dwConcealedGangs));
  std::memset(m_dwWins, 0, sizeof(m_dwWins));
  m_TingTip = {};
  std::memset(m_cbTingDiscards, 0, sizeof(m_cbTingDiscards));
}

void CGameClientDlg::ShowGameOptions() {
  mahjong::COptionDialog dialog(kMorvaneOptions);
  // m_nBackMusic says what is playing and m_nMusicOption what the option is set to. The option is
  // put into m_nBackMusic for the time the dialog runs; cancelling restores the playing state, and
  // accepting takes the dialog's value for both and saves it. The old value is also needed below,
  // so that music already playing is not started again.
  const int playing = m_nBackMusic;
  m_nBackMusic = m_nMusicOption;
  if (!RunOptionDialog(dialog)) {
    m_nBackMusic = playing;
    return;
  }
  m_nMusicOption = m_nBackMusic;
  kMusicOption.Write(m_nBackMusic);
  // A new tune each time the music is switched on.
  if (m_nBackMusic != 0 && playing == 0) StartMusic();
}

// ---- small helpers -----------------------------------------------------------------------

MeldList CGameClientDlg::MyMelds() const {
  // The count is limited to MAX_WEAVE so that the list cannot run past the chair's row of melds.
  // Without a valid chair the list is empty.
  const WORD me = MeChair();
  return IsChair(me) ? MeldList(m_MeldItems[me], std::min<int>(m_cbMeldCount[me], MAX_WEAVE)) : MeldList();
}

void CGameClientDlg::SendRequest(const Request& request) {
  if (!IsPlaying()) return;  // a watcher never sends a game request
  SendData(request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

std::string CGameClientDlg::UserName(WORD chair) const {
  // The user is looked up only for a real chair. An empty seat gives an empty name, and the same
  // test in GenderOf gives gender 0.
  const tagUserData* user = IsChair(chair) ? GetUserData(chair) : nullptr;
  return user ? textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)) : std::string();
}

BYTE CGameClientDlg::GenderOf(WORD chair) const {
  const tagUserData* user = IsChair(chair) ? GetUserData(chair) : nullptr;
  return user ? user->cbGender : 0;
}

void CGameClientDlg::ShowMyHand(bool lastApart) {
  BYTE tiles[MAX_HAND] = {};
  // The tiles come out in kind order, so the last one is the highest kind held. With lastApart it
  // is set off like a drawn tile, as after a peng, when a discard is owed but nothing was drawn.
  // The two ShowMyHand overloads are told apart by argument type alone: a bool comes here, and a
  // BYTE names the tile to set apart.
  const std::size_t count = CGameRules::HistogramToTiles(m_cbTileIndex, tiles);
  CHandTileControl& hand = m_GameClientView.m_HandControl;
  if (lastApart && count > 0)
    hand.SetHandTiles(tiles, static_cast<WORD>(count - 1), tiles[count - 1]);
  else
    hand.SetHandTiles(tiles, static_cast<WORD>(count), 0);
}

// My counts without `currentTile`, and that tile apart.
void CGameClientDlg::ShowMyHand(BYTE currentTile) {
  BYTE counts[MAX_INDEX];
  // The tile is taken out of a copy, because m_cbTileIndex has to go on counting it: of 14 tiles,
  // 13 stand in the row and currentTile beside them. A tile of 0, or one that is not held, shows
  // the whole hand in one row.
  std::memcpy(counts, m_cbTileIndex, sizeof(counts));
  if (currentTile == 0 || !CGameRules::RemoveTile(counts, currentTile)) {
    ShowMyHand(false);
    return;
  }
  BYTE tiles[MAX_HAND] = {};
  const std::size_t count = CGameRules::HistogramToTiles(counts, tiles);
  m_GameClientView.m_HandControl.SetHandTiles(tiles, static_cast<WORD>(count), currentTile);
}

// A gang on a discard names that tile, a gang of my own turn the gangs my
// hand allows.
void CGameClientDlg::ShowOffer(BYTE tile, BYTE mask) {
  tagGangInfo gang{};
  if ((mask & ACT_GANG) != 0) {
    if (m_wCurrentUser == INVALID_CHAIR && tile != 0) {
      gang.cbCount = 1;
      gang.cbTiles[0] = tile;
    } else {
      CGameRules::AnalyseGangTiles(m_cbTileIndex, MyMelds(), gang);
    }
  }
  SetClaimOffer(m_GameClientView.m_ClaimWindow, tile, mask, gang);
}

void CGameClientDlg::StartOperateTimer(WORD chair) {
  if (!IsChair(chair)) return;
  // After my own win there is nothing to choose but the drawn tile, so my countdown is 1 second,
  // while other chairs keep the full time. m_cbWon therefore has to be up to date before the call.
  SetGameTimer(chair, IDT_OPERATE, IsMe(chair) && m_cbWon ? 1 : kOperateSeconds);
}

void CGameClientDlg::ShowTrusteeButton(bool enable) {
  m_GameClientView.SetTrusteeButton(m_bTrustee ? 1 : 0, enable, SW_SHOW);
}

void CGameClientDlg::ShowWall() {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    // The wall model counts by chair and the view by seat, so each side goes through ViewOf;
    // otherwise the gap would open in front of the wrong player.
    const mahjong::CWallModel::Side& side = m_Wall.SideOf(chair);
    m_GameClientView.m_WallTiles[ViewOf(chair)].SetTakenCounts(side.front, side.back,
                                                               mahjong::CWallModel::kSideTiles);
  }
  m_GameClientView.SetLeftTileCount(m_Wall.Left());
}

void CGameClientDlg::BreakWall(WORD side, int skip, int taken) {
  // The wall is rebuilt from the banker's chair, or from chair 0 while no banker is known, before
  // it is opened. Tiles already taken would otherwise stay counted.
  m_Wall.Reset(IsChair(m_wBankerUser) ? m_wBankerUser : 0);
  m_Wall.Break(side, skip, taken);
  ShowWall();
}

void CGameClientDlg::TakeWallTile(bool fromFront) {
  if (m_Wall.Take(fromFront)) ShowWall();
}

void CGameClientDlg::HideScore() {
  m_GameClientView.m_ScoreSummary.SetVisible(false);
  if (m_GameClientView.m_ScoreWindow.GetSafeHwnd()) m_GameClientView.m_ScoreWindow.ShowWindow(SW_HIDE);
}

// The hand's state starts over: no discards, melds, win or pending discard.
void CGameClientDlg::ClearHand() {
  // Leaves two things alone on purpose of its callers' order: the hand counts, which the exchange
  // start refills itself, and the gang and win totals, which OnStart clears.
  m_cbWon = 0;
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
  std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
  std::memset(m_cbDiscardTiles, 0, sizeof(m_cbDiscardTiles));
  std::memset(m_cbMeldCount, 0, sizeof(m_cbMeldCount));
  std::memset(m_MeldItems, 0, sizeof(m_MeldItems));
  m_GameClientView.m_HandControl.SetWonFlag(false);
  HideScore();
}

// A chair's own fill or gang shows backs while concealed (faces off at
// another seat); every other meld shows its faces.
void CGameClientDlg::SetMeldDisplay(WORD chair, int index) {
  const tagMeldItem& item = m_MeldItems[chair][index];
  const WORD seat = ViewOf(chair);
  CMeldTiles& meld = m_GameClientView.m_MeldTiles[seat][index];
  BYTE tiles[4] = {};
  const int count = CGameRules::GetMeldTiles(item.cbKind, item.cbCenterTile, tiles);
  const bool concealed = (item.cbKind & (ACT_GANG | ACT_FILL)) != 0 && item.cbPublic == 0;
  meld.m_cbBacks = concealed ? 1 : 0;
  meld.m_cbFaces = concealed && seat != kOwnSeat ? 0 : 1;
  meld.SetTiles(tiles, static_cast<WORD>(count));
}

void CGameClientDlg::ShowSeatCounts() {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    m_GameClientView.SetSeatCounts(ViewOf(chair), static_cast<int>(m_dwExposedGangs[chair]),
                                   static_cast<int>(m_dwConcealedGangs[chair]), static_cast<int>(m_dwWins[chair]));
}

// The dice roll for seconds over their frames; no frames shows the faces.
void CGameClientDlg::StartDice(BYTE a, BYTE b, BYTE seconds, WORD frames) {
  CGameClientView& view = m_GameClientView;
  view.SetDiceValues(a, b);
  view.SetDiceFrames(frames);
  view.SetDiceState(1, frames != 0 ? 1 : 0);
  if (!view.GetSafeHwnd()) return;
  // Without frames the method ends here, before the division below. Otherwise the time is spread
  // evenly: 2 seconds over 20 frames gives 2 x 1000 / 20 = 100 ms a frame. When there are more
  // frames than milliseconds the quotient is 0 and is raised to 1.
  if (frames == 0) {
    view.KillTimer(IDT_DICE);
    return;
  }
  view.SetTimer(IDT_DICE, std::max<UINT>(1, seconds * 1000u / frames), nullptr);
}

void CGameClientDlg::HideExchangeButtons() {
  m_GameClientView.ShowExchangeResetButton(false, SW_HIDE);
  m_GameClientView.ShowExchangeConfirmButton(false, SW_HIDE);
}

// ---- ready hints -------------------------------------------------------------------------

void CGameClientDlg::UpdateTingState(bool holdingFourteen) {
  CGameClientView& view = m_GameClientView;
  // Answers one of two questions, so the hand, melds and discards must be up to date before the
  // call. When no discard is owed, it looks for the tiles that would complete the hand and then
  // counts how many of them remain. When one is owed, it looks for the discards that leave a ready
  // hand. After a win with a drawn tile in hand neither search runs and the last answer stands,
  // since the player has no choice of discard then.
  if (!holdingFourteen) {
    view.m_HandControl.SetTingMarks(false, nullptr);
    m_cbTingPossible = CGameRules::FindWinningTiles(m_cbTileIndex, MyMelds(), m_TingTip) ? 1 : 0;
    if (m_cbTingPossible)
      CGameRules::CountRemainingTiles(m_cbTileIndex, m_MeldItems, m_cbMeldCount, m_TingTip, m_cbDiscardCount,
                                      m_cbDiscardTiles);
    view.SetTingAvailable(m_cbTingPossible);
  } else if (!m_cbWon) {
    m_cbTingPossible = CGameRules::FindReadyDiscards(m_cbTileIndex, MyMelds(), m_cbTingDiscards) ? 1 : 0;
    view.SetTingAvailable(m_cbTingPossible);
  }
  if (!view.GetSafeHwnd()) return;
  if (m_cbTingPossible)
    view.SetTimer(IDT_TING_ICON, kTingIconMs, nullptr);
  else
    view.KillTimer(IDT_TING_ICON);
}

LRESULT CGameClientDlg::OnShowTing(WPARAM, LPARAM) {
  CGameClientView& view = m_GameClientView;
  // With a discard owed, the search is run again on the click and the tiles that may go are marked
  // in the hand. Otherwise the window shows m_TingTip, which UpdateTingState filled when the hand
  // last stood without an extra tile.
  if (m_cbHoldingFourteen && !m_cbWon) {
    m_cbTingPossible = CGameRules::FindReadyDiscards(m_cbTileIndex, MyMelds(), m_cbTingDiscards) ? 1 : 0;
    if (m_cbTingPossible) view.m_HandControl.SetTingMarks(true, m_cbTingDiscards);
  } else {
    view.m_TingTipWindow.SetTingInfo(m_TingTip);
    if (view.m_TingTipWindow.GetSafeHwnd()) view.m_TingTipWindow.ShowWindow(SW_SHOW);
  }
  view.UpdateGameView(nullptr);
  return 0;
}

LRESULT CGameClientDlg::OnHoverTing(WPARAM wp, LPARAM mode) {
  CGameClientView& view = m_GameClientView;
  CTingTipWindow& tip = view.m_TingTipWindow;
  const BYTE tile = static_cast<BYTE>(wp);
  const bool window = tip.GetSafeHwnd() != nullptr;
  switch (mode) {
    case 1: {
      if (window) tip.ShowWindow(SW_HIDE);
      if (m_cbWon || !m_cbHoldingFourteen) break;
      BYTE counts[MAX_INDEX];
      // The discard is tried on a copy: the hovered tile comes out, and if the rest waits on
      // something, the waits go into a local tip, so hovering changes neither the hand nor
      // m_TingTip. The count of remaining tiles is given the full hand, because the hovered tile
      // is still out of the wall.
      std::memcpy(counts, m_cbTileIndex, sizeof(counts));
      if (!CGameRules::RemoveTile(counts, tile)) break;
      tagReadyTipInfo local{};
      if (!CGameRules::FindWinningTiles(counts, MyMelds(), local)) break;
      CGameRules::CountRemainingTiles(m_cbTileIndex, m_MeldItems, m_cbMeldCount, local, m_cbDiscardCount,
                                      m_cbDiscardTiles);
      tip.SetTingInfo(local);
      if (window) tip.ShowWindow(SW_SHOW);
      break;
    }
    case 0:
      if (m_cbTingPossible && m_cbHoldingFourteen && window) tip.ShowWindow(SW_HIDE);
      break;
    case 2:
      if (window) tip.ShowWindow(SW_HIDE);
      break;
    default:
      if (!m_cbHoldingFourteen && window) tip.ShowWindow(SW_SHOW);
      break;
  }
  view.UpdateGameView(nullptr);
  return 0;
}

// ---- voices and effects ------------------------------------------------------------------

void CGameClientDlg::PlayEffect(const std::string& path) { PlaySoundFile(path); }

void CGameClientDlg::PlayTileVoice(BYTE tile) {
  if (!IsEnableSound()) return;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  const int variant = std::rand() % 2 + 1;
  // The voice belongs to the chair of the pending discard, so m_wOutTileUser has to be set before
  // the call, as OnOutCard and the discard record both do. Without a pending discard my own chair
  // speaks.
  const WORD speaker = IsChair(m_wOutTileUser) ? m_wOutTileUser : MeChair();
  const std::string path = TileVoicePath(GenderOf(speaker), tile, variant);
  if (!path.empty()) PlayEffect(path);
}

void CGameClientDlg::PlayActionVoice(BYTE action) {
  if (!IsEnableSound() || !IsChair(m_wVoiceUser)) return;
  // A win is self-drawn when the provider is the winner itself. The record must therefore be in
  // m_LastHu before a win is voiced; for other actions the flag has no effect on the path.
  const bool selfDrawn = m_LastHu.wProvideUser == m_LastHu.wVoiceUser;
  const std::string path = ActionVoicePath(GenderOf(m_wVoiceUser), action, selfDrawn);
  if (!path.empty()) PlayEffect(path);
}

// ---- requests ----------------------------------------------------------------------------

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  CGameClientView& view = m_GameClientView;
  if (common::CClientSound* sound = Sound()) sound->PlayOnce("");
  // Getting ready has to end the start countdown, because OnSeatTimer closes the window when that
  // one reaches 0.
  KillGameTimer(IDT_START);
  if (view.GetSafeHwnd()) {
    for (CWnd* w : {static_cast<CWnd*>(&view.m_btStart), static_cast<CWnd*>(&view.m_btAfterEndOn),
                    static_cast<CWnd*>(&view.m_btAfterEndOff), static_cast<CWnd*>(&view.m_ClaimWindow),
                    static_cast<CWnd*>(&view.m_TingTipWindow)})
      w->ShowWindow(SW_HIDE);
  }
  HideScore();
  view.SetDiscardArrow(kNoSeat);
  view.SetCentreImageFlag(0);
  view.SetPrompt(0, 0);
  view.SetBankerUser(kNoSeat);
  view.SetOutTileInfo(kNoSeat, 0);
  view.SetUserAction(kAllSeats, 0);
  view.SetSeatCounts(kNoSeat, 0, 0, 0);
  view.SetBaseScore(0);
  for (COpponentHand& hand : view.m_OpponentHand) hand.SetTileCount(0, 0);
  view.m_HandControl.SetHandTiles(nullptr, 0, 0);
  view.m_HandControl.SetWonFlag(false);
  for (int seat = 0; seat < kViewSeats; ++seat) {
    view.m_TableTiles[seat].SetTiles(nullptr, 0);
    view.m_DiscardTiles[seat].Reset();
    for (CMeldTiles& meld : view.m_MeldTiles[seat]) meld.SetTiles(nullptr, 0);
  }
  // The banker's chair is still known from the last hand here and sets how the new wall stands;
  // chair 0 is used when there is none.
  m_Wall.Reset(IsChair(m_wBankerUser) ? m_wBankerUser : 0);
  ShowWall();
  m_wCurrentUser = m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
  std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
  std::memset(m_cbDiscardTiles, 0, sizeof(m_cbDiscardTiles));
  std::memset(m_cbMeldCount, 0, sizeof(m_cbMeldCount));
  std::memset(m_MeldItems, 0, sizeof(m_MeldItems));
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  std::memset(m_dwExposedGangs, 0, sizeof(m_dwExposedGangs));
  std::memset(m_dwConcealedGangs, 0, sizeof(m_dwConcealedGangs));
  std::memset(m_dwWins, 0, sizeof(m_dwWins));
  view.UpdateGameView(nullptr);
  // The ready goes out last, once the old hand is gone from the fields and the view, so the
  // records of the next hand meet an empty table.
  if (IsPlaying()) SendUserReady(nullptr, 0);
  return 0;
}

// A tile I do not hold goes nowhere; after a win only the drawn tile goes.
LRESULT CGameClientDlg::OnOutCard(WPARAM wp, LPARAM) {
  const BYTE tile = static_cast<BYTE>(wp);
  CGameClientView& view = m_GameClientView;
  // While another player may still rob my gang, no tile leaves the hand. An operate result or a
  // win record clears the flag.
  if (m_cbRobGangWait) {
    InsertSystemString("正在等待被抢杠过程中,请稍后!");
    return 0;
  }
  if (!IsPlaying() || m_wCurrentUser != MeChair()) return 0;
  if (m_cbWon && tile != m_cbCurrentTile) return 0;
  const BYTE index = CGameRules::TileToIndex(tile);
  // The index is compared with MAX_INDEX before it is used, since a byte that is no tile has no
  // place in the counts.
  if (tile == 0 || index >= MAX_INDEX || m_cbTileIndex[index] == 0) return 0;

  KillGameTimer(IDT_OPERATE);
  // My turn ends here, without waiting for the server, so a second click fails the turn check
  // above. The hand, the view and the voice are all dealt with in this method, and the discard
  // record that comes back for my own chair leaves them alone.
  m_wCurrentUser = INVALID_CHAIR;
  CGameRules::RemoveTile(m_cbTileIndex, tile);
  m_cbCurrentTile = 0;
  m_cbActionMask = m_cbActionTile = 0;
  ShowMyHand(false);
  // Set before PlayTileVoice, which takes the speaker's gender from this chair.
  m_wOutTileUser = MeChair();
  m_cbOutTile = tile;
  view.SetPrompt(0, 1);
  view.SetUserAction(kNoSeat, 0);
  view.SetOutTileInfo(kOwnSeat, tile);
  if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
  m_cbHoldingFourteen = 0;
  UpdateTingState(false);
  view.UpdateGameView(nullptr);
  PlayTileVoice(tile);
  SendRequest(BuildOutCard(tile));
  return 0;
}

LRESULT CGameClientDlg::OnOperate(WPARAM wp, LPARAM lp) {
  const BYTE action = static_cast<BYTE>(wp), tile = static_cast<BYTE>(lp);
  CGameClientView& view = m_GameClientView;
  if (!IsPlaying()) return 0;
  KillGameTimer(IDT_OPERATE);
  m_cbActionMask = m_cbActionTile = 0;
  // Passing on my own turn only turns down the offer. A discard is still owed, so nothing is sent,
  // the claim window closes and the countdown starts afresh.
  if (m_wCurrentUser == MeChair() && action == 0) {
    if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
    StartOperateTimer(MeChair());
    return 0;
  }
  const BYTE index = CGameRules::TileToIndex(tile);
  // Holding exactly one of the tile means the gang is added to a peng already laid down, and that
  // kind can be robbed. A concealed gang has four in hand and a gang on a discard three, so
  // neither sets the flag.
  if (action == ACT_GANG && index < MAX_INDEX && m_cbTileIndex[index] == 1) m_cbRobGangWait = 1;
  if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
  view.SetPrompt(0, 1);
  view.UpdateGameView(nullptr);
  SendRequest(BuildOperate(action, tile));
  return 0;
}

LRESULT CGameClientDlg::OnTrustee(WPARAM, LPARAM) {
  if (!IsPlaying()) return 0;  // a watcher's click sends nothing
  m_wTimeOutCount = 0;
  // This flips the state instead of setting it, so a caller that wants a definite state has to
  // look at m_bTrustee first, as the timeout and the game end do. Starting the timeout count again
  // gives the player the full number of timeouts after each switch.
  m_bTrustee = m_bTrustee ? 0 : 1;
  m_GameClientView.SetTrusteeButton(m_bTrustee ? 1 : 0, true, SW_SHOW);
  InsertSystemString(m_bTrustee ? "您选择了托管功能." : "您取消了托管功能.");
  SendRequest(BuildTrustee(m_bTrustee != 0));
  return 0;
}

LRESULT CGameClientDlg::OnExchangeConfirm(WPARAM, LPARAM) {
  CGameClientView& view = m_GameClientView;
  if (!IsPlaying()) return 0;
  KillGameTimer(IDT_EXCHANGE);
  BYTE tiles[EXCHANGE_COUNT] = {};
  // The three tiles are read from the view before the selection is cleared. They leave the hand
  // counts as soon as the request is sent, with no reply awaited; the game start record later
  // replaces the whole hand.
  view.GetExchangeTiles(tiles);
  view.ClearExchangeSelection();
  SendRequest(BuildExchange(tiles));
  InsertSystemString("选牌完成，请等待其他玩家换牌.\n");
  CGameRules::RemoveTiles(m_cbTileIndex, std::span<const BYTE>(tiles, EXCHANGE_COUNT));
  ShowMyHand(false);
  view.m_OwnExchange.SetTiles(tiles, EXCHANGE_COUNT);
  view.UpdateGameView(nullptr);
  return 0;
}

void CGameClientDlg::ChooseExchangeTiles() {
  CGameClientView& view = m_GameClientView;
  KillGameTimer(IDT_EXCHANGE);
  HideExchangeButtons();
  view.ClearHandSelection();
  BYTE tiles[MAX_HAND] = {};
  const std::size_t count = CGameRules::HistogramToTiles(m_cbTileIndex, tiles);
  BYTE chosen[EXCHANGE_COUNT] = {};
  WORD slots[EXCHANGE_COUNT] = {};
  // Chooses for a player whose time ran out: the lowest three tiles of the first colour with three
  // or more. With 2 tiles of colour 0 and 6 of colour 1, slots 2, 3 and 4 of the sorted hand are
  // taken. Thirteen tiles over three colours leave at least one colour with five, so a full hand
  // of suit tiles finds its three.
  for (int colour = 0; colour < 3; ++colour) {
    int n = 0;
    for (std::size_t i = 0; i < count; ++i)
      if ((tiles[i] >> 4) == colour) ++n;
    if (n < EXCHANGE_COUNT) continue;
    int taken = 0;
    for (std::size_t i = 0; i < count && taken < EXCHANGE_COUNT; ++i)
      if ((tiles[i] >> 4) == colour) {
        chosen[taken] = tiles[i];
        slots[taken++] = static_cast<WORD>(i);
      }
    break;
  }
  // The choice has to go through the view, because OnExchangeConfirm reads it back from there. The
  // exchange mode is switched off only after that.
  view.SetExchangeSelection(chosen, slots);
  OnExchangeConfirm();
  view.SetExchangeMode(0);
}

LRESULT CGameClientDlg::OnExchangeShown(WPARAM, LPARAM) {
  CGameClientView& view = m_GameClientView;
  for (WORD seat = 0; seat < kViewSeats; ++seat) view.SetExchangeChosen(seat, 0);
  if (view.GetSafeHwnd()) {
    view.SetTimer(IDT_DICE_HIDE, 1000, nullptr);
    view.SetTimer(IDT_EXCHANGE_HIDE, 1000, nullptr);
  }
  view.SetDiceState(1, 0);
  InsertSystemString("换牌完成，骰子将在1秒后消失，游戏即将开始！\n");
  return 0;
}

// The start countdown stops through the frame, which owns it.
LRESULT CGameClientDlg::ChooseGameType(DWORD type) {
  CGameClientView& view = m_GameClientView;
  if (!IsPlaying()) return 0;
  KillGameTimer(IDT_START);
  SendRequest(BuildGameType(type));
  // The choice is shown at once. The server's game type record writes m_dwGameType again when it
  // arrives.
  m_dwGameType = type;
  view.SetGameType(type);
  view.SetGameTypeShown(1);
  if (view.GetSafeHwnd()) {
    for (CSkinButton* b : {&view.m_btGameType1, &view.m_btGameType2}) {
      b->EnableWindow(FALSE);
      b->ShowWindow(SW_HIDE);
    }
  }
  view.SetChooseTypePrompt(0);
  view.UpdateGameView(nullptr);
  return 0;
}

LRESULT CGameClientDlg::OnSwitchTable(WPARAM, LPARAM) {
  if (IsPlaying()) SendSwitchTable(nullptr, 0);
  return 0;
}

LRESULT CGameClientDlg::OnAfterEnd(WPARAM flag, LPARAM) {
  CGameClientView& view = m_GameClientView;
  if (!IsPlaying()) return 0;
  KillGameTimer(IDT_AFTER_END);
  if (view.GetSafeHwnd())
    for (CSkinButton* b : {&view.m_btAfterEndOn, &view.m_btAfterEndOff}) {
      b->EnableWindow(FALSE);
      b->ShowWindow(SW_HIDE);
    }
  // Only flag 1 goes on to another table. Any other value leaves through OnCancel, with no switch
  // request sent.
  if (flag != 1) {
    OnCancel();
    return 0;
  }
  if (view.GetSafeHwnd()) {
    view.m_ClaimWindow.ShowWindow(SW_HIDE);
    view.m_TingTipWindow.ShowWindow(SW_HIDE);
  }
  HideScore();
  SendSwitchTable(nullptr, 0);
  return 0;
}

LRESULT CGameClientDlg::OnSaveRecord(WPARAM, LPARAM) {
  if (!IsPlaying()) return 0;
  CString title;
  GetWindowText(title);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, so a tm_year of 100 is the year 2000
  // and a tm_mon of 2 is March.
  const RecordTime time{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec, static_cast<uint32_t>(GetTickCount())};
  const bool saved = Replay().Recorder().SaveRecord(static_cast<const char*>(title), time);
  AfxMessageBox(saved ? "保存成功！" : "保存失败！");
  return 0;
}

// ---- countdowns ----------------------------------------------------------------------------

// The hand control's drawn tile, or the rightmost tile of the hand.
BYTE CGameClientDlg::AutoDiscardTile() const {
  const CHandTileControl& hand = m_GameClientView.m_HandControl;
  if (hand.m_cbCurrentTile != 0) return hand.m_cbCurrentTile;
  // The kinds are searched from the top, so the highest one held is given. An empty hand gives 0,
  // which OnOutCard refuses.
  for (int k = MAX_INDEX - 1; k >= 0; --k)
    if (m_cbTileIndex[k] > 0) return CGameRules::IndexToTile(static_cast<BYTE>(k));
  return 0;
}

// Only my own countdowns act, and never while watching.
bool CGameClientDlg::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  const bool mine = IsMe(chair);
  switch (timerId) {
    case IDT_START:
      if (!mine) return true;
      // The close is posted, not called, so it is handled after this tick has returned.
      if (secondsLeft == 0) {
        PostMessage(WM_CLOSE, 0, 0);
        return false;
      }
      if (secondsLeft <= 5) PlayEffect(kSoundWarn);
      return true;
    case IDT_AFTER_END:
      // Any chair's countdown is stopped at 0, but only my own asks for another table.
      if (secondsLeft == 0) {
        if (mine) SendSwitchTable(nullptr, 0);
        KillGameTimer(IDT_AFTER_END);
        return false;
      }
      return true;
    case IDT_EXCHANGE:
      if (secondsLeft == 0) {
        if (mine) ChooseExchangeTiles();
        return false;
      }
      return true;
    case IDT_OPERATE: break;
    default: return false;
  }
  if (!mine) return secondsLeft != 0;
  // Both values are read before anything below acts, because OnOutCard ends the turn and OnOperate
  // clears the action mask.
  const bool myTurn = m_wCurrentUser == MeChair();
  const bool offeredHu = (m_cbActionMask & ACT_HU) != 0;
  if (m_cbWon && secondsLeft == 0) {
    // Play goes on after a win: a win offered is taken, else the drawn tile goes.
    if (m_GameClientView.m_ClaimWindow.GetSafeHwnd()) m_GameClientView.m_ClaimWindow.ShowWindow(SW_HIDE);
    if (!myTurn)
      OnOperate(offeredHu ? ACT_HU : 0, offeredHu ? m_cbActionTile : 0);
    else if (offeredHu)
      OnOperate(ACT_HU, m_GameClientView.m_HandControl.m_cbCurrentTile);
    else
      OnOutCard(AutoDiscardTile());
    return true;
  }
  // Under trustee the seat acts on the first tick, without waiting for 0. Otherwise each countdown
  // that runs out adds one to the count, and the one that reaches kTimeOutsToTrustee switches
  // trustee on. Since OnTrustee flips the state, the test that it is still off is needed here.
  if ((secondsLeft == 0 && !m_cbWon) || m_bTrustee) {
    if (!m_bTrustee && ++m_wTimeOutCount >= kTimeOutsToTrustee) {
      OnTrustee();
      InsertSystemString("由于您多次超时，切换为“系统托管”模式.");
    }
    // Read after the possible switch above, so a win offered on the very countdown that turned
    // trustee on is taken, while an ordinary timeout lets it go. Without a win to take, a seat on
    // its turn discards, and a seat off its turn passes with action 0.
    const bool takeHu = offeredHu && m_bTrustee;
    if (!myTurn)
      OnOperate(takeHu ? ACT_HU : 0, takeHu ? m_cbActionTile : 0);
    else if (takeHu)
      OnOperate(ACT_HU, m_GameClientView.m_HandControl.m_cbCurrentTile);
    else
      OnOutCard(AutoDiscardTile());
    return false;
  }
  if (!m_cbWon && secondsLeft <= 3) PlayEffect(kSoundWarn);
  return true;
}

// ---- dispatch ------------------------------------------------------------------------------

bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  // The bytes are read into one record first, and the generic lambda then picks the Handle
  // overload by the record's type. A new message needs its own record type and an overload for it.
  const ReadResult result = ReadServerMessage(sub, data, size, record);
  return common::DispatchRecord(result, record, [this](const auto& r) { return Handle(r); });
}

bool CGameClientDlg::OnGameScene(BYTE status, bool, const void* data, WORD size) {
  SceneRecord scene;
  const ReadResult result = ReadScene(status, data, size, scene);
  // A scene that could not be read is refused here, before any field of the running game is
  // changed.
  return result == ReadResult::Ok &&
         common::DispatchRecord(result, scene, [this](const auto& r) { return Handle(r); });
}

// ---- scenes ----------------------------------------------------------------------------------

bool CGameClientDlg::Handle(const tagSceneFree& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  // Until a banker is known, m_wBankerUser holds the chair that chooses the game type. The
  // automatic start in the game type record relies on this.
  m_wBankerUser = r.wChooserUser;
  view.SetBaseScore(0);
  view.m_HandControl.m_cbFaces = 1;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetTrustee(ViewOf(chair), r.cbTrustee[chair]);
  m_Wall.Reset(IsChair(m_wBankerUser) ? m_wBankerUser : 0);
  ShowWall();
  const bool window = view.GetSafeHwnd() != nullptr;
  if (!IsPlaying()) {
    if (window)
      for (CSkinButton* b : {&view.m_btGameType1, &view.m_btGameType2}) {
        b->EnableWindow(FALSE);
        b->ShowWindow(SW_HIDE);
      }
  } else {
    // Auto-ready and match tables get ready at once through OnStart. At other tables the player
    // has the start button and a countdown, which closes the window at 0.
    if (IsAutoReady() && !IsMatchTable()) {
      OnStart();
      view.SetSwitchButton(view.GetSwitchState() == 0, SW_SHOW);
    } else if (IsMatchTable()) {
      OnStart();
      view.SetSwitchButton(false, SW_HIDE);
      ShowMatchWaitDlg(0);
    } else {
      if (r.wChooserUser != me && window) {
        view.m_btStart.ShowWindow(SW_SHOW);
        view.m_btStart.SetFocus();
        for (CSkinButton* b : {&view.m_btGameType1, &view.m_btGameType2}) {
          b->EnableWindow(FALSE);
          b->ShowWindow(SW_HIDE);
        }
      }
      SetGameTimer(me, IDT_START, kStartSeconds);
    }
    ShowTrusteeButton(true);
    // Every player but the chooser sends type 0 straight away; the chooser's own request comes
    // later, through ChooseGameType.
    if (r.wChooserUser != me) SendRequest(BuildGameType(0));
  }
  view.SetDiscardArrow(kNoSeat);
  if (window) view.SetTimer(IDT_DISC_MARKER, kDiscMarkerMs, nullptr);
  view.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagSceneOpeningDice& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  m_bTrustee = IsChair(me) && r.cbTrustee[me] ? 1 : 0;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetTrustee(ViewOf(chair), r.cbTrustee[chair]);
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  view.SetBaseScore(r.lBaseScore);
  view.SetBankerUser(ViewOf(r.wBankerUser));
  StartDice(r.cbDieA, r.cbDieB, r.cbSeconds, r.wFrames);
  m_Wall.Reset(m_wBankerUser);
  ShowWall();
  ShowTrusteeButton(IsPlaying());
  view.UpdateGameView(nullptr);
  return true;
}

// Restores what the two exchange scenes have in common, the one while tiles are chosen and the one
// while the exchange dice roll. Each caller works out the wall side and the tiles to skip itself,
// because the two scenes take them from different dice.
void CGameClientDlg::RestoreExchange(const ExchangeScene& s) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  m_bTrustee = IsChair(me) && s.trustee[me] ? 1 : 0;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetTrustee(ViewOf(chair), s.trustee[chair]);
  m_wBankerUser = s.banker;
  m_wCurrentUser = s.current;
  m_cbWon = 0;
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  CGameRules::TilesToHistogram(std::span(s.tiles, s.tileCount), m_cbTileIndex);
  m_Wall.Reset(m_wBankerUser);
  // The tiles already gone are the full wall less those left: with 55 left, 108 - 55 = 53 are
  // taken off. SetLeft then makes the shown count the one in the record.
  m_Wall.Break(static_cast<WORD>(s.wallSide), s.wallSkip, mahjong::CWallModel::kTiles - s.tilesLeft);
  m_Wall.SetLeft(s.tilesLeft);
  ShowWall();
  view.SetBaseScore(s.baseScore);
  view.SetBankerUser(ViewOf(s.banker));
  CHandTileControl& hand = view.m_HandControl;
  hand.m_cbSelectable = IsPlaying() ? 1 : 0;
  hand.m_cbFaces = IsPlaying() ? 1 : 0;
  // ShowMyHand looks for the drawn tile among the counts, so these must be filled before this
  // point. Off my turn there is no drawn tile, and the tiles go to the hand as they came.
  if (s.current == me && s.currentTile != 0) {
    m_cbCurrentTile = s.currentTile;
    ShowMyHand(s.currentTile);
  } else {
    hand.SetHandTiles(s.tiles, s.tileCount, 0);
  }
  ShowTrusteeButton(IsPlaying());
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    if (COpponentHand* other = view.OpponentOf(ViewOf(chair)))
      other->SetTileCount(s.tileCount, chair == s.current ? 1 : 0);
}

bool CGameClientDlg::Handle(const tagSceneExchange& r) {
  CGameClientView& view = m_GameClientView;
  const int side = (r.wBankerUser - r.cbDieB + 13) % 4;
  RestoreExchange({r.cbTrustee, r.lBaseScore, r.wBankerUser, r.wCurrentUser, side, 2 * r.cbDieB, r.cbLeftTileCount,
                   r.cbTileCount, r.cbTileData, r.cbCurrentTile});
  view.SetDiceState(1, 0);
  view.SetDiceValues(r.cbDieA, r.cbDieB);
  if (IsPlaying()) {
    view.SetExchangeMode(1);
    view.ShowExchangeResetButton(false, SW_SHOW);
    view.ShowExchangeConfirmButton(false, SW_SHOW);
    SetGameTimer(MeChair(), IDT_EXCHANGE, kExchangeSeconds);
    InsertSystemString("请选择您要更换的三张牌！\n");
  }
  view.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagSceneExchangeDice& r) {
  const int sum = r.cbWallDieA + r.cbWallDieB;
  // The 13 is one more than three times round the table; it also keeps the sum from going negative
  // for chair 0 with the highest roll of 12. Banker 2 with dice 3 and 4 gives (2 - 7 + 13) % 4 =
  // 0, and twice the smaller die, 6 tiles, is skipped.
  const int side = (r.wBankerUser - sum + 13) % 4;
  RestoreExchange({r.cbTrustee, r.lBaseScore, r.wBankerUser, r.wCurrentUser, side,
                   2 * std::min(r.cbWallDieA, r.cbWallDieB), r.cbLeftTileCount, r.cbTileCount, r.cbTileData,
                   r.cbCurrentTile});
  StartDice(r.cbDieA, r.cbDieB, r.cbSeconds, r.wFrames);
  m_GameClientView.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagScenePlay& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  m_cbWon = r.cbWon ? 1 : 0;
  view.m_HandControl.SetWonFlag(m_cbWon != 0);
  m_wOutTileUser = r.wOutTileUser;
  m_cbOutTile = r.cbOutTile;
  std::memcpy(m_cbDiscardCount, r.cbDiscardCount, sizeof(m_cbDiscardCount));
  std::memcpy(m_cbDiscardTiles, r.cbDiscardTiles, sizeof(m_cbDiscardTiles));
  m_bTrustee = IsChair(me) && r.cbTrustee[me] ? 1 : 0;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetTrustee(ViewOf(chair), r.cbTrustee[chair]);
  m_wTimeOutCount = 0;
  std::memcpy(m_cbMeldCount, r.cbMeldCount, sizeof(m_cbMeldCount));
  std::memcpy(m_MeldItems, r.MeldItem, sizeof(m_MeldItems));
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  CGameRules::TilesToHistogram(std::span(r.cbTileData, r.cbTileCount), m_cbTileIndex);
  view.SetBaseScore(r.lBaseScore);
  view.SetBankerUser(ViewOf(r.wBankerUser));
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    m_dwExposedGangs[chair] = r.dwExposedGangs[chair];
    m_dwConcealedGangs[chair] = r.dwConcealedGangs[chair];
    m_dwWins[chair] = r.dwWins[chair];
  }
  ShowSeatCounts();
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewOf(chair);
    for (int i = 0; i < m_cbMeldCount[chair]; ++i) SetMeldDisplay(chair, i);
    // A meld stands for three of the thirteen tiles, so two melds leave 13 - 6 = 7 in the hand,
    // plus a drawn one for the chair on turn. A gang counts as three too, because its fourth tile
    // is made good by an extra draw.
    if (COpponentHand* other = view.OpponentOf(seat))
      other->SetTileCount(static_cast<WORD>(13 - 3 * m_cbMeldCount[chair]), chair == r.wCurrentUser ? 1 : 0);
    view.m_DiscardTiles[seat].SetTiles(m_cbDiscardTiles[chair], m_cbDiscardCount[chair]);
  }
  if (r.wCurrentUser == me) {
    m_cbCurrentTile = r.cbCurrentTile;
    ShowMyHand(r.cbCurrentTile);
    if (r.cbLeftTileCount == 0 && view.m_btStart.GetSafeHwnd()) view.m_btStart.ShowWindow(SW_SHOW);
  } else {
    m_cbCurrentTile = 0;
    view.m_HandControl.SetHandTiles(r.cbTileData, r.cbTileCount, 0);
  }
  if (IsPlaying()) {
    view.m_HandControl.m_cbSelectable = m_cbWon ? 0 : 1;
    view.m_HandControl.m_cbFaces = 1;
  }
  ShowTrusteeButton(IsPlaying());
  const int sum = r.cbWallDieA + r.cbWallDieB;
  m_Wall.Reset(m_wBankerUser);
  m_Wall.Break(static_cast<WORD>((r.wBankerUser - sum + 13) % 4), 2 * std::min(r.cbWallDieA, r.cbWallDieB),
               mahjong::CWallModel::kTiles - r.cbLeftTileCount);
  m_Wall.SetLeft(r.cbLeftTileCount);
  ShowWall();
  if (IsChair(m_wOutTileUser)) view.SetOutTileInfo(ViewOf(m_wOutTileUser), m_cbOutTile);
  // An offer that was open is shown again. ShowOffer tells a claim on a discard from an offer on
  // my own turn by m_wCurrentUser, which was set above. During a claim no chair is on turn, so my
  // countdown is started here; otherwise the next block starts it.
  if (IsPlaying() && r.cbActionMask != 0) {
    m_cbActionMask = r.cbActionMask;
    m_cbActionTile = r.cbActionTile;
    ShowOffer(r.cbActionTile, r.cbActionMask);
    if (m_wCurrentUser == INVALID_CHAIR) StartOperateTimer(me);
  }
  if (IsChair(m_wCurrentUser)) {
    view.SetCurrentUser(ViewOf(m_wCurrentUser));
    StartOperateTimer(m_wCurrentUser);
  }
  view.SetDiscardArrow(IsChair(m_wOutTileUser) ? ViewOf(m_wOutTileUser) : kNoSeat);
  if (view.GetSafeHwnd()) view.SetTimer(IDT_DISC_MARKER, kDiscMarkerMs, nullptr);
  view.SetPrompt(m_wCurrentUser == me, IsChair(m_wCurrentUser) && m_wCurrentUser != me);
  if (IsPlaying() && (IsAutoReady() || IsMatchTable())) view.SetSwitchButton(false, SW_HIDE);
  view.UpdateGameView(nullptr);
  return true;
}

// ---- the hand's opening --------------------------------------------------------------------

bool CGameClientDlg::Handle(const tagExchangeDice& r) {
  CGameClientView& view = m_GameClientView;
  SetGameStatus(GS_OPENING_DICE);
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  ClearHand();
  view.SetBankerUser(ViewOf(r.wBankerUser));
  view.SetDiscardArrow(kNoSeat);
  view.LayoutExchangeTiles();
  view.SetBaseScore(r.lBaseScore);
  if (!IsPlaying()) {
    view.SetCentreImageFlag(0);
    view.SetPrompt(0, 0);
    view.SetUserAction(kNoSeat, 0);
    view.SetOutTileInfo(kNoSeat, 0);
  } else if (IsAutoReady() || IsMatchTable()) {
    view.SetSwitchButton(false, SW_HIDE);
    view.SetSwitchState(0, 1);
  }
  // A player's table was emptied by OnStart when getting ready. A watcher does not go through that
  // step, so the melds and open tiles of the last hand are cleared here.
  for (WORD seat = 0; seat < kViewSeats; ++seat) {
    view.m_DiscardTiles[seat].Reset();
    for (CMeldTiles& meld : view.m_MeldTiles[seat]) {
      meld.m_cbFaces = 1;
      if (!IsPlaying()) meld.SetTiles(nullptr, 0);
    }
    if (!IsPlaying()) view.m_TableTiles[seat].SetTiles(nullptr, 0);
    view.SetTrustee(seat, 0);
  }
  StartDice(r.cbDieB, r.cbDieA, r.cbSeconds, r.wFrames);
  const BYTE none[EXCHANGE_COUNT] = {};
  view.m_OwnExchange.SetTiles(none, EXCHANGE_COUNT);
  view.UpdateGameView(nullptr);
  if (IsPlaying()) ActiveGameFrame();
  PlayEffect("MJSOUND\\SHAI_ZI.mp3");
  return true;
}

bool CGameClientDlg::Handle(const tagExchangeStart& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  SetGameStatus(GS_EXCHANGE);
  view.SetDiceState(1, 0);
  if (view.GetSafeHwnd()) view.KillTimer(IDT_DICE);
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  ClearHand();
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  CGameRules::TilesToHistogram(std::span(r.cbTileData, r.cbTileCount), m_cbTileIndex);
  view.SetBankerUser(ViewOf(r.wBankerUser));
  view.SetDiscardArrow(kNoSeat);
  view.SetBaseScore(r.lBaseScore);
  if (!IsPlaying()) {
    view.SetCentreImageFlag(0);
    view.SetPrompt(0, 0);
    view.SetUserAction(kNoSeat, 0);
    view.SetOutTileInfo(kNoSeat, 0);
  }
  // 53 tiles dealt from the break side: die A counted back from the banker,
  // the opposite side on a 1 or a 5.
  const int d = r.cbDieA;
  // Banker 2 with die A 2 gives (2 - 2 + 13) % 4 = 1, entered 4 tiles in; with die A 5 it is (2 +
  // 2) % 4 = 0, entered 10 tiles in. The 53 tiles are four hands of 13 and the banker's extra one.
  const WORD side = static_cast<WORD>(d == 1 || d == 5 ? (r.wBankerUser + 2) % 4 : (r.wBankerUser - d + 13) % 4);
  BreakWall(side, 2 * d, 53);
  const bool banker = r.wBankerUser == me;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewOf(chair);
    view.m_DiscardTiles[seat].Reset();
    for (CMeldTiles& meld : view.m_MeldTiles[seat]) {
      meld.m_cbFaces = 1;
      if (!IsPlaying()) meld.SetTiles(nullptr, 0);
    }
    if (!IsPlaying()) view.m_TableTiles[seat].SetTiles(nullptr, 0);
    if (COpponentHand* other = view.OpponentOf(seat)) other->SetTileCount(13, chair == r.wBankerUser ? 1 : 0);
    view.SetTrustee(seat, 0);
  }
  if (banker) {
    m_cbCurrentTile = r.cbBankerTile;
    ShowMyHand(r.cbBankerTile);
  } else {
    m_cbCurrentTile = 0;
    view.m_HandControl.SetHandTiles(r.cbTileData, r.cbTileCount, 0);
  }
  CHandTileControl& hand = view.m_HandControl;
  hand.m_cbSelectable = IsPlaying() ? 1 : 0;
  hand.m_cbFaces = IsPlaying() ? 1 : 0;
  if (IsPlaying()) {
    view.SetExchangeMode(1);
    view.ShowExchangeResetButton(false, SW_SHOW);
    view.ShowExchangeConfirmButton(false, SW_SHOW);
    SetGameTimer(me, IDT_EXCHANGE, kExchangeSeconds);
    InsertSystemString("请选择您要更换的三张牌！\n");
  }
  view.UpdateGameView(nullptr);
  if (IsPlaying()) ActiveGameFrame();
  // The replay record of the hand starts here; the exchange code, the players and the moves are
  // added by the later handlers in the order they run.
  Replay().Recorder().RecordHandStart(r.cbDieA, r.cbDieB, r.lBaseScore);
  return true;
}

bool CGameClientDlg::Handle(const tagExchangeChosen& r) {
  CGameClientView& view = m_GameClientView;
  const WORD seat = ViewOf(r.wChairID);
  view.LayoutExchangeTiles();
  view.SetExchangeChosen(seat, 1);
  if (!IsMe(r.wChairID)) {
    if (seat == kOwnSeat) {
      // Watching the player's seat: three tiles leave, one of each of the
      // first three kinds held.
      int taken = 0;
      // Only the number of tiles has to be right for now: the game start record refills these
      // counts with the real hand.
      for (int k = 0; k < MAX_INDEX && taken < EXCHANGE_COUNT; ++k)
        if (m_cbTileIndex[k] > 0) {
          --m_cbTileIndex[k];
          ++taken;
        }
      ShowMyHand(false);
    } else if (COpponentHand* other = view.OpponentOf(seat)) {
      // Thirteen tiles less the three given away.
      other->SetTileCount(10, 0);
    }
  }
  view.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagExchangeWait& r) {
  CGameClientView& view = m_GameClientView;
  SetGameStatus(GS_EXCHANGE_DICE);
  HideExchangeButtons();
  view.SetExchangeMode(0);
  view.ClearHandSelection();
  KillGameTimer(IDT_EXCHANGE);
  view.m_HandControl.m_cbSelectable = 0;
  StartDice(r.cbDieB, r.cbDieA, r.cbSeconds, r.wFrames);
  InsertSystemString("请等待...系统正在摇骰决定换牌玩家.\n");
  view.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagExchangeResult& r) {
  CGameClientView& view = m_GameClientView;
  view.SetDiceState(1, 0);
  if (view.GetSafeHwnd()) view.KillTimer(IDT_DICE);
  for (WORD seat = 0; seat < kViewSeats; ++seat) view.SetExchangeChosen(seat, 0);
  // Two codes stand for each direction, and a code outside 1 to 6 leaves the direction as it was.
  // The recorder is given the code itself, not the direction.
  switch (r.wExchangeCode) {
    case 1:
    case 2: view.SetExchangeDirection(2); break;
    case 3:
    case 4: view.SetExchangeDirection(1); break;
    case 5:
    case 6: view.SetExchangeDirection(0); break;
    default: break;
  }
  view.UpdateGameView(nullptr);
  Replay().Recorder().RecordExchangeCode(r.wExchangeCode);
  return true;
}

bool CGameClientDlg::Handle(const tagGameStart& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  SetGameStatus(GS_PLAYING);
  if (IsMatchTable()) ShowMatchWaitDlg(0);
  for (WORD seat = 0; seat < kViewSeats; ++seat) view.SetExchangeChosen(seat, 0);
  HideExchangeButtons();
  view.SetExchangeMode(0);
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  const bool banker = r.wBankerUser == me;
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  // Only the banker has a fourteenth tile, cbTileData[13], which is shown apart below as the drawn
  // one. For the other chairs that place must not be counted. The counts are cleared and filled
  // anew, so changes made to them during the exchange do not carry over.
  CGameRules::TilesToHistogram(std::span(r.cbTileData, banker ? 14 : 13), m_cbTileIndex);
  // Four hands of 13 and one extra are 53, and 108 - 53 = 55. Only the count is set here; the
  // sides were already opened by the exchange start.
  m_Wall.SetLeft(55);
  HideScore();
  CHandTileControl& hand = view.m_HandControl;
  hand.m_cbSelectable = IsPlaying() ? 1 : 0;
  hand.m_cbFaces = IsPlaying() ? 1 : 0;
  view.SetBankerUser(ViewOf(r.wBankerUser));
  view.SetLeftTileCount(55);
  m_cbTingPossible = m_cbHoldingFourteen = 0;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewOf(chair);
    if (seat == kOwnSeat) {
      m_cbCurrentTile = banker ? r.cbTileData[13] : 0;
      hand.SetHandTiles(r.cbTileData, 13, m_cbCurrentTile);
    } else if (COpponentHand* other = view.OpponentOf(seat)) {
      other->SetTileCount(13, chair == r.wBankerUser ? 1 : 0);
    }
  }
  if (IsPlaying()) {
    // The banker opens with a discard owed, so the ready search has to ask which discards leave a
    // ready hand. For the others it looks for winning tiles.
    m_cbHoldingFourteen = banker ? 1 : 0;
    UpdateTingState(banker);
    if (r.cbActionMask != 0) {
      m_cbActionMask = r.cbActionMask;
      m_cbActionTile = 0;
      ShowOffer(0, r.cbActionMask);
    }
  }
  if (IsChair(m_wCurrentUser)) {
    view.SetCurrentUser(ViewOf(m_wCurrentUser));
    StartOperateTimer(m_wCurrentUser);
    if (IsPlaying()) view.SetPrompt(m_wCurrentUser == me, m_wCurrentUser != me);
  }
  for (WORD seat = 0; seat < kViewSeats; ++seat) view.SetTrustee(seat, 0);
  view.SetGameType(m_dwGameType);
  view.SetGameTypeShown(1);
  view.UpdateGameView(nullptr);
  if (IsPlaying()) ActiveGameFrame();
  PlayEffect("MJSOUND\\GAME_START.mp3");
  CHandRecorder& recorder = Replay().Recorder();
  recorder.RecordGameStart(m_dwGameType, m_wBankerUser);
  for (WORD seat = 0; seat < kViewSeats; ++seat) {
    const tagUserData* user = GetUserDataByView(seat);
    if (user == nullptr) continue;
    tagRecordUser entry{};
    entry.wChairID = user->wChairID;
    // The name is copied in the user record's own bytes, no further than the shorter of the two
    // fields. The last byte is then set to 0, so a name that fills the field still ends.
    std::memcpy(entry.szName, user->szName, std::min(sizeof(entry.szName), sizeof(user->szName)));
    entry.szName[sizeof(entry.szName) - 1] = '\0';
    entry.lValue = user->lScore;
    entry.dwLevel = user->dwLevel;
    entry.wFaceID = user->wFaceID;
    recorder.RecordUser(seat, &entry);
  }
  return true;
}

// ---- play ------------------------------------------------------------------------------------

bool CGameClientDlg::Handle(const tagOutCard& r) {
  CGameClientView& view = m_GameClientView;
  const WORD chair = r.wOutCardUser;
  if (!IsChair(chair)) return false;
  // Nobody is on turn while the others may claim the tile. It only becomes pending here, and the
  // next draw lays it on its pile.
  m_wCurrentUser = INVALID_CHAIR;
  m_wOutTileUser = chair;
  m_cbOutTile = r.cbOutTile;
  m_wVoiceUser = INVALID_CHAIR;
  HideScore();
  // OnOutCard has already taken my own tile out of the hand, shown it and voiced it; doing so
  // again could remove a second tile of the same kind. For any other chair this is the first news
  // of it. When the seat shown at the bottom is being watched, the tile leaves the hand here.
  if (!IsMe(chair)) {
    KillGameTimer(IDT_OPERATE);
    PlayTileVoice(r.cbOutTile);
    view.SetUserAction(kNoSeat, 0);
    const WORD seat = ViewOf(chair);
    view.SetOutTileInfo(seat, r.cbOutTile);
    if (COpponentHand* other = view.OpponentOf(seat)) {
      other->SetDrawnTile(0);
    } else if (seat == kOwnSeat) {
      CGameRules::RemoveTile(m_cbTileIndex, r.cbOutTile);
      ShowMyHand(false);
    }
  }
  view.UpdateGameView(nullptr);
  CHandRecorder& recorder = Replay().Recorder();
  if (recorder.IsRecording()) recorder.RecordOutCard(chair, r.cbOutTile);
  return true;
}

bool CGameClientDlg::Handle(const tagSendCard& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  if (!IsChair(r.wCurrentUser)) return false;
  // A pending discard that would no longer fit its chair's pile refuses the record, before
  // anything has changed.
  if (IsChair(m_wOutTileUser) && m_cbOutTile != 0 && m_cbDiscardCount[m_wOutTileUser] >= MAX_DISCARD) return false;
  m_wCurrentUser = r.wCurrentUser;
  m_cbActionMask = r.cbActionMask;
  // A new draw means the last discard was not claimed, so it now goes to its pile. A peng, gang or
  // win has cleared these two fields beforehand, which keeps a claimed tile from lying with the
  // discarder as well. Clearing them here keeps a later draw from laying the same tile twice.
  if (IsChair(m_wOutTileUser) && m_cbOutTile != 0) {
    const WORD chair = m_wOutTileUser;
    m_cbDiscardTiles[chair][m_cbDiscardCount[chair]++] = m_cbOutTile;
    view.m_DiscardTiles[ViewOf(chair)].AddTile(m_cbOutTile);
    view.SetDiscardArrow(ViewOf(chair));
    view.SetOutTileInfo(kNoSeat, 0);  // the tile now lies in its pile
    m_cbHoldingFourteen = 0;
    if (IsPlaying()) UpdateTingState(false);
    m_wOutTileUser = INVALID_CHAIR;
    m_cbOutTile = 0;
  }
  const WORD seat = ViewOf(r.wCurrentUser);
  // Tile 0 is no draw, and both the hands and the wall stay as they are. A drawn tile raises its
  // count to four at most, the number of each kind in the wall. A cbFromBack of 0 takes it from
  // the front.
  if (r.cbTileData != 0) {
    if (seat == kOwnSeat) {
      const BYTE index = CGameRules::TileToIndex(r.cbTileData);
      if (index < MAX_INDEX && m_cbTileIndex[index] < 4) ++m_cbTileIndex[index];
      view.m_HandControl.SetCurrentTile(r.cbTileData);
      m_cbHoldingFourteen = 1;
      if (IsPlaying()) UpdateTingState(true);
    } else if (COpponentHand* other = view.OpponentOf(seat)) {
      other->SetDrawnTile(1);
    }
    TakeWallTile(r.cbFromBack == 0);
  }
  const bool myTurn = IsMe(r.wCurrentUser);
  view.SetPrompt(myTurn, IsPlaying() && !myTurn);
  view.SetCurrentUser(seat);
  if (!myTurn) {
    SetGameTimer(r.wCurrentUser, IDT_OPERATE, kOperateSeconds);
  } else {
    m_cbCurrentTile = r.cbTileData;
    ActiveGameFrame();
    if (r.cbActionMask != 0) {
      m_cbActionTile = r.cbTileData;
      ShowOffer(r.cbTileData, r.cbActionMask);
    }
    // After a win the drawn tile is discarded automatically after 1 second, but an offered gang
    // leaves the player something to decide and gets 10.
    const UINT seconds = !m_cbWon ? kOperateSeconds : (r.cbActionMask & ACT_GANG) ? 10 : 1;
    SetGameTimer(me, IDT_OPERATE, seconds);
  }
  view.UpdateGameView(nullptr);
  CHandRecorder& recorder = Replay().Recorder();
  if (recorder.IsRecording()) recorder.RecordSendCard(r.cbFromBack, r.cbActionMask, r.cbTileData, r.wCurrentUser);
  return true;
}

bool CGameClientDlg::Handle(const tagOperateNotify& r) {
  // A watcher has no claim to answer, and an empty mask offers nothing; both count as handled.
  if (!IsPlaying() || r.cbActionMask == 0) return true;
  CGameClientView& view = m_GameClientView;
  m_cbActionMask = r.cbActionMask;
  m_cbActionTile = r.cbActionTile;
  view.SetPrompt(0, 0);
  ActiveGameFrame();
  ShowOffer(r.cbActionTile, r.cbActionMask);
  view.SetCurrentUser(kNoSeat);
  StartOperateTimer(MeChair());
  view.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagOperateResult& r) {
  CGameClientView& view = m_GameClientView;
  const WORD chair = r.wOperateUser, me = MeChair();
  if (!IsChair(chair)) return false;
  const WORD seat = ViewOf(chair);
  const BYTE code = r.cbOperateCode, tile = r.cbOperateTile;
  // A meld past a chair's fourth is refused before anything changes.
  if ((code & (ACT_PENG | ACT_GANG)) != 0 && m_cbMeldCount[chair] >= MAX_WEAVE) {
    // A gang that raises a peng of the same tile already on the table needs no new place, so it is
    // let through even with four melds down.
    bool upgrade = false;
    for (int i = 0; i < MAX_WEAVE; ++i)
      upgrade |= (code & ACT_GANG) && m_MeldItems[chair][i].cbKind == ACT_PENG &&
                 m_MeldItems[chair][i].cbCenterTile == tile;
    if (!upgrade) return false;
  }
  m_cbRobGangWait = 0;
  m_wVoiceUser = chair;
  if (code != 0) {
    m_wOutTileUser = INVALID_CHAIR;
    m_cbOutTile = 0;
  }
  COpponentHand* other = view.OpponentOf(seat);
  const bool mineSeat = seat == kOwnSeat;
  if ((code & ACT_GANG) == 0) {
    if ((code & ACT_PENG) != 0) {
      m_wCurrentUser = chair;
      const int i = m_cbMeldCount[chair]++;
      m_MeldItems[chair][i] = {ACT_PENG, tile, 1, r.wProvideUser};
      SetMeldDisplay(chair, i);
      if (mineSeat) {
        // The third tile came from the discard, so only two leave the hand. A first peng takes 13
        // tiles down to 11, shown as ten and one apart, because a discard is owed next. Other
        // seats get the same picture from 13 - 3 x 1 = 10 and a drawn tile.
        const BYTE pair[2] = {tile, tile};
        CGameRules::RemoveTiles(m_cbTileIndex, pair);
        ShowMyHand(true);
        m_cbHoldingFourteen = 1;
        if (IsPlaying()) UpdateTingState(true);
      } else {
        if (other) other->SetTileCount(static_cast<WORD>(13 - 3 * m_cbMeldCount[chair]), 1);
        m_cbHoldingFourteen = 0;
        if (IsPlaying()) UpdateTingState(false);
      }
    }
  } else {
    m_wCurrentUser = INVALID_CHAIR;
    int index = -1;
    for (int i = 0; i < m_cbMeldCount[chair]; ++i)
      if (m_MeldItems[chair][i].cbKind == ACT_PENG && m_MeldItems[chair][i].cbCenterTile == tile) index = i;
    // A peng of this tile is raised where it lies and counts as an exposed gang, whoever provided
    // the tile. Otherwise a new meld is added: exposed when the tile came from another chair,
    // concealed when the chair provided it itself.
    if (index >= 0) {
      tagMeldItem& meld = m_MeldItems[chair][index];
      meld.cbKind = code;
      meld.cbPublic = 1;
      meld.wProvideUser = r.wProvideUser;
      ++m_dwExposedGangs[chair];
    } else {
      index = m_cbMeldCount[chair]++;
      const bool exposed = r.wProvideUser != chair;
      m_MeldItems[chair][index] = {code, tile, static_cast<BYTE>(exposed ? 1 : 0), r.wProvideUser};
      ++(exposed ? m_dwExposedGangs : m_dwConcealedGangs)[chair];
    }
    SetMeldDisplay(chair, index);
    ShowSeatCounts();
    if (mineSeat) {
      // Clearing the whole count fits each kind of gang: four tiles for a concealed one, three for
      // one on a discard and one for a raised peng. The replacement tile comes with the next draw
      // record, so no discard is owed yet and the ready search below looks for winning tiles.
      const BYTE k = CGameRules::TileToIndex(tile);
      if (k < MAX_INDEX) m_cbTileIndex[k] = 0;
      ShowMyHand(false);
    } else if (other) {
      other->SetTileCount(static_cast<WORD>(13 - 3 * m_cbMeldCount[chair]), 0);
    }
    m_cbHoldingFourteen = 0;
    if (IsPlaying()) UpdateTingState(false);
  }
  view.SetOutTileInfo(kNoSeat, 0);
  // The claim window stays open only when another chair acted and it is still my turn.
  if ((chair == me || m_wCurrentUser != me) && view.m_ClaimWindow.GetSafeHwnd())
    view.m_ClaimWindow.ShowWindow(SW_HIDE);
  view.SetUserAction(seat, code);
  const bool myTurn = IsMe(m_wCurrentUser);
  view.SetPrompt(myTurn ? 1 : 0, myTurn ? 0 : 1);
  if ((code & ACT_HU) == 0) HideScore();
  if (IsChair(m_wCurrentUser)) {
    view.SetCurrentUser(ViewOf(m_wCurrentUser));
    StartOperateTimer(m_wCurrentUser);
  }
  view.UpdateGameView(nullptr);
  PlayActionVoice(code);
  CHandRecorder& recorder = Replay().Recorder();
  if (recorder.IsRecording()) recorder.RecordOperate(code, tile, chair, r.wProvideUser);
  return true;
}

bool CGameClientDlg::Handle(const tagPlayerHu& r) {
  CGameClientView& view = m_GameClientView;
  if (!IsChair(r.wVoiceUser) || !IsChair(r.wProvideUser)) return false;
  // The winning tile is laid on the pile of wVoiceUser further down, so a full pile refuses the
  // record before anything has changed.
  if (m_cbDiscardCount[r.wVoiceUser] >= MAX_DISCARD) return false;
  m_LastHu = r;
  m_wVoiceUser = r.wVoiceUser;
  m_cbRobGangWait = 0;
  const BYTE huIndex = CGameRules::TileToIndex(r.cbHuTile);
  // In a robbed gang the provider still held the tile it meant to add to its peng. The tile leaves
  // that hand here, and the provider's melds stay as they are.
  if (r.cbRobGang == 1) {
    const WORD seat = ViewOf(r.wProvideUser);
    if (seat == kOwnSeat) {
      if (huIndex < MAX_INDEX) m_cbTileIndex[huIndex] = 0;
      ShowMyHand(false);
    } else if (COpponentHand* other = view.OpponentOf(seat)) {
      other->SetTileCount(static_cast<WORD>(13 - 3 * m_cbMeldCount[r.wProvideUser]), 0);
    }
  }
  std::string text;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    if (r.cbWinFlag[chair] == 1)
      text += " 胡牌计分【" + textcodec::GbkFieldToUtf8(r.szHuText[chair], TEXT_LEN) + "】\n";
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    char line[160];
    std::snprintf(line, sizeof line, "%s ：%lld\n", UserName(chair).c_str(),
                  static_cast<long long>(r.lScoreChange[chair]));
    text += line;
  }
  InsertShtickString(text.c_str(), kRed, true);
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;

  std::int64_t scores[kViewSeats] = {};
  // The record lists scores by chair and the view wants them by seat. One record can name several
  // winners, and each winning seat is given the same scores with its own win code.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) scores[ViewOf(chair) % kViewSeats] = r.lScoreChange[chair];
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    if (r.cbWinFlag[chair] != 1) continue;
    const WORD seat = ViewOf(chair);
    view.SetHuInfo(seat, ACT_HU, scores, r.wHuCode[chair]);
    view.SetUserAction(seat, ACT_HU);
    ++m_dwWins[chair];
    if (chair == r.wProvideUser && r.cbRobGang != 1 && IsMe(chair)) {
      const BYTE current = view.m_HandControl.m_cbCurrentTile;
      if (current != 0) CGameRules::RemoveTile(m_cbTileIndex, current);
      ShowMyHand(false);
      m_cbCurrentTile = 0;
    }
    if (IsMe(chair)) {
      m_cbWon = 1;
      view.m_HandControl.SetWonFlag(true);
    }
  }
  ShowSeatCounts();
  PlayActionVoice(ACT_HU);
  CDiscardTiles& pile = view.m_DiscardTiles[ViewOf(r.wVoiceUser)];
  pile.InsertHuTile(r.cbHuTile, 1);
  pile.MarkHuTile();
  // The tile has to be entered here as well as in the view's pile, because UpdateTingState counts
  // the remaining tiles from this array. That is why the call comes after it.
  m_cbDiscardTiles[r.wVoiceUser][m_cbDiscardCount[r.wVoiceUser]++] = r.cbHuTile;
  if (IsPlaying()) UpdateTingState(false);
  view.SetOutTileInfo(kNoSeat, 0);
  if (view.m_ClaimWindow.GetSafeHwnd()) view.m_ClaimWindow.ShowWindow(SW_HIDE);
  view.SetPrompt(IsMe(m_wCurrentUser) ? 1 : 0, 0);
  view.UpdateGameView(nullptr);
  CHandRecorder& recorder = Replay().Recorder();
  if (recorder.IsRecording())
    recorder.RecordHu(std::span(reinterpret_cast<const uint8_t*>(&r), sizeof(r)));
  return true;
}

bool CGameClientDlg::Handle(const tagGameEnd& r) {
  CGameClientView& view = m_GameClientView;
  const WORD me = MeChair();
  SetGameStatus(GS_FREE);
  view.SetPrompt(0, 0);
  KillGameTimer(IDT_OPERATE);
  const bool window = view.GetSafeHwnd() != nullptr;
  if (window) {
    view.KillTimer(IDT_DICE);
    view.m_ClaimWindow.ShowWindow(SW_HIDE);
    view.m_TingTipWindow.ShowWindow(SW_HIDE);
  }
  view.SetDiceState(0, 0);
  view.SetTingAvailable(0);
  HideScore();
  view.m_HandControl.m_cbSelectable = 0;

  tagScoreSummary summary;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    summary.wStatus[chair] = r.wStatus[chair];
    summary.lTotal[chair] = r.lGameScore[chair];
    const std::string name = UserName(chair);
    // The name is cut to the field in whole characters: as long as the byte at the cut continues a
    // UTF-8 character, the cut moves back. With room for 31 bytes and characters of three bytes
    // each, it moves from 31 to 30, which leaves ten characters.
    std::size_t n = std::min<std::size_t>(name.size(), sizeof(summary.szName[chair]) - 1);
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    std::memcpy(summary.szName[chair], name.data(), n);
  }
  CScoreSummary& score = view.m_ScoreSummary;
  score.SetScoreData(summary);
  score.SetVisible(true);
  if (window) {
    view.m_ScoreWindow.ShowSaveButton(IsPlaying());
    view.m_ScoreWindow.SetSummary(&score);
    view.m_ScoreWindow.ShowWindow(SW_SHOW);
  }

  std::string text = r.cbChatHeader == 0 ? " 总计：\n" : " 本盘游戏总得分：";
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    char line[160];
    std::snprintf(line, sizeof line, " %s ：%lld\n", UserName(chair).c_str(),
                  static_cast<long long>(r.lGameScore[chair]));
    text += line;
  }
  InsertShtickString(text.c_str(), kRed, true);

  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    view.m_TableTiles[ViewOf(chair)].SetTiles(r.cbTileData[chair], r.cbTileCount[chair]);
  // The hands now lie open on the table, so the standing ones are emptied; the same tiles would
  // otherwise be shown twice.
  for (COpponentHand& hand : view.m_OpponentHand) hand.SetTileCount(0, 0);
  view.m_HandControl.SetHandTiles(nullptr, 0, 0);

  // Without a chair of my own the score counts as 0 and plays the sound of an even result.
  const std::int64_t own = IsChair(me) ? r.lGameScore[me] : 0;
  PlayEffect(own > 0 ? "MJSOUND\\GAME_WIN.mp3" : own < 0 ? "MJSOUND\\GAME_LOST.mp3" : "MJSOUND\\GAME_END.mp3");

  if (IsPlaying()) {
    // A match table asks whether to go on and runs the after-end countdown, which asks for another
    // table at 0. Elsewhere the start button comes back with the start countdown, which closes the
    // window at 0.
    if (IsMatchTable()) {
      view.SetCurrentUser(kNoSeat);
      if (window)
        for (CSkinButton* b : {&view.m_btAfterEndOn, &view.m_btAfterEndOff}) {
          b->EnableWindow(TRUE);
          b->ShowWindow(SW_SHOW);
        }
      SetGameTimer(me, IDT_AFTER_END, kStartSeconds);
    } else {
      if (IsAutoReady()) view.SetSwitchButton(true, SW_SHOW);
      if (window) {
        view.m_btAfterEndOn.ShowWindow(SW_HIDE);
        view.m_btAfterEndOff.ShowWindow(SW_HIDE);
        view.m_btStart.ShowWindow(SW_SHOW);
      }
      view.SetCurrentUser(kNoSeat);
      SetGameTimer(me, IDT_START, kStartSeconds);
    }
  }
  // OnTrustee flips the state, so it is called only while trustee is on; without the test it would
  // switch trustee on for the next hand.
  if (m_bTrustee) OnTrustee();
  if (IsPlaying()) {
    HideExchangeButtons();
    view.ClearExchangeSelection();
    if (window)
      for (UINT t : {IDT_DISC_MARKER, IDT_ACTION, IDT_DICE, IDT_DICE_HIDE}) view.KillTimer(t);
  }
  view.SetExchangeDirection(3);
  m_TingTip = {};
  std::memset(m_cbTingDiscards, 0, sizeof(m_cbTingDiscards));
  view.UpdateGameView(nullptr);
  // The record is stored as its raw bytes, so a change to the layout of tagGameEnd also changes
  // what the replay data holds.
  Replay().Recorder().RecordGameEnd(std::span(reinterpret_cast<const uint8_t*>(&r), sizeof(r)));
  return true;
}

// ---- table messages -------------------------------------------------------------------------

bool CGameClientDlg::Handle(const tagTrustee& r) {
  CGameClientView& view = m_GameClientView;
  view.SetTrustee(ViewOf(r.wChairID), r.cbTrustee);
  // My own switch was already reported by OnTrustee, so only other chairs get a chat line.
  if (!IsMe(r.wChairID)) {
    char line[96];
    std::snprintf(line, sizeof(line), r.cbTrustee == 1 ? "玩家[%s]选择了托管功能." : "玩家[%s]取消了托管功能.",
                  UserName(r.wChairID).c_str());
    InsertSystemString(line);
  }
  view.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagGameType& r) {
  m_dwGameType = r.dwGameType;
  if (r.dwGameType != 0) m_GameClientView.SetGameType(r.dwGameType);
  // m_wBankerUser still names the chooser at this point, so only that player's client starts by
  // itself. Type 0 is stored but leaves the type shown in the view alone.
  if (IsMe(m_wBankerUser) && r.wAutoStart == 1) OnStart();
  m_GameClientView.SetGameTypeShown(1);
  m_GameClientView.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagTypeChoice& r) {
  CGameClientView& view = m_GameClientView;
  m_wBankerUser = r.wChairID;
  // The type buttons are enabled only for the chooser, whose start button is hidden meanwhile.
  // ChooseGameType disables and hides them again once a type is picked.
  if (r.wFlag == 1 && IsMe(r.wChairID)) {
    if (view.GetSafeHwnd()) {
      for (CSkinButton* b : {&view.m_btGameType1, &view.m_btGameType2}) {
        b->EnableWindow(TRUE);
        b->ShowWindow(SW_SHOW);
      }
      view.m_btStart.ShowWindow(SW_HIDE);
    }
    view.SetChooseTypePrompt(1);
  }
  view.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::Handle(const tagBanker& r) {
  m_wBankerUser = r.wBankerUser;
  m_GameClientView.SetBankerUser(ViewOf(r.wBankerUser));
  m_GameClientView.UpdateGameView(nullptr);
  return true;
}

// Another chair's fa-cai stops the effect and plays nothing.
bool CGameClientDlg::Handle(const tagFacaiVoice& r) {
  if (common::CClientSound* sound = Sound()) sound->PlayOnce("");
  if (!IsMe(r.wChairID)) return true;
  const BYTE gender = GenderOf(r.wChairID);
  // A gender other than 1 or 2 plays nothing here.
  if (gender == 2)
    PlayEffect("MJSOUND\\G_FA_CAI.mp3");
  else if (gender == 1)
    PlayEffect("MJSOUND\\B_FA_CAI.mp3");
  return true;
}

}  // namespace morvane
