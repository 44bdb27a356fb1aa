// The sample's game dialog, on the client skeleton (common/client), which
// sizes the window, shows the title and icon, plays the tune and runs the
// option round trip. The dialog keeps the game: the scenes that restore the
// table, one handler per server message, the player's two requests and the
// countdowns that act for the player when they run out.
#pragma once

#include <cstdint>

#include "common/client/ClientDlgBase.h"
#include "common/client/RecordDispatch.h"
#include "sample/app/GameClientView.h"
#include "sample/protocol/Protocol.h"

namespace sample {

inline constexpr UINT IDI_START_GAME = 200;
inline constexpr UINT IDI_PLAY_CARD = 201;
inline constexpr UINT kTurnSeconds = 15;
inline constexpr UINT kTunes[] = {1007};
inline constexpr common::ProfileKey kMusicOption{"GameOption", "BackMusic", 1};

class CGameClientDlg : public common::CClientDlgBase {
 public:
  CGameClientDlg();

  // ---- frame hooks ----
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  const MessageMap* GetMessageMap() const override;

  // ---- requests (the view's buttons; each returns 0) ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnPlayCard(WPARAM = 0, LPARAM = 0);

  // ---- state ----
  WORD m_wCurrentUser = INVALID_CHAIR;
  BYTE m_cbHandCard = 0;
  CGameClientView m_GameClientView;

 private:
  // Server messages; each takes a record that passed the reader's checks.
  bool Handle(const tagGameStart& r);
  bool Handle(const tagSendCard& r);
  bool Handle(const tagPlayCard& r);
  // Scenes, as the server messages.
  bool Restore(const tagSceneFree& r, bool watching);
  bool Restore(const tagScenePlay& r, bool watching);

  // The turn passes to `chair`: its countdown runs, and the Play button
  // shows when it is the player's turn with a card to play.
  void SetTurn(WORD chair);
  bool IsMe(WORD chair) const { return !IsLookonMode() && chair == GetMeChairID(); }
  void Refresh() { m_GameClientView.UpdateGameView(nullptr); }
};

using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace sample
