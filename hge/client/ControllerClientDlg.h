// The game dialog of an engine-drawn client whose hand is run by one game
// controller: it hosts the engine's view with the table scene, hands the
// frame's scenes, messages, seat countdowns, window timers and reset to the
// controller, and leaves the user events to the scene, which draws the seats
// from the frame's records itself. The client adds its start-up (icon,
// window size, music) and its option dialog.
#pragma once

#include "common/client/ClientDlgBase.h"
#include "hge/client/HgeClientView.h"

namespace hge {

template <class Controller>
class TControllerClientDlg : public common::CClientDlgBase {
 public:
  TControllerClientDlg(CHgeResourceEngine& engine, CHgeSceneHooks* scene, Controller& controller,
                       const common::ClientLook& look)
      : CClientDlgBase(&m_GameClientView, look), m_GameClientView(engine, scene), m_Controller(controller) {}

  void ResetGameClient() override { m_Controller.ResetGameState(); }
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override {
    return m_Controller.OnTimer(chair, timerId, secondsLeft);
  }
  void OnWatchModeChanged() override {}
  bool OnGameCommand(WORD sub, const void* data, WORD size) override {
    return m_Controller.OnGameMessage(sub, data, size);
  }
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override {
    return m_Controller.OnGameScene(status, watching, data, size);
  }
  void OnEventUserEnter(const tagUserData*, WORD, bool) override {}
  void OnEventUserLeave(const tagUserData*, WORD, bool) override {}
  void OnEventUserScore(const tagUserData*, WORD, bool) override {}
  void OnEventUserStatus(const tagUserData*, WORD, bool) override {}
  void OnTimer(UINT_PTR id) override {
    CClientDlgBase::OnTimer(id);
    m_Controller.OnWindowTimer(static_cast<UINT>(id));
  }

  // The engine's view, with the table scene.
  CHgeClientView m_GameClientView;

 private:
  Controller& m_Controller;
};

}  // namespace hge
