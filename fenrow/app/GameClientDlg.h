// The flower-card game dialog: the table's state, the scene and server
// message handlers, the hand arrangement, the player's requests, the
// countdowns with automatic play and trustee, which voice to speak, and the
// flower options. The window, music, sound and option round trip are the
// client skeleton's (common/client).
//
// One code base for every flower build: the dialog is a template on the
// build trait (fenrow/rules/Build.h), which gives its records, rules, kinds,
// countdown lengths, title, tunes, card voices and layout. Its member
// definitions are in GameClientDlgImpl.h; this build's program is compiled
// for ThreeJingBuild (ThreeJingClient.cpp), a variant program instantiates it
// for its own trait.
#pragma once

#include <string>

#include "common/client/ClientDlgBase.h"
#include "fenrow/app/BieZiHand.h"
#include "fenrow/app/GameClientView.h"
#include "fenrow/protocol/RecordChecks.h"
#include "fenrow/rules/GameRules.h"

namespace fenrow {

inline constexpr UINT IDI_START_GAME = 200;
inline constexpr UINT IDI_OPERATE = 202;

template <class Build>
class TGameClientDlg : public common::CClientDlgBase {
 public:
  // The build's records and rules under the base build's names.
  using Rules = typename Build::template RulesFor<Build>;
  using tagHuOffer = typename Build::HuOffer;
  using tagOperateRequest = typename Build::OperateRequest;
  using tagSceneOpening = TSceneOpening<Build>;
  using tagScenePlay = TScenePlay<Build>;
  using SC_GAME_START = TGameStart<Build>;
  using SC_PLAY_START = TPlayStart<Build>;
  using SC_OUT_CARD = TOutCard<Build>;
  using SC_SEND_CARD = TSendCard<Build>;
  using SC_OPERATE_NOTIFY = TOperateNotify<Build>;
  using SC_OPERATE_RESULT = TOperateResult<Build>;
  using SC_GAME_END = TGameEnd<Build>;
  using SC_SEAT_FLAG = TSeatFlag<Build>;
  using SC_EXTRA_CARDS = TExtraCards<Build>;
  using SC_OPENING_RESULT = TOpeningResult<Build>;
  using CS_OPENING_OPERATE = TOpeningOperate<Build>;
  using CS_OPERATE = TOperate<Build>;
  static constexpr int kKindCount = Build::kKindCount;
  // Stack cards left after a deal: 26 to the banker, 25 to each other seat.
  static constexpr BYTE kStackAfterDeal = Build::kDeckSize - MAX_DEALT_CARDS - 2 * (MAX_DEALT_CARDS - 1);
  static constexpr BYTE kNoBieZiKind = 0xFF;

  TGameClientDlg();
  ~TGameClientDlg() override;

  // ---- frame hooks ----
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  void OnWatchModeChanged() override {}
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  void OnEventUserEnter(const tagUserData* user, WORD chair, bool watching) override;
  const MessageMap* GetMessageMap() const override;

  // ---- hand arrangement and win layouts ----
  void ArrangeHandColumns();
  bool AddCardsToColumns(const BYTE* cards, BYTE count);
  void GatherKindInColumn(BYTE action, BYTE card);
  void ShowCangChoices(BYTE offer, BYTE card);
  // `bieZiKind` is the kind the bie zi stands for in the layout (0xFF: none);
  // the forms without it lay out a hand without the bie zi.
  void BuildHuOfferLayout(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2], const BYTE weaveJing[8],
                          const BYTE budget[JING_SLOTS], BYTE bieZiKind, tagHuLayout& out) const;
  void BuildHuDisplay(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2], const BYTE weaveJing[8],
                      const BYTE budget[JING_SLOTS], BYTE exposedCount, BYTE bieZiKind, tagHuLayout& out) const;
  // Layouts with two bie-zi kinds (0xFF each: none).
  void BuildHuOfferLayout(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2], const BYTE weaveJing[8],
                          const BYTE budget[JING_SLOTS], const BYTE (&bieZiKinds)[2], tagHuLayout& out) const;
  void BuildHuDisplay(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2], const BYTE weaveJing[8],
                      const BYTE budget[JING_SLOTS], BYTE exposedCount, const BYTE (&bieZiKinds)[2],
                      tagHuLayout& out) const;
  void BuildHuOfferLayout(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2], const BYTE weaveJing[8],
                          const BYTE budget[JING_SLOTS], tagHuLayout& out) const {
    BuildHuOfferLayout(kinds, types, eyes, weaveJing, budget, kNoBieZiKind, out);
  }
  void BuildHuDisplay(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2], const BYTE weaveJing[8],
                      const BYTE budget[JING_SLOTS], BYTE exposedCount, tagHuLayout& out) const {
    BuildHuDisplay(kinds, types, eyes, weaveJing, budget, exposedCount, kNoBieZiKind, out);
  }

  // ---- requests ----
  void EnableOutCard();
  void DisableOutCard();
  LRESULT OnOutCard(WPARAM card, LPARAM);
  LRESULT OnOperate(WPARAM wp, LPARAM lp);
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnTrusteeOn(WPARAM = 0, LPARAM = 0);
  LRESULT OnTrusteeOff(WPARAM = 0, LPARAM = 0);
  LRESULT OnCardFaceA(WPARAM = 0, LPARAM = 0);
  LRESULT OnCardFaceB(WPARAM = 0, LPARAM = 0);

  // ---- voices ----
  void PlayCardVoice(BYTE card);
  void PlayActionVoice(BYTE action);
  // The speaker's voice file of `word` in the dialect of the option; a null
  // word gives the folder alone.
  std::string VoiceFile(const char* word) const;

  // ---- state ----
  BYTE m_cbTrustee = 0;
  int m_nNativeVoice = 1;
  BYTE m_cbReceiveNotice = 0;
  WORD m_wBankerUser = INVALID_CHAIR;
  BYTE m_cbConcealedCount[GAME_PLAYER] = {};
  tagKindList m_FourKinds;  // kinds the player declared as fours
  tagKindList m_FiveKinds;  // kinds the player declared as fives
  BYTE m_cbJingCount[JING_SLOTS] = {};
  BYTE m_cbWeaveCount[GAME_PLAYER] = {};
  tagWeaveItem m_WeaveItems[GAME_PLAYER][MAX_WEAVES] = {};
  BYTE m_cbPlayPhase = 0;
  BYTE m_cbLeftCardCount = 0;
  BYTE m_cbCardIndex[kKindCount] = {};
  BYTE m_cbDiscardCount[GAME_PLAYER] = {};
  BYTE m_cbDiscardCards[GAME_PLAYER][MAX_PLAYED_CARDS] = {};
  BYTE m_cbSpeakerGender = 0;
  WORD m_wCurrentUser = INVALID_CHAIR;
  BYTE m_cbPendingOffer = 0;
  BYTE m_cbPendingCard = 0;
  WORD m_wOutCardUser = INVALID_CHAIR;
  BYTE m_cbOutCardData = 0;
  Rules m_GameRules;
  CGameClientView m_GameClientView;
  BYTE m_cbCardFaceSet = 0;
  // Kinds each other chair declared as fours this hand (the player's own
  // are m_FourKinds): a five of another seat counts against its own fours.
  tagKindList m_SeatFourKinds[GAME_PLAYER];
  // The kinds the player's bie-zi cards stand for this hand (builds that
  // have them).
  typename Build::template BieZiHand<Build> m_BieZi;

 private:
  // Both win layouts; `offered` is the win offer's (the bie zi before a
  // sentence's jing marks).
  void LayOutWin(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2], const BYTE weaveJing[8],
                 const BYTE budget[JING_SLOTS], BYTE exposedCount, const BYTE (&bieZiKinds)[2], bool offered,
                 tagHuLayout& out) const;
  // Server messages; each takes a record that passed the reader's checks.
  bool OnSubGameStart(const SC_GAME_START& r);
  bool OnSubPlayStart(const SC_PLAY_START& r);
  bool OnSubOutCard(const SC_OUT_CARD& r);
  bool OnSubSendCard(const SC_SEND_CARD& r);
  bool OnSubOperateNotify(const SC_OPERATE_NOTIFY& r);
  bool OnSubOperateResult(const SC_OPERATE_RESULT& r);
  bool OnSubGameEnd(const SC_GAME_END& r);
  bool OnSubSeatFlag(const SC_SEAT_FLAG& r);
  bool OnSubNotice(const tagNoticeInfo& r);
  bool OnSubExtraCards(const SC_EXTRA_CARDS& r);
  bool OnSubOpeningResult(const SC_OPENING_RESULT& r);

  bool RestoreFree(const tagSceneFree& r, bool watching);
  bool RestoreOpening(const tagSceneOpening& r, bool watching);
  bool RestorePlay(const tagScenePlay& r, bool watching);
  template <class Scene>
  void RestoreTable(const Scene& r);

  void PrepareNewHand();
  void TakeDeal(const BYTE cards[MAX_DEALT_CARDS], WORD banker);
  void TakeHand(const BYTE* cards, BYTE count);
  void SetOpponentHands(WORD current);
  void ShowHuOffer(const tagHuOffer& offer, const BYTE budget[JING_SLOTS]);
  void ShowHuOfferOnCard(const tagHuOffer& offer, BYTE card);
  void HideOfferWindows();
  void Refresh();
  // `moveFlag`: a five that takes over a declared four by moving its bie-zi
  // cards (messages 104 and 124 of the builds that carry it).
  void ApplyDeclaration(WORD chair, BYTE action, BYTE card, BYTE moveFlag = 0);
  // Declarations a five adds when it is not an upgrade of a claimed four:
  // 1 when it takes over a declared four of the chair's list, else 2.
  BYTE TakeDeclaredFour(tagKindList& fours, BYTE kind, BYTE moveFlag);
  // The answer record: the policy's, with the bie-zi count of the row.
  tagOperateRequest Answer(BYTE action, BYTE card, BYTE rowBieZi);
  // The player's own play confirmed by the server (builds that wait for it).
  bool ConfirmOwnPlay(WORD chair, BYTE card);
  // A playing scene's trustee state of the receiving chair (server trustee).
  template <class Scene>
  void RestoreTrustee(const Scene& r, bool watching);
  template <class Echo>
  bool OnSubTrustee(const Echo& r);
  void SendTrustee(BYTE on);
  void RecomputeHuTotal(WORD chair);
  bool RemoveCardFromColumns(BYTE card, bool exactByte);
  bool CanPlay(BYTE card) const;
  // Bie-zi cards the player holds (none in a build without them).
  BYTE HeldBieZi() const;
  void AutoPlay();
  void PassAutomatically();
  void SpeakerFrom(WORD chair);
  bool IsMatchRoom() const;
  void PlayEffect(const char* name);
  void ReloadFaces(BYTE set);
  LRESULT SetTrustee(BYTE on);
  WORD ViewSeat(WORD chair) const { return SwitchViewChairID(chair); }
  bool IsMe(WORD chair) const { return chair == GetMeChairID(); }
};

// The three-jing build's dialog and application.
extern template class TGameClientDlg<ThreeJingBuild>;
using CGameClientDlg = TGameClientDlg<ThreeJingBuild>;
using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace fenrow
