// The flower-card game dialog: the table's state, the scene and server
// message handlers, the hand arrangement, the player's requests, the
// countdowns with automatic play and trustee, voices, music and options.
#pragma once

#include <string>
#include <vector>

#include "common/sound/BassSound.h"
#include "common/sound/MidiPlayer.h"
#include "fenrow/app/GameClientView.h"
#include "fenrow/protocol/RecordReader.h"
#include "fenrow/rules/GameRules.h"

namespace fenrow {

inline constexpr UINT IDI_START_GAME = 200;
inline constexpr UINT IDI_OPERATE = 202;
inline constexpr UINT kCountdownSeconds = 20;
inline constexpr UINT IDI_ICON = 128;
inline constexpr UINT kTunes[3] = {1007, 1009, 1010};

// A declared-kind list: a count and 8 kind indices (0xFF empty).
struct tagKindList {
  BYTE cbCount = 0;
  BYTE cbKinds[MAX_DECLARED] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

  void Clear() { *this = tagKindList{}; }
  bool Contains(BYTE kind) const;
  void Append(BYTE kind);
  bool Remove(BYTE kind);
};

class CGameClientDlg : public CGameFrameDlg {
 public:
  using Rules = CGameRules;

  CGameClientDlg();
  ~CGameClientDlg() override;

  // ---- frame hooks ----
  BOOL OnInitDialog() override;
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  void OnWatchModeChanged() override {}
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  void OnDestroy() override;
  const MessageMap* GetMessageMap() const override;

  // ---- hand arrangement and win layouts ----
  void ArrangeHandColumns();
  bool AddCardsToColumns(const BYTE* cards, BYTE count);
  void GatherKindInColumn(BYTE action, BYTE card);
  void ShowCangChoices(BYTE offer, BYTE card);
  void BuildHuOfferLayout(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2], const BYTE weaveJing[8],
                          const BYTE budget[JING_SLOTS], tagHuLayout& out) const;
  void BuildHuDisplay(const BYTE kinds[8], const BYTE types[8], const BYTE eyes[2], const BYTE weaveJing[8],
                      const BYTE budget[JING_SLOTS], BYTE exposedCount, tagHuLayout& out) const;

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
  bool PlaySoundFile(const std::string& path);
  void PlayCardVoice(BYTE card);
  void PlayActionVoice(BYTE action);
  std::string VoiceFolder() const;

  // ---- state ----
  BYTE m_cbTrustee = 0;
  int m_nNativeVoice = 1;
  BYTE m_cbReceiveNotice = 0;
  int m_nBackMusic = 0;
  common::CMidiPlayer m_MidiPlayer;
  WORD m_wBankerUser = INVALID_CHAIR;
  BYTE m_cbConcealedCount[GAME_PLAYER] = {};
  tagKindList m_FourKinds;  // kinds the player declared as fours
  tagKindList m_FiveKinds;  // kinds the player declared as fives
  BYTE m_cbJingCount[JING_SLOTS] = {};
  BYTE m_cbWeaveCount[GAME_PLAYER] = {};
  tagWeaveItem m_WeaveItems[GAME_PLAYER][MAX_WEAVES] = {};
  BYTE m_cbPlayPhase = 0;
  BYTE m_cbLeftCardCount = 0;
  BYTE m_cbCardIndex[ThreeJingBuild::kKindCount] = {};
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
  common::CBassSound m_BassSound;
  HSAMPLE m_hLastSample = 0;
  // Kinds each other chair declared as fours this hand (the player's own
  // are m_FourKinds): a five of another seat counts against its own fours.
  tagKindList m_SeatFourKinds[GAME_PLAYER];
  UINT m_nTune = 0;                       // resource id of the tune picked at start
  std::vector<std::string> m_PlayedFiles;  // every sound file asked for, in order

 private:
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
  void ApplyDeclaration(WORD chair, BYTE action, BYTE card);
  void RecomputeHuTotal(WORD chair);
  bool RemoveCardFromColumns(BYTE card, bool exactByte);
  bool CanPlay(BYTE card) const;
  void AutoPlay();
  void PassAutomatically();
  void SpeakerFrom(WORD chair);
  bool IsRoomKind4() const;
  void PlayEffect(const char* name);
  WORD ViewSeat(WORD chair) const { return SwitchViewChairID(chair); }
  bool IsMe(WORD chair) const { return chair == GetMeChairID(); }
};

class CGameClientApp : public CGameFrameApp {
 public:
  CGameFrameDlg* CreateGameDialog() override;
};

}  // namespace fenrow
