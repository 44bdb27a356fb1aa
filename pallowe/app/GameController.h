// Pallowe's game controller: the table's state for the player's seat. It
// turns the server's scenes and messages into that state and into what the
// table scene shows, sends the player's requests (the discard, the answer to
// an offer, the start and the free scene's byte), runs the seat countdowns,
// trustee mode and the automatic discard and pass, and slides the record
// panel on the dialog's window timers. Runs on the user-interface thread.
// Without a dialog every frame call is skipped. A watcher sends nothing and
// never closes itself.
#pragma once

#include <cstdint>
#include <string>

#include "pallowe/protocol/Protocol.h"
#include "win/windef.h"

namespace pallowe {

// Seat countdowns.
inline constexpr UINT IDI_START_GAME = 200;
inline constexpr UINT IDI_TURN = 201;
inline constexpr UINT START_SECONDS = 25;
inline constexpr UINT TURN_SECONDS = 15;
inline constexpr UINT CHI_SECONDS = 8;
inline constexpr UINT TRUSTEE_SECONDS = 2;

class CGameController {
 public:
  CGameController() { ResetGameState(); }
  virtual ~CGameController() = default;

  void ResetGameState();
  bool OnGameScene(std::uint8_t status, bool watching, const void* data, std::uint16_t size);
  bool OnGameMessage(std::uint16_t sub, const void* data, std::uint16_t size);

  // ---- requests ----
  // Discards a card of the hand; false (nothing changed, nothing sent) when
  // it is not the player's turn, when watching, or for a flower-marked card
  // the hand has no flower-marked copy of.
  bool OutCard(std::uint8_t card);
  void OnOperate(std::uint8_t action, std::uint8_t card);
  void OfferOwnDeclarations(std::uint8_t actions, std::uint8_t card);
  void OnStart();
  void TrusteeOn();
  void TrusteeOff();
  // Discards the playable card of the columns for the player; false when no
  // card may be played (every card left is of its column's locked kind).
  bool AutoOutCard();
  void SetTurnTimer(std::uint16_t chair, UINT id, UINT seconds);
  bool OnTimer(std::uint16_t chair, UINT id, UINT secondsLeft);
  void OnWindowTimer(UINT id);

  // ---- frame accessors ----
  bool IsWatching() const;
  std::uint16_t GetMyChair() const;

  // ---- state, for the scene and the tests ----
  bool IsTrustee() const { return m_bTrustee; }
  std::uint32_t TimeoutCount() const { return m_dwTimeouts; }
  std::uint8_t StockCount() const { return m_cbStockCount; }
  const KindCounts& HandCounts() const { return m_cbHandCounts; }
  const FlowerCounts& HandFlower() const { return m_cbHandFlower; }
  const FlowerCounts& ShownFlower() const { return m_cbShownFlower; }
  const KindCounts& LockedCounts() const { return m_cbLockedCounts; }
  std::int64_t Multiplier() const { return m_lMultiplier; }
  std::uint16_t Banker() const { return m_wBanker; }
  std::uint16_t CurrentChair() const { return m_wCurrentChair; }
  std::uint8_t CardCount(std::uint16_t chair) const { return m_cbCardCount[chair % GAME_PLAYER]; }
  std::uint8_t WeaveCount(std::uint16_t chair) const { return m_cbWeaveCount[chair % GAME_PLAYER]; }
  const tagWeaveRecord& Weave(std::uint16_t chair, int i) const { return m_Weaves[chair % GAME_PLAYER][i % MAX_WEAVES]; }
  std::uint8_t GuangshengCount() const { return m_cbGuangshengCount; }
  const std::uint8_t* GuangshengKinds() const { return m_cbGuangshengKinds; }
  bool PlayPhase() const { return m_bPlayPhase; }
  std::uint8_t OfferedActions() const { return m_cbOfferedActions; }
  std::uint8_t PendingOffer() const { return m_cbPendingOffer; }
  std::uint16_t LastDiscardChair() const { return m_wLastDiscardChair; }
  std::uint8_t LastDiscardCard() const { return m_cbLastDiscardCard; }

  // The time-out warnings written into the chat.
  static std::string TimeoutWarning(std::uint32_t count);
  static std::string TrusteeNotice(std::uint32_t count);

 private:
  bool Handle(const tagStatusFree& r);
  bool Handle(const tagStatusPlay& r);
  bool Handle(const CMD_S_GameStart& r);
  bool Handle(const CMD_S_Discard& r);
  bool Handle(const CMD_S_Draw& r);
  bool Handle(const CMD_S_Offer& r);
  bool Handle(const CMD_S_ActionResult& r);
  bool Handle(const CMD_S_WinningHand& r);
  bool Handle(const CMD_S_HandEnd& r);
  bool Handle(const CMD_S_HandEndNoWinner& r);

  void HandEnd(const CMD_S_HandEnd& r, bool withWinner);
  void ResetHandFields();
  void ClearTable();
  void ShowHuPanel(const tagHuOffer& offer);
  void ArrangeColumns();
  void AddToHand(std::uint8_t card);
  void AddToColumns(std::uint8_t card);
  void LockColumns(std::uint8_t card);
  // Takes the cards out of the hand counts and the columns.
  void RemoveFromHand(const std::uint8_t* cards, int count);
  void RemoveGuangshengKind(std::uint8_t kind);
  // A weave for the chair in its next place; false (nothing changed) when it
  // has six.
  bool AddWeave(std::uint16_t chair, std::uint8_t action, std::uint8_t card, std::uint16_t provider,
                const std::uint8_t* cards, int count);
  void HandDeclaration(const CMD_S_ActionResult& r);
  void ActionShown(const CMD_S_ActionResult& r);
  void StartTurnTimer(std::uint16_t chair, UINT seconds = TURN_SECONDS);
  void SendRequest(std::uint16_t sub, const Request& request);
  std::uint16_t View(std::uint16_t chair) const;
  std::uint8_t Gender(std::uint16_t chair) const;
  void SetTrusteeButtons(bool on);

  bool m_bTrustee = false;
  std::uint32_t m_dwTimeouts = 0;
  std::uint8_t m_cbStockCount = 0;
  KindCounts m_cbHandCounts = {};
  std::int64_t m_lMultiplier = 0;
  std::uint16_t m_wBanker = INVALID_CHAIR;
  std::uint8_t m_cbCardCount[GAME_PLAYER] = {};
  std::uint8_t m_cbGuangshengCount = 0;
  std::uint8_t m_cbGuangshengKinds[MAX_DECLARATIONS] = {};
  FlowerCounts m_cbShownFlower = {};
  FlowerCounts m_cbHandFlower = {};
  std::uint8_t m_cbWeaveCount[GAME_PLAYER] = {};
  tagWeaveRecord m_Weaves[GAME_PLAYER][MAX_WEAVES] = {};
  bool m_bPlayPhase = false;
  std::uint16_t m_wCurrentChair = INVALID_CHAIR;
  std::uint8_t m_cbOfferedActions = 0;
  std::uint8_t m_cbOfferedCard = 0;
  std::uint8_t m_cbPendingOffer = 0;
  std::uint16_t m_wLastDiscardChair = INVALID_CHAIR;
  std::uint8_t m_cbLastDiscardCard = 0;
  KindCounts m_cbLockedCounts = {};
  FlowerCounts m_cbLockedFlower = {};
};

}  // namespace pallowe
