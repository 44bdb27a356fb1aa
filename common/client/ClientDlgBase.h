// The generic half of a client's game dialog, under its CGameClientDlg: the
// window sized to the screen, the title and icon, the background tune picked
// at start and switched by the music option, sound files and voices played
// through CBassSound, options kept in the profile under named keys, the
// option-dialog round trip, and the sound teardown when the window goes.
// The client keeps its game: scenes, messages, requests, countdowns, which
// voice to speak when, and what its own options mean.
//
// Depends on the table frame and the shared sound components. Leaves out
// sounds played through the frame (PlayGameSound) and any tune that is not a
// MIDI resource of the program.
#pragma once

#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/sound/BassSound.h"
#include "common/sound/MidiPlayer.h"
#include "platform/frame/GameFrame.h"

namespace common {

class COptionDialogBase;

// One integer option of the program's profile, with the value it has before
// anything was stored.
struct ProfileKey {
  const char* section;
  const char* key;
  int fallback;

  int Read() const;
  void Write(int value) const;
};

// What the skeleton shows of a client: fixed per program.
struct ClientLook {
  const char* title;
  UINT icon = 128;
  // On a screen wider than maxWidth the window leaves its maximised state
  // for at most maxWidth x maxHeight, centred in the work area; 0 keeps it
  // maximised on every screen.
  int maxWidth = 0;
  int maxHeight = 0;
};

// A spoken word's file: "<folder>\<dialect>\<boy|girl>\<word>.mp3", the
// dialect level left out when empty; gender 1 is the boy's voice, any other
// value the girl's. A null word gives the folder alone, which plays nothing.
std::string VoicePath(std::string_view folder, std::string_view dialect, BYTE gender, const char* word);

class CClientDlgBase : public CGameFrameDlg {
 public:
  CClientDlgBase(CGameFrameView* view, const ClientLook& look);
  ~CClientDlgBase() override;

  // Maximises the window, runs the frame's set-up, then fits the window to
  // the look's size on a wider screen.
  BOOL OnInitDialog() override;
  // The music stream and the sound library go with the window: the dialog
  // object itself may outlive the toolkit (the program's application object
  // is destroyed at exit).
  void OnDestroy() override;

  // ---- start-up (from the client's InitGameClient) ----
  // The look's title, and its icon as the big and the small icon.
  void ShowTitleAndIcon();
  // Seeds the random generator with the time, picks one of `tunes` by
  // rand() % count, loads it and reads the music option: the tune loops
  // while it is on and is stopped otherwise.
  void StartMusic(std::span<const UINT> tunes, const ProfileKey& musicOption);
  // A new value of the music option: the tune loops from its start when on,
  // stops when off; the same value changes nothing.
  void SetBackMusic(int on);

  // ---- sounds ----
  // Frees the sample played last, loads `path` and plays it once at full
  // volume, centred; a missing file plays nothing. Every path asked for is
  // kept in m_PlayedFiles.
  bool PlaySoundFile(const std::string& path);

  // ---- options ----
  // Runs `dialog` with the frame's sound switch and the music option. After
  // OK the sound switch and the music follow it and the result is true; the
  // client then takes its own fields. Cancel changes nothing.
  bool RunOptionDialog(COptionDialogBase& dialog);

  const ClientLook& Look() const { return m_Look; }

  common::CMidiPlayer m_MidiPlayer;
  int m_nBackMusic = 0;  // the music option: nonzero plays the tune
  UINT m_nTune = 0;      // resource id of the tune picked at start
  common::CBassSound m_BassSound;
  HSAMPLE m_hLastSample = 0;
  std::vector<std::string> m_PlayedFiles;  // every sound file asked for, in order

 private:
  void FitToScreen();

  ClientLook m_Look;
};

// The application of a client program: its factory makes one `Dialog`.
template <class Dialog>
class TGameClientApp : public CGameFrameApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new (std::nothrow) Dialog; }
};

}  // namespace common
