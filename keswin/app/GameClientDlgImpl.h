// Member definitions of the wild-tile dialog, for the files that compile it
// for a build (KeswinClient.cpp, LorrumClient.cpp).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <variant>

#include "keswin/app/GameClientDlg.h"
#include "mahjong/controls/VoiceFiles.h"
#include "win/textcodec.h"

namespace keswin {

namespace dialog_detail {

// Keeps the table's state and the view in step with the server, for a player or a watcher.
// Messages and scenes are decoded by the build trait and dispatched to the Handle overload of
// their record type, which updates the members first and then the displays. Button and tile
// messages run the request methods, which change the state locally and send a request; the
// countdown calls the same methods when time runs out. Records count by chair and the view by
// seat, so ViewOf stands between them, and the rules object must hold the same laizi and pi as the
// dialog.
inline constexpr common::ProfileKey kAllowLookOn{"GameOption", "AllowLookOn", 1};
inline constexpr common::ProfileKey kLocalism{"GameOption", "Localism", 0};
inline constexpr common::ProfileKey kMandarin{"GameOption", "Mandarin", 1};
inline constexpr char kMandarinFolder[] = "普通话";

inline constexpr BYTE kTrusteeOffImage = 206;
inline constexpr BYTE kTrusteeOnImage = 207;

// A UTF-8 text into a fixed field, cut on a character boundary.
template <std::size_t N>
void CopyText(char (&field)[N], const std::string& text) {
  // One byte is kept for the terminator. The loop below steps back while the first dropped byte
  // continues a character: with N = 32 and eleven 3-byte characters n starts at 31, inside the
  // eleventh, and ends at 30, so ten whole characters are copied.
  std::size_t n = std::min(text.size(), N - 1);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

}  // namespace dialog_detail

// The base is initialised before the members, so it receives the address of a view that is not
// constructed yet and may keep the pointer but not use the view. The rules start with the same
// kNoLaizi as the dialog's own laizi and pi fields.
template <class Build>
TGameClientDlg<Build>::TGameClientDlg()
    : common::CClientDlgBase(&m_GameClientView, {Build::kTitle, 128, 1440, 900}), m_GameClientView(Build::kView) {
  m_GameRules.SetLaiziTile(Build::kNoLaizi);
  m_GameRules.SetPiTile(Build::kNoLaizi);
}

template <class Build>
TGameClientDlg<Build>::~TGameClientDlg() = default;

// The map is built once for each build, on the first call, from the button table of its ViewBuild.
// A message number is therefore changed in that table and not here.
template <class Build>
const MessageMap* TGameClientDlg<Build>::GetMessageMap() const {
  const ViewBuild& v = Build::kView;
  auto message = [&](ViewButton::Role role, int typeIndex = 0) -> UINT {
    // The type index counts only for game-type buttons; for the other roles the first button with
    // the role decides. A role with no button gives message 0.
    for (const ViewButton& b : v.buttons)
      if (b.role == role && (role != ViewButton::Role::GameType || b.typeIndex == typeIndex)) return b.message;
    return 0;
  };
  static const MessageMap map = [&] {
    // Starting from a copy of the frame's map keeps the frame's own messages answered beside the
    // ones added here.
    MessageMap m = MessageMap(CGameFrameDlg::GetMessageMap())
                       .On(message(ViewButton::Role::Start), &TGameClientDlg::OnStart)
                       .On(v.outCardMessage, &TGameClientDlg::OnOutCard)
                       .On(message(ViewButton::Role::Trustee), &TGameClientDlg::OnTrustee)
                       .On(message(ViewButton::Role::Switch), &TGameClientDlg::OnSwitchTable)
                       .On(message(ViewButton::Role::GameType, 0), &TGameClientDlg::OnGameType1000)
                       .On(message(ViewButton::Role::GameType, 1), &TGameClientDlg::OnGameType1001)
                       .On(v.tiles->claim.listenMessage, &TGameClientDlg::OnListen)
                       .On(v.tiles->claim.operateMessage, &TGameClientDlg::OnOperate);
    // Keswin has two game types, so it registers neither the third type button nor the message
    // that carries a type in lParam.
    if (std::size(Build::kGameTypes) > 2) {
      m.On(message(ViewButton::Role::GameType, 2), &TGameClientDlg::OnGameType1002);
      m.On(IDM_GAME_TYPE_CHOSEN, &TGameClientDlg::OnGameTypeChosen);
    }
    return m;
  }();
  return &map;
}

// ---- set-up ------------------------------------------------------------------------------

template <class Build>
bool TGameClientDlg<Build>::InitGameClient() {
  using namespace dialog_detail;
  ShowTitleAndIcon();
  // The stored options are brought to 0 or 1 because VoiceFile compares m_bDialect with 1: a
  // stored 2 taken over as it is would select the Mandarin folder.
  m_bAllowLookon = kAllowLookOn.Read() ? 1 : 0;
  m_bLocalism = kLocalism.Read() ? 1 : 0;
  m_bMandarin = kMandarin.Read() ? 1 : 0;
  m_bDialect = Build::kDialectOption.Read() ? 1 : 0;
  g_TileResource.LoadResource(Build::kView.tiles->pictures);
  return true;
}

// Clears what belongs to one game in the dialog. The game type, the laizi and pi tiles and the
// voice options stay as they are, and the view's displays are not touched here.
template <class Build>
void TGameClientDlg<Build>::ResetGameClient() {
  m_bListenDeclared = m_bListenRequested = 0;
  m_bTrustee = 0;
  m_wTimeOutCount = 0;
  m_wBankerUser = m_wCurrentUser = INVALID_CHAIR;
  m_Wall = CWallModel{};
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
  std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
  std::memset(m_cbDiscardTiles, 0, sizeof(m_cbDiscardTiles));
  std::memset(m_cbMeldCount, 0, sizeof(m_cbMeldCount));
  m_cbLaiziLaidAside = 0;
  std::memset(m_MeldItems, 0, sizeof(m_MeldItems));
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  m_cbActionMask = m_cbActionTile = 0;
}

template <class Build>
void TGameClientDlg<Build>::ShowGameOptions() {
  using namespace dialog_detail;
  COptionDialog dialog(Build::kOptions);
  // The dialog shows what the frame allows now, not the stored option.
  dialog.m_bAllowLookon = IsAllowUserLookon() ? 1 : 0;
  // Each entry ties a member to its dialog field and its profile key. When the call returns false,
  // neither the watch permission nor its stored option is changed.
  if (!RunOptionDialog(dialog, {{m_bLocalism, dialog.m_bLocalism, kLocalism},
                                {m_bMandarin, dialog.m_bMandarin, kMandarin},
                                {m_bDialect, dialog.m_bDialect, Build::kDialectOption}}))
    return;
  AllowUserLookon(0, dialog.m_bAllowLookon != 0);
  m_bAllowLookon = dialog.m_bAllowLookon;
  kAllowLookOn.Write(m_bAllowLookon);
}

// m_cbFaces decides whether the hand is drawn open, so the new permission shows only after the
// redraw requested here.
template <class Build>
void TGameClientDlg<Build>::OnWatchModeChanged() {
  m_GameClientView.m_HandControl.m_cbFaces = IsAllowLookon() ? 1 : 0;
  m_GameClientView.UpdateGameView(nullptr);
}

// ---- small helpers -------------------------------------------------------------------------

template <class Build>
void TGameClientDlg<Build>::SendRequest(const Request& request) {
  if (!IsPlaying()) return;  // a watcher never sends a game request
  if (request.cbData.empty())
    SendData(request.wSubCmd);
  else
    SendData(request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

// Gives an empty string for an invalid chair or a chair without a player. The name is a fixed GBK
// field, so its size goes along with it, and the result is UTF-8 like the chat lines it is put
// into.
template <class Build>
CString TGameClientDlg<Build>::UserName(WORD chair) const {
  const tagUserData* user = IsChair(chair) ? GetUserData(chair) : nullptr;
  if (user == nullptr) return CString();
  return CString(textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)).c_str());
}

template <class Build>
void TGameClientDlg<Build>::ShowTrusteeButton(bool on) {
  m_GameClientView.SetTrusteePicture(on ? dialog_detail::kTrusteeOnImage : dialog_detail::kTrusteeOffImage);
}

// Hides and also disables the buttons; Handle(tagTypeChoice) has to undo both. The count comes
// from the view because the builds have different numbers of types.
template <class Build>
void TGameClientDlg<Build>::HideTypeButtons() {
  for (int i = 0; i < m_GameClientView.TypeButtonCount(); ++i) {
    m_GameClientView.TypeButton(i).ShowWindow(SW_HIDE);
    m_GameClientView.TypeButton(i).EnableWindow(FALSE);
  }
}

template <class Build>
void TGameClientDlg<Build>::ShowMyHand(bool lastApart) {
  BYTE tiles[MAX_HAND] = {};
  const std::size_t count = Rules::HistogramToTiles(m_cbTileIndex, tiles);
  CHandTileControl& hand = m_GameClientView.m_HandControl;
  if (lastApart && count > 0)
    hand.SetHandTiles(tiles, static_cast<WORD>(count - 1), tiles[count - 1]);
  else
    hand.SetHandTiles(tiles, static_cast<WORD>(std::min<std::size_t>(count, CHandTileControl::kMaxTiles)), 0);
}

// The laizi is held in three places: here, in the rules that judge the hand and in the hand
// control. Setting them together keeps the ready analysis in line with what the player sees.
template <class Build>
void TGameClientDlg<Build>::SetSpecialTiles(BYTE pi, BYTE laizi) {
  m_cbPiTile = pi;
  m_cbLaiziTile = laizi;
  m_GameRules.SetPiTile(pi);
  m_GameRules.SetLaiziTile(laizi);
  m_GameClientView.m_HandControl.m_cbLaiziTile = laizi;
}

// The wall starts from the banker's side, or from chair 0 while no banker is known, so
// m_wBankerUser must be set before this is called. The face-up tile of the last game is cleared
// with it.
template <class Build>
void TGameClientDlg<Build>::ResetWall() {
  m_Wall.Reset(IsChair(m_wBankerUser) ? m_wBankerUser : 0);
  for (CWallTiles& wall : m_GameClientView.m_WallTiles) {
    wall.m_wFaceUpTile = 0;
    wall.m_wFaceUpPos = 0xFF;
  }
}

// Sends the totals taken from the front and the back of each side and not the change, so calling
// it again without a new draw shows the same wall.
template <class Build>
void TGameClientDlg<Build>::ShowWall() {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const CWallModel::Side& side = m_Wall.SideOf(chair);
    m_GameClientView.m_WallTiles[ViewOf(chair)].SetTakenCounts(side.front, side.back, CWallModel::kSideTiles);
  }
}

// The flipped tile's place, with `tile` face up there (0 shows nothing yet).
template <class Build>
void TGameClientDlg<Build>::ShowFlipTile(BYTE tile) {
  // The flip place depends on the banker and the dice, so the previous one may lie on another
  // side; all sides are cleared before the new one is marked.
  for (CWallTiles& wall : m_GameClientView.m_WallTiles) {
    wall.m_wFaceUpTile = 0;
    wall.m_wFaceUpPos = 0xFF;
  }
  // The place is read from the wall model, so Deal must have run for the current game before this
  // method.
  CWallTiles& wall = m_GameClientView.m_WallTiles[ViewOf(m_Wall.FlipChair())];
  wall.m_wFaceUpPos = m_Wall.FlipPosition();
  wall.m_wFaceUpTile = tile;
}

template <class Build>
void TGameClientDlg<Build>::TakeWallTile(bool fromFront) {
  // When the model refuses the take, the display stays as it was and the two remain equal.
  if (!m_Wall.Take(fromFront)) return;
  ShowWall();
}

// Empties the displays only. The counts and tile arrays behind them are cleared by the caller, as
// OnStart does; otherwise the next meld would be stored behind old ones.
template <class Build>
void TGameClientDlg<Build>::ClearTable() {
  CGameClientView& view = m_GameClientView;
  for (COpponentHand& hand : view.m_OpponentHand) hand.SetTileCount(0, 0);
  view.m_HandControl.SetHandTiles(nullptr, 0, 0);
  for (int seat = 0; seat < kViewSeats; ++seat) {
    view.m_TableTiles[seat].SetTiles(nullptr, 0);
    view.m_DiscardTiles[seat].SetTiles(nullptr, 0);
    for (CMeldTiles& meld : view.m_MeldTiles[seat]) meld.SetTiles(nullptr, 0);
  }
}

// The display of meld `index` of `chair` shows that meld.
template <class Build>
void TGameClientDlg<Build>::SetMeldDisplay(WORD chair, int index) {
  const tagMeldItem& item = m_MeldItems[chair][index];
  const WORD seat = ViewOf(chair);
  CMeldTiles& meld = m_GameClientView.m_MeldTiles[seat][index];
  BYTE tiles[4] = {};
  const int count = m_GameRules.GetMeldTiles(item.cbKind, item.cbCenterTile, tiles);
  meld.SetTiles(tiles, static_cast<WORD>(count));
  // An invalid provider counts as the chair itself, which leads to the value 3 below.
  const WORD provider = IsChair(item.wProvideUser) ? ViewOf(item.wProvideUser) : seat;
  // Gives the provider's place relative to the meld's owner, from 0 to 3; the added 4 keeps the
  // remainder from going negative. For seat 2, provider 3 gives 0, provider 0 gives 1, provider 1
  // gives 2 and the owner gives 3.
  meld.m_cbProvider = static_cast<BYTE>(3 - (seat - provider + 4) % 4);
}

// The build picks the analysis for the game type; Lorrum ignores the doubling check, while Keswin
// needs it in its second type. The result is an action mask that callers merge into an offer or
// show by itself.
template <class Build>
BYTE TGameClientDlg<Build>::AnalyseListen() const {
  const bool fanLimit = CheckFanLimit(MeChair());
  return Build::AnalyseListen(m_GameRules, m_dwGameType, fanLimit, m_cbTileIndex, MyMelds(), LaiziAside());
}

// Counts laizi that can no longer be drawn or held by me. Two gangs without a meld give 2; one
// gang meld of the laizi at another chair gives 4.
template <class Build>
int TGameClientDlg<Build>::LaiziAside() const {
  int aside = m_cbLaiziLaidAside;
  const BYTE laizi = m_GameRules.GetLaiziTile();
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    // My own melds go to the analysis as a separate argument, so counting them here would take
    // them out of play twice.
    if (chair == MeChair()) continue;
    for (int i = 0; i < m_cbMeldCount[chair] && i < MAX_MELD; ++i)
      if (m_MeldItems[chair][i].cbKind == ACT_GANG && m_MeldItems[chair][i].cbCenterTile == laizi) aside += 4;
  }
  return aside;
}

// The claim window gets an offer; with the gang bit and `analyseGang` my hand
// is searched for the gangs I may declare.
template <class Build>
void TGameClientDlg<Build>::ShowOffer(BYTE tile, BYTE mask, bool analyseGang) {
  tagGangInfo gang{};
  // Without the gang bit, or with neither a search nor a tile, the list stays at count 0 and the
  // claim window gets no gang to choose from.
  if ((mask & ACT_GANG) != 0) {
    if (analyseGang) {
      Build::AnalyseGang(m_GameRules, m_dwGameType, m_cbTileIndex,
                         MyMelds(), gang);
    } else if (tile != 0) {
      // A claim on another player's discard can only gang that very tile, so it is listed without
      // searching my hand.
      gang.cbCount = 1;
      gang.cbTiles[0] = tile;
    }
  }
  m_GameClientView.m_ClaimWindow.SetControlInfo(tile, mask, gang);
}

// Passes when the chair itself has a multiple of 2 or more, or when all the others do. With 1 at
// the chair, others of 2, 2 and 2 pass, while 2, 1 and 2 fail. Outside the one game type it always
// passes.
template <class Build>
bool TGameClientDlg<Build>::CheckFanLimit(WORD chair) const {
  if (m_dwGameType != GAME_TYPE_ALL_XING) return true;
  if (m_GameClientView.GetMultiple(ViewOf(chair)) >= 2) return true;
  for (WORD other = 0; other < GAME_PLAYER; ++other)
    if (other != chair && m_GameClientView.GetMultiple(ViewOf(other)) < 2) return false;
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::CanDiscardTile(BYTE tile) const {
  if (!m_bListenDeclared && !m_bListenRequested) return true;
  const BYTE index = Rules::TileToIndex(tile);
  // The index test has to come first, since INVALID_INDEX must not reach the histogram.
  if (index == INVALID_INDEX || m_cbTileIndex[index] == 0) return false;
  return Build::DiscardKeepsReady(m_GameRules, m_dwGameType, m_cbTileIndex, MyMelds(), tile, LaiziAside());
}

// ---- voices --------------------------------------------------------------------------------

template <class Build>
std::string TGameClientDlg<Build>::VoiceFile(BYTE gender, const char* word) const {
  // Only m_bDialect is asked, so with both voice options off the words are spoken from the
  // Mandarin folder. Whether there is sound at all is decided in SpeakFor.
  const char* dialect = m_bDialect == 1 ? Build::kDialect : dialog_detail::kMandarinFolder;
  return common::VoicePath(Build::kVoiceFolder, dialect, gender, word);
}

// Speaks `word` in the voice of the chair's player: nothing while sound is
// off, for an empty chair or for no word.
template <class Build>
void TGameClientDlg<Build>::SpeakFor(WORD chair, const std::string& word) {
  const tagUserData* user = IsChair(chair) ? GetUserData(chair) : nullptr;
  if (!IsEnableSound() || user == nullptr || word.empty()) return;
  PlaySoundFile(VoiceFile(user->cbGender, word.c_str()));
}

// The player's gender selects the word as well as the file, so the user is looked up here already
// and a chair without a player is silent.
template <class Build>
void TGameClientDlg<Build>::PlayTileVoice(WORD chair, BYTE tile) {
  const tagUserData* user = IsChair(chair) ? GetUserData(chair) : nullptr;
  if (user != nullptr) SpeakFor(chair, TileVoiceWord(user->cbGender, tile));
}

template <class Build>
void TGameClientDlg<Build>::PlayActionVoice(WORD chair, BYTE action) {
  const char* word = ActionVoiceWord(action);
  // An action without a word comes back as null, and a std::string must not be built from null;
  // the empty word makes SpeakFor return without a sound.
  SpeakFor(chair, word ? word : "");
}

// ---- requests ------------------------------------------------------------------------------

template <class Build>
LRESULT TGameClientDlg<Build>::OnStart(WPARAM, LPARAM) {
  // Runs for the start button and also when Handle(tagGameType) or the free scene starts a player
  // automatically. It clears the last game from the view and from the members before the ready
  // report goes out, so the next deal meets an empty table.
  CGameClientView& view = m_GameClientView;
  // Stopped first, because OnSeatTimer closes the client when this countdown reaches 0.
  KillGameTimer(IDT_START);
  view.StartButton().ShowWindow(SW_HIDE);
  view.m_ClaimWindow.ShowWindow(SW_HIDE);
  view.m_ScoreWindow.ShowWindow(SW_HIDE);
  view.SetDiscardArrow(kNoSeat);
  view.SetPrompt(false, false);
  view.SetUserAction(kNoSeat, 0);
  view.SetOutTileInfo(kNoSeat, 0);
  view.SetUserListen(kNoSeat, 0);
  if constexpr (Build::kClearsBankerMark) view.SetBankerUser(kNoSeat);
  view.m_cbTypeChosen = 0;
  ClearTable();
  ResetWall();
  ShowWall();
  m_bListenDeclared = m_bListenRequested = 0;
  m_wCurrentUser = INVALID_CHAIR;
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
  std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
  std::memset(m_cbDiscardTiles, 0, sizeof(m_cbDiscardTiles));
  std::memset(m_cbMeldCount, 0, sizeof(m_cbMeldCount));
  m_cbLaiziLaidAside = 0;
  std::memset(m_MeldItems, 0, sizeof(m_MeldItems));
  // Between games no tile counts as left; the start message resets the wall and deals it anew.
  m_Wall.SetLeft(0);
  std::memset(m_cbTileIndex, 0, sizeof(m_cbTileIndex));
  // A watcher gets the same clearing but reports nothing to the server.
  if (IsPlaying()) SendUserReady(nullptr, 0);
  return 0;
}

template <class Build>
LRESULT TGameClientDlg<Build>::OnOutCard(WPARAM wp, LPARAM) {
  const BYTE tile = static_cast<BYTE>(wp);
  // m_wCurrentUser is cleared further down once a discard goes out, so a second click before the
  // server answers ends here.
  if (!IsPlaying() || m_wCurrentUser != MeChair()) return 0;
  if (Rules::TileToIndex(tile) == INVALID_INDEX || m_cbTileIndex[Rules::TileToIndex(tile)] == 0) return 0;
  if (m_bListenDeclared || m_bListenRequested) {
    // A refused tile leaves the turn, the hand and the countdown untouched, so the player can
    // choose another one.
    if (!CanDiscardTile(tile)) {
      InsertSystemString("出此牌不符合游戏规则!");
      return 0;
    }
    // The first discard accepted after the request turns it into a declared ready hand. From then
    // on OnSeatTimer plays by itself and Handle(tagSendCard) no longer looks for a ready hand.
    if (m_bListenRequested) {
      m_bListenRequested = 0;
      m_bListenDeclared = 1;
    }
  }
  CGameClientView& view = m_GameClientView;
  m_wCurrentUser = INVALID_CHAIR;
  // The tile leaves the hand now and not when the server confirms it; Handle(tagOutCard) skips a
  // player's own discard for this reason, as it would otherwise be removed twice.
  Rules::RemoveTile(m_cbTileIndex, tile);
  ShowMyHand(false);
  KillGameTimer(IDT_OPERATE);
  view.UpdateGameView(nullptr);
  view.SetPrompt(false, false);
  view.SetUserAction(kNoSeat, 0);
  view.SetOutTileInfo(ViewOf(MeChair()), tile);
  view.m_ClaimWindow.ShowWindow(SW_HIDE);
  PlayTileVoice(MeChair(), tile);
  SendRequest(BuildOutCard(tile));
  return 0;
}

// A toggle, shared by the button, the time-out in OnSeatTimer and EndGame; callers that want one
// direction must test m_bTrustee first. Nothing happens unless my user status is US_PLAYING.
template <class Build>
LRESULT TGameClientDlg<Build>::OnTrustee(WPARAM, LPARAM) {
  const tagUserData* me = GetUserData(MeChair());
  if (me == nullptr || me->cbUserStatus != US_PLAYING || !IsPlaying()) return 0;
  // Cleared in both directions, so leaving trustee mode gives the player a full three time-outs
  // again.
  m_wTimeOutCount = 0;
  m_bTrustee = m_bTrustee ? 0 : 1;
  ShowTrusteeButton(m_bTrustee != 0);
  InsertSystemString(m_bTrustee ? "您选择了托管功能." : "您取消了托管功能.");
  SendRequest(BuildTrustee(m_bTrustee != 0));
  return 0;
}

template <class Build>
LRESULT TGameClientDlg<Build>::OnSwitchTable(WPARAM, LPARAM) {
  if (IsPlaying()) SendSwitchTable(nullptr, 0);
  return 0;
}

// The start countdown stops through the frame: a window timer of the same
// number would leave the frame's countdown to close the client at 0.
template <class Build>
LRESULT TGameClientDlg<Build>::ChooseGameType(DWORD type) {
  if (!IsPlaying()) return 0;
  // Goes before the request, and the type is then set without waiting for the answer;
  // Handle(tagGameType) overwrites it with the server's value when that arrives.
  KillGameTimer(IDT_START);
  SendRequest(BuildGameType(type));
  m_dwGameType = type;
  m_GameClientView.m_cbTypeChosen = 1;
  HideTypeButtons();
  m_GameClientView.m_cbTypeChoicePending = 0;
  m_GameClientView.UpdateGameView(nullptr);
  return 0;
}

template <class Build>
LRESULT TGameClientDlg<Build>::OnGameType1002(WPARAM, LPARAM) {
  // The discarded branch keeps index 2 from being compiled for a build with two types, where it
  // would lie past the end of the array.
  if constexpr (std::size(Build::kGameTypes) > 2) return ChooseGameType(Build::kGameTypes[2]);
  return 0;
}

// Works like ChooseGameType, with the type taken from lParam, but leaves the type buttons and the
// pending mark alone and asks for no redraw.
template <class Build>
LRESULT TGameClientDlg<Build>::OnGameTypeChosen(WPARAM, LPARAM type) {
  if (!IsPlaying()) return 0;
  KillGameTimer(IDT_START);
  SendRequest(BuildGameType(static_cast<uint32_t>(type)));
  m_dwGameType = static_cast<DWORD>(type);
  m_GameClientView.m_cbTypeChosen = 1;
  return 0;
}

template <class Build>
LRESULT TGameClientDlg<Build>::OnListen(WPARAM, LPARAM) {
  if (!IsPlaying()) return 0;
  // The lock begins here: from now on CanDiscardTile lets go only tiles that keep the hand ready.
  // The hand counts as declared once OnOutCard accepts such a tile.
  m_bListenRequested = 1;
  if (Build::kListenLine) InsertSystemString(Build::kListenLine);
  m_GameClientView.m_ClaimWindow.ShowWindow(SW_HIDE);
  SendRequest(BuildListen());
  return 0;
}

template <class Build>
LRESULT TGameClientDlg<Build>::OnOperate(WPARAM wp, LPARAM lp) {
  const BYTE action = static_cast<BYTE>(wp), tile = static_cast<BYTE>(lp);
  CGameClientView& view = m_GameClientView;
  if (m_wCurrentUser == MeChair() && action == 0) {
    view.m_ClaimWindow.ShowWindow(SW_HIDE);
    return 0;
  }
  if (!IsPlaying()) return 0;
  KillGameTimer(IDT_OPERATE);
  view.SetPrompt(false, true);
  view.m_ClaimWindow.ShowWindow(SW_HIDE);
  SendRequest(BuildOperate(action, tile));
  return 0;
}

// ---- countdowns ----------------------------------------------------------------------------

template <class Build>
bool TGameClientDlg<Build>::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  // At 0 a player's client closes itself, which is why each way of starting or choosing a type
  // stops this countdown. The warning sounds from 5 down to 1.
  if (timerId == IDT_START) {
    if (IsLookonMode()) return true;  // a watcher never closes itself
    if (secondsLeft == 0) {
      PostMessage(WM_CLOSE, 0, 0);
      return false;
    }
    if (secondsLeft <= 5) PlayGameSound(AfxGetInstanceHandle(), "GAME_WARN");
    return true;
  }
  if (timerId != IDT_OPERATE) return true;

  // OnTrustee toggles, so the test of m_bTrustee keeps a running trustee mode from being switched
  // off. It also clears the count, so the switch happens once.
  if (m_wTimeOutCount >= kTimeOutsToTrustee && !m_bTrustee) OnTrustee();
  const bool automatic = m_bListenDeclared || m_bTrustee;
  // A declared ready hand takes an offered win at once, without waiting for the countdown.
  // Clearing the mask keeps the next tick from claiming it a second time.
  if (m_bListenDeclared && m_GameClientView.m_ClaimWindow.IsWindowVisible() && (m_cbActionMask & ACT_HU)) {
    OnOperate(ACT_HU, 0);
    m_cbActionMask = m_cbActionTile = 0;
    return true;
  }
  // Automatic play waits for one second to pass: with 15 seconds it acts from 14 downwards.
  // Without it nothing is done before 0, and a watcher gets no further than this test.
  if (IsLookonMode() || (secondsLeft > 0 && (!automatic || secondsLeft > kOperateSeconds - 1))) {
    if (secondsLeft <= 3 && chair == MeChair() && !IsLookonMode())
      PlayGameSound(AfxGetInstanceHandle(), "GAME_WARN");
    return true;
  }
  // The other chairs' countdowns arrive here too, but this client acts only for its own.
  if (chair != MeChair()) return true;
  // The increment sits behind the two tests, so only time-outs the player let pass are counted.
  // The line appears when the count reaches 3; trustee mode itself is switched on by the check at
  // the top on a later tick.
  if (!m_bTrustee && !m_bListenDeclared && ++m_wTimeOutCount == kTimeOutsToTrustee)
    InsertSystemString("由于您多次超时，切换为“系统托管”模式.");
  CGameClientView& view = m_GameClientView;
  // My countdown running out while it is not my turn means that an offer was left open, so it is
  // declined with action 0.
  if (m_wCurrentUser != MeChair()) {
    KillGameTimer(IDT_OPERATE);
    view.SetPrompt(false, true);
    view.m_ClaimWindow.ShowWindow(SW_HIDE);
    SendRequest(BuildOperate(0, 0));
    return true;
  }
  // 0 stands for a hand with no tile to give.
  if (const BYTE tile = ChooseAutoDiscard(); tile != 0) OnOutCard(tile);
  return true;
}

// The drawn tile, else the lowest kind held; when the lock refuses it, the
// last held kind it lets go (OnOutCard refuses with its line when none does).
template <class Build>
BYTE TGameClientDlg<Build>::ChooseAutoDiscard() const {
  BYTE tile = m_GameClientView.m_HandControl.m_cbCurrentTile;
  for (int k = 0; k < MAX_INDEX && tile == 0; ++k)
    if (m_cbTileIndex[k] > 0) tile = Rules::IndexToTile(static_cast<BYTE>(k));
  if (tile == 0 || CanDiscardTile(tile)) return tile;
  for (int k = 0; k < MAX_INDEX; ++k) {
    const BYTE candidate = Rules::IndexToTile(static_cast<BYTE>(k));
    if (m_cbTileIndex[k] > 0 && CanDiscardTile(candidate)) tile = candidate;
  }
  return tile;
}

// ---- dispatch ------------------------------------------------------------------------------

template <class Build>
bool TGameClientDlg<Build>::OnGameCommand(WORD sub, const void* data, WORD size) {
  typename Build::ServerRecord record;
  const ReadResult result = Build::ReadMessage(sub, data, size, record);
  // The record's type selects the Handle overload at compile time, so a new record type in either
  // build needs an overload here.
  return common::DispatchRecord(result, record, [this](const auto& r) { return this->Handle(r); });
}

template <class Build>
bool TGameClientDlg<Build>::OnGameScene(BYTE status, bool, const void* data, WORD size) {
  typename Build::SceneRecord scene;
  const ReadResult result = Build::ReadGameScene(status, data, size, scene);
  // The result is tested before dispatching, so a scene that was not read completely returns false
  // and leaves the table as it is.
  return result == ReadResult::Ok &&
         common::DispatchRecord(result, scene, [this](const auto& r) { return this->Handle(r); });
}

// ---- server messages -----------------------------------------------------------------------

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagGameStart& r) {
  CGameClientView& view = m_GameClientView;
  m_cbActionMask = m_cbActionTile = 0;
  SetGameStatus(GS_PLAYING);
  view.m_ScoreWindow.ShowWindow(SW_HIDE);
  view.SetCurrentUser(kNoSeat);
  const bool playing = IsPlaying();
  const WORD me = MeChair();

  if constexpr (Build::kFlipAtDeal) view.m_cbTypeChosen = 1;
  m_bListenDeclared = m_bListenRequested = 0;
  // The banker must be known before ResetWall, Deal and the hand below, which all depend on it.
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  m_wOutTileUser = INVALID_CHAIR;
  m_cbOutTile = 0;
  std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
  std::memset(m_cbDiscardTiles, 0, sizeof(m_cbDiscardTiles));
  std::memset(m_cbMeldCount, 0, sizeof(m_cbMeldCount));
  m_cbLaiziLaidAside = 0;
  std::memset(m_MeldItems, 0, sizeof(m_MeldItems));
  m_dwGameType = r.dwGameType;
  view.m_dwGameType = r.dwGameType;

  const bool banker = me == m_wBankerUser;
  // The banker starts with 14 tiles and the other chairs with 13, and the histogram must count
  // just those: a 14th entry read for another chair would add a tile it does not hold.
  Rules::TilesToHistogram(std::span<const BYTE>(r.cbTileData, banker ? 14 : 13), m_cbTileIndex);

  if constexpr (Build::kFlipAtDeal) {
    if (m_dwGameType == lorrum::GAME_TYPE_LAIZI || m_dwGameType == lorrum::GAME_TYPE_ONE_LAIZI)
      SetSpecialTiles(r.cbFlipTile, CWildTileRules::NextTile(r.cbFlipTile));
  } else {
    // In this build the flip comes later; until Handle(tagFlipTile) brings it, both tiles are
    // unknown.
    SetSpecialTiles(TILE_UNKNOWN, TILE_UNKNOWN);
  }

  view.SetUserListen(kNoSeat, 0);
  view.m_HandControl.m_cbSelectable = playing ? 1 : 0;
  // Getting ready reset the view, faces flag included: a player sees the own tiles.
  if (playing) view.m_HandControl.m_cbFaces = 1;
  view.SetBankerUser(ViewOf(m_wBankerUser));
  view.SetDiscardArrow(kNoSeat);
  view.SetBaseScore(r.lBaseScore);
  // A player cleared these marks in OnStart when getting ready. A watcher may not have passed
  // through it, so the remains of the last game are removed here, as are the table, discard and
  // meld tiles further down.
  if (!playing) {
    view.SetPrompt(false, false);
    view.SetUserAction(kNoSeat, 0);
    view.SetOutTileInfo(kNoSeat, 0);
  }
  if constexpr (Build::kDealHidesSwitchInAutoOrMatchRoom) {
    if (playing && (IsAutoReady() || IsMatchTable())) {
      view.SetSwitchButton(false, SW_HIDE);
      view.SetSwitchState(0, 1);
    }
  }

  // The wall after the deal's 53 tiles.
  ResetWall();
  // 53 is 14 for the banker and 13 for each of the three others. ShowFlipTile further down reads
  // its place from this call.
  m_Wall.Deal(m_wBankerUser, r.cbFirstDie, r.cbSecondDie, 53);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewOf(chair);
    for (CMeldTiles& meld : view.m_MeldTiles[seat]) {
      meld.m_cbFaces = 1;
      if constexpr (Build::kGangDisplayFlag) meld.m_cbGangDisplay = m_dwGameType == GAME_TYPE_THREE_XING ? 1 : 0;
    }
    // The banker's extra tile is shown as a drawn one, 13 and 1. My own seat has no opponent hand,
    // hence the test for null.
    if (COpponentHand* hand = view.OpponentOf(seat)) hand->SetTileCount(13, chair == m_wBankerUser ? 1 : 0);
    if (!playing) {
      view.m_TableTiles[seat].SetTiles(nullptr, 0);
      view.m_DiscardTiles[seat].SetTiles(nullptr, 0);
      for (CMeldTiles& meld : view.m_MeldTiles[seat]) meld.SetTiles(nullptr, 0);
    }
  }
  ShowWall();
  // Uses the record directly, because ShowMyHand would set apart the last tile of the rebuilt list
  // and not the banker's fourteenth.
  view.m_HandControl.SetHandTiles(r.cbTileData, 13, banker ? r.cbTileData[13] : 0);
  BYTE flip = 0;
  if constexpr (Build::kFlipAtDeal)
    if (m_dwGameType == lorrum::GAME_TYPE_LAIZI || m_dwGameType == lorrum::GAME_TYPE_ONE_LAIZI) flip = r.cbFlipTile;
  // With 0 only the place is marked; Handle(tagFlipTile) repeats the call with the tile.
  ShowFlipTile(flip);

  if (playing) {
    if (m_wCurrentUser == me) view.SetPrompt(true, false);
    if (r.cbActionMask != 0) {
      m_cbActionMask = r.cbActionMask;
      ShowOffer(0, r.cbActionMask, true);
      SetGameTimer(me, IDT_OPERATE, kOperateSeconds);
    }
  }
  view.UpdateGameView(nullptr);
  if (playing) ActiveGameFrame();
  PlayGameSound(AfxGetInstanceHandle(), "GAME_START");
  if (IsChair(m_wCurrentUser)) {
    view.SetCurrentUser(ViewOf(m_wCurrentUser));
    SetGameTimer(m_wCurrentUser, IDT_OPERATE, kOperateSeconds);
  }
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetTrustee(ViewOf(chair), r.cbTrustee[chair] == 1);
  ShowTrusteeButton(false);
  if constexpr (Build::kAutoReadyHidesSwitchInPlay) {
    if (playing && IsAutoReady()) {
      view.SetSwitchButton(false, SW_HIDE);
      view.SetSwitchState(0, 1);
    }
  }
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagOutCard& r) {
  CGameClientView& view = m_GameClientView;
  m_wCurrentUser = INVALID_CHAIR;
  // The discard is remembered as open to claims. Handle(tagSendCard) moves it to the discards when
  // nobody took it, and Handle(tagOperateResult) forgets it when somebody did.
  m_wOutTileUser = r.wOutCardUser;
  m_cbOutTile = r.cbOutTile;
  view.m_ScoreWindow.ShowWindow(SW_HIDE);
  // OnOutCard has already removed, shown and voiced my own tile, so only the remembered discard
  // above is still needed.
  if (IsPlaying() && r.wOutCardUser == MeChair()) return true;
  KillGameTimer(IDT_OPERATE);
  PlayTileVoice(r.wOutCardUser, r.cbOutTile);
  view.SetUserAction(kNoSeat, 0);
  const WORD seat = ViewOf(r.wOutCardUser);
  view.SetOutTileInfo(seat, r.cbOutTile);
  // A player has returned above, so this is the watched chair, whose hand has to follow the
  // message.
  if (r.wOutCardUser == MeChair()) {
    Rules::RemoveTile(m_cbTileIndex, r.cbOutTile);
    ShowMyHand(false);
  } else if (COpponentHand* hand = view.OpponentOf(seat)) {
    hand->SetDrawnTile(0);
  }
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagSendCard& r) {
  CGameClientView& view = m_GameClientView;
  m_cbActionMask = r.cbActionMask;
  m_cbActionTile = r.cbTileData;
  m_wCurrentUser = r.wCurrentUser;
  const WORD me = MeChair();
  const bool playing = IsPlaying();
  // An unknown tile means that the message brings no draw: hand, wall and discards stay, and only
  // the turn, the offer fields and the countdown change.
  if (r.cbTileData != TILE_UNKNOWN) {
    // A new draw shows that the last discard was not claimed, so it joins that chair's discards.
    // It is forgotten afterwards, or the next draw would add it again.
    if (IsChair(m_wOutTileUser) && m_cbOutTile != 0) {
      const WORD out = m_wOutTileUser;
      view.m_DiscardTiles[ViewOf(out)].AddTile(m_cbOutTile);
      if (m_cbDiscardCount[out] < MAX_DISCARD) m_cbDiscardTiles[out][m_cbDiscardCount[out]++] = m_cbOutTile;
      view.SetDiscardArrow(ViewOf(out));
      m_wOutTileUser = INVALID_CHAIR;
      m_cbOutTile = 0;
    }
    const WORD seat = ViewOf(r.wCurrentUser);
    if (r.cbTileData != 0) {
      if (r.wCurrentUser == me) {
        const BYTE index = Rules::TileToIndex(r.cbTileData);
        // No kind has more than four tiles, so a fifth is not counted. This has to happen before
        // AnalyseListen below, which judges the hand with the drawn tile in it.
        if (index != INVALID_INDEX && m_cbTileIndex[index] < 4) ++m_cbTileIndex[index];
        view.m_HandControl.SetCurrentTile(r.cbTileData);
      } else if (COpponentHand* hand = view.OpponentOf(seat)) {
        hand->SetDrawnTile(1);
      }
      TakeWallTile(r.cbFromBack == 0);
    }
    if (playing && r.wCurrentUser == me) {
      ActiveGameFrame();
      BYTE mask = r.cbActionMask;
      // The server's mask does not have to name a ready hand: it is searched here and merged in. A
      // hand already declared is not asked again.
      if (!m_bListenDeclared) mask |= AnalyseListen();
      m_cbActionMask = mask;
      if (mask != 0) ShowOffer(r.cbTileData, mask, true);
    }
  }
  view.SetPrompt(playing && m_wCurrentUser == me, false);
  view.UpdateGameView(nullptr);
  view.SetCurrentUser(ViewOf(m_wCurrentUser));
  SetGameTimer(m_wCurrentUser, IDT_OPERATE, kOperateSeconds);
  return true;
}

// Shows the mark and speaks only. My own lock is not set here but in OnOutCard, with the discard
// that follows my request.
template <class Build>
bool TGameClientDlg<Build>::Handle(const tagListen& r) {
  m_GameClientView.SetUserListen(ViewOf(r.wListenUser), 1);
  PlayActionVoice(r.wListenUser, ACT_LISTEN);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagOperateNotify& r) {
  m_cbActionMask = r.cbActionMask;
  m_cbActionTile = r.cbActionTile;
  if (!IsPlaying() || r.cbActionMask == 0) return true;
  // On my turn, or with no tile named, the gangs must be found in my hand; otherwise the offer
  // concerns the one tile another player put out.
  const bool analyse = m_wCurrentUser == MeChair() || r.cbActionTile == 0;
  ShowOffer(r.cbActionTile, r.cbActionMask, analyse);
  ActiveGameFrame();
  m_GameClientView.SetCurrentUser(kNoSeat);
  SetGameTimer(MeChair(), IDT_OPERATE, kOperateSeconds);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagOperateResult& r) {
  CGameClientView& view = m_GameClientView;
  const WORD o = r.wOperateUser, p = r.wProvideUser;
  const BYTE a = r.cbOperateCode, t = r.cbOperateTile;
  const WORD me = MeChair();
  const WORD seat = ViewOf(o);
  // A claim that needs a fifth meld has no place: refused before anything changes.
  int upgraded = -1;
  // Looks for an open peng of the same tile. A gang then adds the fourth tile to it and needs no
  // new meld.
  for (int i = 0; i < m_cbMeldCount[o]; ++i)
    if (m_MeldItems[o][i].cbKind == ACT_PENG && m_MeldItems[o][i].cbCenterTile == t) upgraded = i;
  const bool meldless = (a & ACT_GANG) != 0 && Build::IsMeldlessGang(m_dwGameType, t, m_cbLaiziTile);
  // A pass, a laizi gang without a meld and a gang built on a peng can go through with every meld
  // place taken.
  const bool needsPlace = a != 0 && !meldless && !((a & ACT_GANG) != 0 && upgraded >= 0);
  if (needsPlace && m_cbMeldCount[o] >= MAX_MELD) return false;
  // The claimed tile must be forgotten, or the next draw would also put it among the discards.
  // After a pass it stays remembered.
  if (a != 0) {
    m_wOutTileUser = INVALID_CHAIR;
    m_cbOutTile = 0;
  }
  // Derives the standing tiles from the melds, so m_cbMeldCount has to be updated before the call.
  // After a first peng 14 - 3 - 1 gives 10 and one apart, 11 in all; after a first gang it is 10
  // alone until the replacement is drawn.
  auto opponentHand = [&](bool drawn) {
    if (COpponentHand* hand = view.OpponentOf(seat))
      hand->SetTileCount(static_cast<WORD>(std::max(0, 14 - 3 * m_cbMeldCount[o] - 1)), drawn ? 1 : 0);
  };
  if ((a & ACT_GANG) != 0) {
    // After a gang it is nobody's turn until Handle(tagSendCard) brings the replacement tile, so
    // the method returns further down without starting a countdown.
    m_wCurrentUser = INVALID_CHAIR;
    if (meldless) {
      if (m_cbLaiziLaidAside < 4) ++m_cbLaiziLaidAside;
      if (o == me) {
        Rules::RemoveTile(m_cbTileIndex, t);
        ShowMyHand(false);
      } else {
        opponentHand(false);
      }
    } else {
      int index = upgraded;
      if (index >= 0) {
        m_MeldItems[o][index] = tagMeldItem{a, t, 1, p};
      } else {
        index = m_cbMeldCount[o]++;
        // A gang from another chair's tile is public; one from the chair's own tiles is not, and
        // its display is turned face down below.
        m_MeldItems[o][index] = tagMeldItem{a, t, static_cast<BYTE>(p != o ? 1 : 0), p};
        if constexpr (Build::kGangDisplayFlag) {
          view.m_MeldTiles[seat][index].m_cbWatching = IsLookonMode() ? 1 : 0;
          view.m_MeldTiles[seat][index].m_cbGangDisplay = m_dwGameType == GAME_TYPE_THREE_XING ? 1 : 0;
        }
      }
      SetMeldDisplay(o, index);
      view.m_MeldTiles[seat][index].m_cbFaces = m_MeldItems[o][index].cbPublic;
      if (o == me) {
        const BYTE k = Rules::TileToIndex(t);
        // All copies leave the hand at once, which fits the three of a claim, the four of a
        // concealed gang and the single one added to a peng.
        if (k != INVALID_INDEX) m_cbTileIndex[k] = 0;
        ShowMyHand(false);
      } else {
        opponentHand(false);
      }
    }
  } else if (a != 0) {
    // Whoever completed the meld has to discard next.
    m_wCurrentUser = o;
    const int index = m_cbMeldCount[o]++;
    m_MeldItems[o][index] = tagMeldItem{a, t, 1, p};
    SetMeldDisplay(o, index);
    if (o == me) {
      BYTE tiles[4] = {};
      const int count = m_GameRules.GetMeldTiles(a, t, tiles);
      BYTE others[4] = {};
      int n = 0;
      bool skipped = false;
      for (int i = 0; i < count; ++i) {
        // One copy of the claimed tile came from the other player and was never in my histogram,
        // so only the rest is removed: for a peng of t the list is t, t, t and two of them go.
        if (!skipped && tiles[i] == t) {
          skipped = true;
          continue;
        }
        others[n++] = tiles[i];
      }
      Rules::RemoveTiles(m_cbTileIndex, std::span<const BYTE>(others, n));
      ShowMyHand(true);
    } else {
      opponentHand(true);
    }
  }
  view.SetOutTileInfo(kNoSeat, 0);
  view.m_ClaimWindow.ShowWindow(SW_HIDE);
  view.SetUserAction(seat, a);
  view.SetPrompt(IsPlaying() && m_wCurrentUser == me, false);
  view.UpdateGameView(nullptr);
  PlayActionVoice(o, a);
  if (!IsChair(m_wCurrentUser)) return true;
  // Taking a meld changes the hand without a draw, so this is another moment at which it can
  // become ready; the offer found here is made by the client itself.
  if (IsPlaying() && !m_bListenDeclared && m_wCurrentUser == me) {
    const BYTE mask = AnalyseListen();
    if (mask != 0) {
      m_cbActionMask = mask;
      ShowOffer(0, mask, false);
    }
  }
  view.SetCurrentUser(ViewOf(m_wCurrentUser));
  SetGameTimer(m_wCurrentUser, IDT_OPERATE, kOperateSeconds);
  return true;
}

// Completes the score record for both builds: the Handle overloads fill in what only their layout
// has, and the common fields are added here. It then opens the hands and prepares the next start.
template <class Build>
void TGameClientDlg<Build>::EndGame(const tagGameEndHead& r, const tagScoreInfo& built) {
  CGameClientView& view = m_GameClientView;
  view.m_ScoreWindow.ShowWindow(SW_HIDE);
  SetGameStatus(GS_FREE);
  view.SetPrompt(false, false);
  KillGameTimer(IDT_OPERATE);
  view.m_ClaimWindow.ShowWindow(SW_HIDE);
  view.m_HandControl.m_cbSelectable = 0;
  view.SetUserListen(kNoSeat, 0);
  // Turns up the concealed gangs as well.
  for (auto& seat : view.m_MeldTiles)
    for (CMeldTiles& meld : seat) meld.m_cbFaces = 1;

  tagScoreInfo info = built;
  info.wBankerUser = m_wBankerUser;
  info.wProvideUser = r.wProvideUser;
  info.cbProvideTile = r.cbHuTile;
  info.dwGameType = m_dwGameType;
  tagScoreMelds melds;
  int winner = -1;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    dialog_detail::CopyText(info.szUserName[chair], UserName(chair).GetString());
    info.dwHuKind[chair] = r.dwHuKind[chair];
    info.dwHuRight[chair] = r.dwHuRight[chair];
    info.lGameScore[chair] = r.lGameScore[chair];
    info.cbExposedGang[chair] = r.cbExposedGang[chair];
    info.cbConcealedGang[chair] = r.cbConcealedGang[chair];
    info.cbLaiziGang[chair] = r.cbLaiziGang[chair];
    // Keeps the first chair with a win, and only its melds go to the score window. When nobody
    // won, the index stays -1 and no melds are copied.
    if (winner < 0 && r.dwHuKind[chair] != 0) winner = chair;
  }
  if (winner >= 0) {
    melds.cbMeldCount = m_cbMeldCount[winner];
    for (int i = 0; i < m_cbMeldCount[winner] && i < 4; ++i) {
      const tagMeldItem& item = m_MeldItems[winner][i];
      melds.cbTileCount[i] = static_cast<BYTE>(m_GameRules.GetMeldTiles(item.cbKind, item.cbCenterTile, melds.cbTiles[i]));
    }
  }

  std::string lines = "\n";
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    char line[96];
    std::snprintf(line, sizeof(line), "%s: %lld\n", info.szUserName[chair], static_cast<long long>(r.lGameScore[chair]));
    lines += line;
  }
  InsertSystemString(lines.c_str());
  view.m_ScoreWindow.SetScoreInfo(info, melds);

  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewOf(chair);
    if (r.dwHuKind[chair] != 0) view.SetUserAction(seat, ACT_HU);
    view.m_TableTiles[seat].SetTiles(r.cbTileData[chair], std::min<BYTE>(r.cbTileCount[chair], MAX_HAND));
    if constexpr (Build::kResetCountersAtEnd)
      for (auto& counter : view.m_lCounter) counter[seat] = 0;
  }
  for (COpponentHand& hand : view.m_OpponentHand) hand.SetTileCount(0, 0);
  view.m_HandControl.SetHandTiles(nullptr, 0, 0);

  const std::int64_t mine = r.lGameScore[MeChair() % GAME_PLAYER];
  PlayGameSound(AfxGetInstanceHandle(), mine > 0 ? "GAME_WIN" : mine < 0 ? "GAME_LOST" : "GAME_END");

  if (IsPlaying()) {
    // In such a room the client asks for another table and shows neither the start button nor the
    // countdown.
    if (Build::kSwitchTableInMatchRoom && IsMatchTable()) {
      SendSwitchTable(nullptr, 0);
    } else {
      if (IsAutoReady()) view.SetSwitchButton(true, SW_SHOW);
      view.StartButton().ShowWindow(SW_SHOW);
      view.SetCurrentUser(kNoSeat);
      if constexpr (Build::kHidesTypeButtonsAtEnd) HideTypeButtons();
      // From here the player has 30 seconds to press start before OnSeatTimer closes the client.
      SetGameTimer(MeChair(), IDT_START, kStartSeconds);
    }
  }
  // Going through OnTrustee tells the server as well and clears the time-outs; it has an effect
  // only while my user status is still US_PLAYING. The button is set to off below in either case.
  if (m_bTrustee) OnTrustee();
  ShowTrusteeButton(false);
  view.UpdateGameView(nullptr);
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagGameEnd& r) {
  tagScoreInfo info;
  // The casts keep the low 16 bits of the fan count and the low 8 of the grade, the widths of the
  // score record.
  for (int chair = 0; chair < GAME_PLAYER; ++chair) {
    info.wFanCount[chair] = static_cast<WORD>(r.dwFanCount[chair]);
    info.cbSoftHard[chair] = static_cast<BYTE>(r.dwHuGrade[chair]);
  }
  info.dwBigHuKind = r.dwBigHuKind;
  info.cbWinManner = r.cbWinManner;
  EndGame(r, info);
  return true;
}

// Passes the bonus, which the other layout does not have; the fan counts, the big win kind and the
// manner of winning keep the score record's initial values.
template <class Build>
bool TGameClientDlg<Build>::Handle(const lorrum::tagGameEnd& r) {
  tagScoreInfo info;
  for (int chair = 0; chair < GAME_PLAYER; ++chair) {
    info.cbSoftHard[chair] = static_cast<BYTE>(r.dwHuGrade[chair]);
    info.lBonus[chair] = r.lBonus[chair];
  }
  EndGame(r, info);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagTrustee& r) {
  m_GameClientView.SetTrustee(ViewOf(r.wChairID), r.cbTrustee == 1);
  // My own change was already announced by OnTrustee, so the line is written for other players, or
  // for a watcher about any occupied chair.
  if (!(IsPlaying() && r.wChairID == MeChair())) {
    const CString name = UserName(r.wChairID);
    if (GetUserData(r.wChairID) != nullptr) {
      char line[96];
      std::snprintf(line, sizeof(line), r.cbTrustee == 1 ? "玩家[%s]选择了托管功能." : "玩家[%s]取消了托管功能.",
                    name.GetString());
      InsertSystemString(line);
    }
  }
  // The record also names the banker; an invalid chair leaves the known one in place.
  if (IsChair(r.wBankerUser)) m_wBankerUser = r.wBankerUser;
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagGangScore& r) {
  std::string lines = "\n杠牌分数结算：\n";
  tagGangScoreInfo gang;
  gang.cbGangView = 1;
  gang.cbTileCount = r.cbTileCount;
  std::memcpy(gang.cbTiles, r.cbTileData, sizeof(gang.cbTiles));
  gang.cbGangKind = r.cbGangKind;
  gang.cbGangChair = r.cbChairID;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    dialog_detail::CopyText(gang.szUserName[chair], UserName(chair).GetString());
    gang.lScoreChange[chair] = r.lGangScore[chair];
    // The chat lists only chairs whose score changed, while the score window gets the names and
    // changes of all chairs.
    if (r.lGangScore[chair] != 0) {
      char line[96];
      std::snprintf(line, sizeof(line), "%s: %lld \n", gang.szUserName[chair], static_cast<long long>(r.lGangScore[chair]));
      lines += line;
    }
  }
  InsertSystemString(lines.c_str());
  m_GameClientView.m_ScoreWindow.SetGangScore(gang);
  m_GameClientView.UpdateGameView(nullptr);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagFlipTile& r) {
  // The laizi is the tile that follows the flipped one. The place was only marked at the deal and
  // now gets its face.
  SetSpecialTiles(r.cbFlipTile, CWildTileRules::NextTile(r.cbFlipTile));
  ShowFlipTile(r.cbFlipTile);
  m_GameClientView.UpdateGameView(nullptr);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagListenClear& r) {
  // Ends the lock and the automatic play for my hand; a request still waiting for its discard is
  // kept.
  if (IsPlaying() && r.wChairID == MeChair()) m_bListenDeclared = 0;
  m_GameClientView.SetUserListen(ViewOf(r.wChairID), 0);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagGameType& r) {
  m_dwGameType = r.dwGameType;
  // A type of 0 clears the dialog's own value, but the view keeps the last type it showed.
  if (r.dwGameType != 0) m_GameClientView.m_dwGameType = r.dwGameType;
  if (IsPlaying() && MeChair() == m_wBankerUser && r.wAutoStart == 1) OnStart();
  // Must follow OnStart, which sets this mark back to 0.
  m_GameClientView.m_cbTypeChosen = 1;
  m_GameClientView.UpdateGameView(nullptr);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagTypeChoice& r) {
  CGameClientView& view = m_GameClientView;
  m_wBankerUser = r.wChairID;
  if constexpr (Build::kClearsBankerMark) {
    view.SetBankerUser(kNoSeat);
    view.m_ScoreWindow.ShowWindow(SW_HIDE);
  }
  // Only the player who is to choose gets the buttons, and they replace the start button. The
  // ready report then comes from Handle(tagGameType), when the server answers with wAutoStart 1.
  if (r.wFlag == 1 && r.wChairID == MeChair() && IsPlaying()) {
    for (int i = 0; i < view.TypeButtonCount(); ++i) {
      view.TypeButton(i).ShowWindow(SW_SHOW);
      view.TypeButton(i).EnableWindow(TRUE);
    }
    view.StartButton().ShowWindow(SW_HIDE);
    view.m_cbTypeChoicePending = 1;
  }
  view.UpdateGameView(nullptr);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagBanker& r) {
  m_wBankerUser = r.wBankerUser;
  m_GameClientView.SetBankerUser(ViewOf(r.wBankerUser));
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagFanOnes& r) {
  // The record counts by chair and the view by seat, so each value is stored under ViewOf; the
  // other counter messages do the same.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    m_GameClientView.m_lCounter[kSingle1][ViewOf(chair)] = static_cast<std::int32_t>(r.dwCount[chair]);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagFanTwos& r) {
  // The same message fills kDouble1 in Keswin and kCounter1 in Lorrum, so the build names the row.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    m_GameClientView.m_lCounter[Build::kFanTwosCounter][ViewOf(chair)] = static_cast<std::int32_t>(r.dwCount[chair]);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagFanPairs& r) {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    m_GameClientView.m_lCounter[kSingle2][ViewOf(chair)] = static_cast<std::int32_t>(r.dwFirst[chair]);
    m_GameClientView.m_lCounter[kDouble2][ViewOf(chair)] = static_cast<std::int32_t>(r.dwSecond[chair]);
  }
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagFanBytes& r) {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    m_GameClientView.m_lCounter[kSingle3][ViewOf(chair)] = r.cbCount[chair];
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const lorrum::tagSeatCounts& r) {
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    m_GameClientView.m_lCounter[kCounter2][ViewOf(chair)] = static_cast<std::int32_t>(r.dwFirst[chair]);
    m_GameClientView.m_lCounter[kCounter3][ViewOf(chair)] = static_cast<std::int32_t>(r.dwSecond[chair]);
  }
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagHandFlags& r) {
  // My own hand is skipped because the flag belongs to the opponents' hand displays.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    if (chair != MeChair())
      if (COpponentHand* hand = m_GameClientView.OpponentOf(ViewOf(chair))) hand->SetHandFlag(r.cbFlag[chair]);
  return true;
}

// ---- scenes --------------------------------------------------------------------------------

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagSceneFreeHead& r) {
  CGameClientView& view = m_GameClientView;
  const bool playing = IsPlaying();
  SetGameStatus(GS_FREE);
  m_wBankerUser = r.wBankerUser;
  view.SetBaseScore(r.lBaseScore);
  view.m_HandControl.m_cbFaces = 1;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetTrustee(ViewOf(chair), r.cbTrustee[chair] == 1);
  // Comes after the banker is stored, as the wall is laid from that side.
  ResetWall();
  ShowWall();
  const bool banker = MeChair() == m_wBankerUser;
  // Reports ready without a click and then settles the switch button: hidden in a match room,
  // otherwise shown and enabled only while the switch state is 0.
  auto pressStartAndShowSwitch = [&] {
    OnStart();
    if (IsMatchTable())
      view.SetSwitchButton(false, SW_HIDE);
    else
      view.SetSwitchButton(view.GetSwitchState() == 0, SW_SHOW);
  };
  if constexpr (!Build::kStartCountdownForBankerOnly) {
    if (playing) {
      if (IsAutoReady()) {
        pressStartAndShowSwitch();
      } else if (IsMatchTable()) {
        OnStart();
        view.SetSwitchButton(false, SW_HIDE);
      } else {
        // The banker gets no start button, since the game type has to be chosen first; the others
        // get it with the focus. The countdown runs for both, but not in the two branches above,
        // where the ready report has already gone out.
        if (banker) {
          view.StartButton().ShowWindow(SW_HIDE);
        } else {
          view.StartButton().ShowWindow(SW_SHOW);
          view.StartButton().SetFocus();
          HideTypeButtons();
        }
        SetGameTimer(MeChair(), IDT_START, kStartSeconds);
      }
      view.TrusteeButton().EnableWindow(TRUE);
    }
  } else {
    if (!playing) HideTypeButtons();
    // The banker is left out here and waits for the type choice, with the countdown started below.
    // The other players get ready at once or through the button, without a countdown.
    if (playing && !banker) {
      if (IsAutoReady()) {
        pressStartAndShowSwitch();
      } else {
        view.StartButton().ShowWindow(SW_SHOW);
        view.StartButton().SetFocus();
      }
      HideTypeButtons();
    }
    if (playing) {
      view.TrusteeButton().EnableWindow(TRUE);
      if (banker) SetGameTimer(MeChair(), IDT_START, kStartSeconds);
    }
  }
  view.SetDiscardArrow(kNoSeat);
  view.StartDiscardArrow();
  view.UpdateGameView(nullptr);
  return true;
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const tagScenePlay& r) {
  CGameClientView& view = m_GameClientView;
  // The counters are stored before RestorePlay because it ends with the redraw that shows them.
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewOf(chair);
    view.m_lCounter[kSingle2][seat] = static_cast<std::int32_t>(r.dwSingleCounter2[chair]);
    view.m_lCounter[kDouble2][seat] = static_cast<std::int32_t>(r.dwDoubleCounter2[chair]);
    view.m_lCounter[kDouble1][seat] = static_cast<std::int32_t>(r.dwDoubleCounter1[chair]);
    view.m_lCounter[kSingle1][seat] = static_cast<std::int32_t>(r.dwSingleCounter1[chair]);
    view.m_lCounter[kSingle3][seat] = static_cast<std::int32_t>(r.dwSingleCounter3[chair]);
  }
  return RestorePlay(r);
}

template <class Build>
bool TGameClientDlg<Build>::Handle(const lorrum::tagScenePlay& r) {
  CGameClientView& view = m_GameClientView;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    view.m_lCounter[kCounter2][ViewOf(chair)] = static_cast<std::int32_t>(r.dwCounter2[chair]);
    view.m_lCounter[kCounter3][ViewOf(chair)] = static_cast<std::int32_t>(r.dwCounter3[chair]);
  }
  return RestorePlay(r);
}

template <class Build>
bool TGameClientDlg<Build>::RestorePlay(const tagScenePlayHead& r) {
  // Rebuilds in one step what the messages of a running game would have left behind, for a client
  // that joins in the middle. The members are filled first, as the meld displays, the wall and the
  // offer below are derived from them.
  CGameClientView& view = m_GameClientView;
  const bool playing = IsPlaying();
  const WORD me = MeChair();
  SetGameStatus(GS_PLAYING);
  m_wBankerUser = r.wBankerUser;
  m_wCurrentUser = r.wCurrentUser;
  m_bTrustee = r.cbTrustee[me % GAME_PLAYER] == 1 ? 1 : 0;
  m_dwGameType = r.dwGameType;
  view.m_dwGameType = r.dwGameType;
  m_cbLaiziLaidAside = 0;  // the scene does not tell the laizi gangs made before it
  const bool laiziType = r.dwGameType == lorrum::GAME_TYPE_LAIZI || r.dwGameType == lorrum::GAME_TYPE_ONE_LAIZI;
  // Keswin takes the tiles in every type, also while they are still unknown. Lorrum takes them
  // only in its two laizi types.
  if (!Build::kFlipAtDeal || laiziType) {
    // The hand control keeps its laizi: the scene does not set it.
    m_cbPiTile = r.cbPiTile;
    m_cbLaiziTile = r.cbLaiziTile;
    m_GameRules.SetPiTile(r.cbPiTile);
    m_GameRules.SetLaiziTile(r.cbLaiziTile);
  }
  if (!playing) {
    if constexpr (Build::kWatcherSeesAllowedHand)
      view.m_HandControl.m_cbFaces = IsAllowLookon() || IsAllowUserLookon() ? 1 : 0;
    else
      view.m_HandControl.m_cbFaces = 0;
  }

  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetTrustee(ViewOf(chair), r.cbTrustee[chair] == 1);
  m_wTimeOutCount = 0;
  ShowTrusteeButton(m_bTrustee != 0);
  m_bListenDeclared = r.cbListen[me % GAME_PLAYER] == 1 ? 1 : 0;
  // The scene tells a declared ready hand but not a request still waiting for its discard, so none
  // is assumed.
  m_bListenRequested = 0;

  m_wOutTileUser = r.wOutTileUser;
  m_cbOutTile = r.cbOutTile;
  // The sizes are those of the dialog's arrays, so the record's arrays must have the same
  // dimensions and element types.
  std::memcpy(m_cbDiscardCount, r.cbDiscardCount, sizeof(m_cbDiscardCount));
  std::memcpy(m_cbDiscardTiles, r.cbDiscardTiles, sizeof(m_cbDiscardTiles));
  if (IsChair(m_wOutTileUser)) view.SetDiscardArrow(ViewOf(m_wOutTileUser));
  view.StartDiscardArrow();

  std::memcpy(m_cbMeldCount, r.cbMeldCount, sizeof(m_cbMeldCount));
  std::memcpy(m_MeldItems, r.MeldItem, sizeof(m_MeldItems));
  // The cap protects the local array of MAX_HAND tiles further down as well as the histogram.
  const BYTE count = std::min<BYTE>(r.cbTileCount, MAX_HAND);
  Rules::TilesToHistogram(std::span<const BYTE>(r.cbTileData, count), m_cbTileIndex);

  view.SetBaseScore(r.lBaseScore);
  view.SetBankerUser(ViewOf(m_wBankerUser));

  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewOf(chair);
    // All four displays are emptied first, since a chair may have fewer melds now than the view
    // showed before.
    for (int i = 0; i < 4; ++i) view.m_MeldTiles[seat][i].SetTiles(nullptr, 0);
    for (int i = 0; i < m_cbMeldCount[chair]; ++i) {
      CMeldTiles& meld = view.m_MeldTiles[seat][i];
      const tagMeldItem& item = m_MeldItems[chair][i];
      SetMeldDisplay(chair, i);
      meld.m_cbFaces = 1;
      if constexpr (Build::kGangDisplayFlag) {
        meld.m_cbWatching = playing ? 0 : 1;
        if (item.cbKind == ACT_GANG) meld.m_cbGangDisplay = m_dwGameType == GAME_TYPE_THREE_XING ? 1 : 0;
      }
      // A gang whose provider is the chair itself lies face down.
      if (item.cbKind == ACT_GANG && item.wProvideUser == chair) meld.m_cbFaces = 0;
    }
    if (r.cbListen[chair] == 1) view.SetUserListen(seat, 1);
  }

  // My hand, with the drawn tile last when it is my turn.
  BYTE tiles[MAX_HAND] = {};
  std::memcpy(tiles, r.cbTileData, count);
  if (m_wCurrentUser == me && r.cbDrawnTile != 0 && count > 0) {
    for (int i = 0; i < count; ++i)
      if (tiles[i] == r.cbDrawnTile) {
        // Moves the drawn tile to the end and keeps the order of the rest: 3, 5, 5, 8 with a drawn
        // 5 becomes 3, 5, 8, 5, and the last 5 is shown apart. If the drawn tile is not in the
        // list, the last tile takes that place.
        std::rotate(tiles + i, tiles + i + 1, tiles + count);
        break;
      }
    view.m_HandControl.SetHandTiles(tiles, static_cast<WORD>(count - 1), tiles[count - 1]);
  } else {
    view.m_HandControl.SetHandTiles(tiles, std::min<WORD>(count, CHandTileControl::kMaxTiles), 0);
  }
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    const WORD seat = ViewOf(chair);
    // A chair with one meld has 13 - 3 = 10 standing tiles, and one more apart when it is its
    // turn.
    if (COpponentHand* hand = view.OpponentOf(seat))
      hand->SetTileCount(static_cast<WORD>(std::max(0, 13 - 3 * m_cbMeldCount[chair])), chair == m_wCurrentUser ? 1 : 0);
    view.m_DiscardTiles[seat].SetTiles(m_cbDiscardTiles[chair], m_cbDiscardCount[chair]);
  }
  if (playing) {
    view.m_HandControl.m_cbSelectable = 1;
    view.m_HandControl.m_cbFaces = 1;
    view.TrusteeButton().EnableWindow(TRUE);
  }

  // The wall: the taken tiles counted as the deal counts them.
  ResetWall();
  m_Wall.Deal(m_wBankerUser, r.cbFirstDie, r.cbSecondDie, CWallModel::kTiles - r.cbLeftTileCount);
  ShowWall();
  // An unknown pi becomes 0, which marks the place without a face, as at the deal.
  ShowFlipTile(r.cbPiTile == TILE_UNKNOWN ? 0 : r.cbPiTile);

  if (IsChair(m_wOutTileUser)) view.SetOutTileInfo(ViewOf(m_wOutTileUser), m_cbOutTile);
  if (playing && r.cbActionMask != 0) {
    m_cbActionMask = r.cbActionMask;
    m_cbActionTile = r.cbActionTile;
    // With nobody on turn and a tile named, the offer is a claim on that one tile, so my hand is
    // not searched for gangs.
    const bool oneTile = !IsChair(m_wCurrentUser) && r.cbActionTile != 0;
    ShowOffer(r.cbActionTile, r.cbActionMask, !oneTile && (m_wCurrentUser == me || r.cbActionTile == 0));
    // Without a current player the countdown for the open offer is mine; otherwise the block below
    // starts it for the player on turn.
    if (!IsChair(m_wCurrentUser)) SetGameTimer(me, IDT_OPERATE, kOperateSeconds);
  }
  if (IsChair(m_wCurrentUser)) {
    view.SetCurrentUser(ViewOf(m_wCurrentUser));
    SetGameTimer(m_wCurrentUser, IDT_OPERATE, kOperateSeconds);
  }
  view.SetDiscardArrow(IsChair(m_wOutTileUser) ? ViewOf(m_wOutTileUser) : kNoSeat);
  view.StartDiscardArrow();
  if constexpr (Build::kAutoReadyHidesSwitchInPlay)
    if (playing && IsAutoReady()) view.SetSwitchButton(false, SW_HIDE);
  view.UpdateGameView(nullptr);
  return true;
}

}  // namespace keswin
