// Lindrel's game dialog: the event sink of the older table kernel and the
// game's side of the race. It takes the server's messages and scenes into
// the board window and the side panel, sends the requests the board and
// the panel ask for, and plays the effects and the music. Leaves out the
// loading of the kernel and the user-face modules (the kernel is given).
#pragma once

#include <array>

#include "common/sound/MidiPlayer.h"
#include "lindrel/app/GameClientView.h"
#include "lindrel/controls/WaveSound.h"
#include "lindrel/protocol/Protocol.h"
#include "platform/frame/ComponentLoader.h"
#include "platform/frame/TableKernel.h"
#include "platform/skin/SkinDialog.h"

namespace lindrel {

class CGameClientDlg : public CSkinDialog, public tableframe::ITableKernelSink {
 public:
  static constexpr UINT IDD = 121;
  static constexpr UINT IDC_VIEW = 10;

  CGameClientDlg();
  ~CGameClientDlg() override;

  void SetGlobalOptions(CGlobalOptions* options);
  // Where the close procedure saves the global options.
  void SetProfile(IProfile* profile) { m_pProfile = profile; }
  // Why set-up failed (empty: it did not).
  const std::string& StartFailure() const { return m_strFailure; }
  CGameClientView& View() { return m_GameClientView; }
  common::CMidiPlayer& Music() { return m_MidiPlayer; }
  tableframe::ITableKernel* Kernel() const { return m_pKernel; }
  bool HoldsUserFace() const { return m_FaceLoader.GetInterface() != nullptr; }
  // Releases both components and frees their modules (the close procedure
  // and the dialog's end do it too).
  void ReleaseModules();

  // ---- the kernel's sink ----
  void Release() override {}
  void* QueryInterface(const tableframe::ComponentId& id, std::uint32_t version) override;
  HWND GetClientWindow() override { return GetSafeHwnd(); }
  bool ResetClient() override;
  void CloseClient(int unused) override;
  void Reserved5() override {}
  bool OnTimerEvent(WORD chair, UINT elapse, UINT timerId) override;
  bool OnSocketMessage(tableframe::CMD_Command command, const void* data, WORD size) override;
  bool Reserved8() override { return false; }
  bool OnSceneMessage(BYTE status, bool watching, const void* data, WORD size) override;
  bool OnChatMessage(const tagUserData* sender, DWORD other, const char* text, COLORREF colour) override;
  WORD SwitchViewChair(WORD chair) override;
  void Reserved12() override {}
  bool Reserved13() override { return true; }
  void OnUserEnter(const tagUserData* user, WORD chair, bool watching) override;
  void OnUserLeave(const tagUserData* user, WORD chair, bool watching) override;
  void OnUserScore(const tagUserData* user, WORD chair, bool watching) override;
  void OnUserStatus(const tagUserData* user, WORD chair, bool watching) override;
  void Reserved18() override {}
  void Reserved19() override {}
  void Reserved20() override {}
  void Reserved21() override {}
  void Reserved22() override {}
  void Reserved23() override {}
  void Reserved24() override {}

  // ---- the game ----
  virtual bool InitGameClient();
  virtual bool OnGameCommand(WORD sub, const void* data, WORD size);
  virtual bool OnGameScene(BYTE status, bool watching, const void* data, WORD size);
  // Sound ids 1195 to 1203 (1202 and 1203 with the force flag).
  void PlaySoundId(UINT id, bool force);

  bool Handle(const tagGameStart& r);
  bool Handle(const tagGameEnd& r);
  bool Handle(const tagSeatOut& r);
  bool Handle(const tagLinkMade& r);
  bool Handle(const tagNewBoard& r);
  bool Handle(const tagSceneFree& r);
  bool Handle(const tagSceneRacing& r);

 protected:
  const MessageMap* GetMessageMap() const override;
  BOOL OnInitDialog() override;
  void OnCancel() override { CloseClient(0); }
  void OnOK() override { m_GameClientView.m_ListView.Send(); }
  void OnSize(UINT type, int cx, int cy) override;

  LRESULT OnStart(WPARAM, LPARAM);
  LRESULT OnExit(WPARAM, LPARAM);
  LRESULT OnLinked(WPARAM, LPARAM);
  LRESULT OnCompassUsed(WPARAM, LPARAM);
  LRESULT OnShuffled(WPARAM, LPARAM);
  LRESULT OnCountdown(WPARAM, LPARAM);
  LRESULT OnPlaySound(WPARAM, LPARAM);

 private:
  void Send(const Request& request);
  void StartMusic();
  void PlayEffect(int slot);
  bool IsLookon() const;
  bool IsPractice() const { return m_GameClientView.m_D3DWnd.IsPractice(); }
  WORD ViewSeat(WORD chair) { return SwitchViewChair(chair); }

  tableframe::CComponentLoader m_FaceLoader;
  tableframe::CComponentLoader m_KernelLoader;
  tableframe::ITableKernel* m_pKernel = nullptr;
  CGlobalOptions* m_pOptions = nullptr;
  IProfile* m_pProfile = nullptr;
  std::string m_strFailure;
  CGameClientView m_GameClientView;
  common::CMidiPlayer m_MidiPlayer;
  std::array<CWaveSound, 8> m_Waves;
  bool m_bWatching = false;
  // The first music start plays the tune, later ones start it over. The
  // program has one dialog, so its first start is the program's.
  bool m_bFirstMusic = true;
};

}  // namespace lindrel
