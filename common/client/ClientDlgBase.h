// The generic half of a client's game dialog, under its CGameClientDlg: the
// window sized to the screen, the title and icon, the background music (a
// MIDI tune of the program or a sound file, one switch and one volume kept in
// the profile), sound files and voices, options kept in the profile under
// named keys, the option-dialog round trip, and the sound teardown when the
// window goes. The client keeps its game: scenes, messages, requests,
// countdowns, which voice to speak when, and what its own options mean.
//
// Depends on the table frame; the sound library sits behind the dialog (an
// inner object of common_sound's components), so this header names none of
// its types and may be included beside the engine's. Leaves out sounds played
// through the frame (PlayGameSound) or through the engine.
#pragma once

#include <initializer_list>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame/GameFrame.h"

namespace common {

class COptionDialogBase;
class CClientSound;

// One integer option of the program's profile, with the value it has before
// anything was stored. A key without a section is no stored option: it reads
// as its fallback and keeps nothing.
struct ProfileKey {
  const char* section;
  const char* key;
  int fallback;

  int Read() const;
  void Write(int value) const;
};

// The background music's options: the switch (nonzero plays) and the volume
// in percent, where a negative volume leaves the tune's own. Without a volume
// key the music plays at the key's fallback.
struct MusicOptions {
  MusicOptions(const ProfileKey& onKey, const ProfileKey& volumeKey = {nullptr, nullptr, -1})
      : on(onKey), volume(volumeKey) {}
  ProfileKey on;
  ProfileKey volume;
};

// An option of the client's that its option dialog shows and the profile
// keeps: the client's value, the dialog's field and the key.
struct BoundOption {
  BYTE& value;
  BYTE& field;
  ProfileKey key;
};

// What the skeleton shows of a client: fixed per program.
struct ClientLook {
  const char* title;  // null leaves the frame's title
  UINT icon = 128;
  // On a screen wider than maxWidth the window leaves its maximised state
  // for at most maxWidth x maxHeight, centred in the work area (or where it
  // is, with keepPlace); 0 keeps it maximised on every screen.
  int maxWidth = 0;
  int maxHeight = 0;
  // On a screen at most this wide the view alone fills the window.
  int narrowWidth = 0;
  bool keepPlace = false;
  // False: the client plays every sound itself (an engine-drawn client
  // through its engine); the skeleton then loads no sound library and its
  // music and sound files play nothing.
  bool sounds = true;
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
  // the screen (FitToScreen).
  BOOL OnInitDialog() override;
  // The music and the sound library go with the window: the dialog object
  // itself may outlive the toolkit (the program's application object is
  // destroyed at exit).
  void OnDestroy() override;

  // ---- start-up (from the client's InitGameClient) ----
  // The look's title, and its icon as the big and the small icon.
  void ShowTitleAndIcon();
  // The window by the screen width: the view alone up to the look's
  // narrowWidth, maximised up to its maxWidth, else maxWidth x maxHeight.
  void FitToScreen();
  // Seeds the random generator with the time, picks one of the MIDI tunes
  // `tunes` by rand() % count, loads it and reads the music options: the
  // tune loops while the switch is on and is stopped otherwise.
  void StartMusic(std::span<const UINT> tunes, const MusicOptions& options);
  // The same with a sound file (an MP3) as the tune; a missing file plays
  // nothing.
  void StartMusicFile(const std::string& path, const MusicOptions& options);
  // A new value of the music switch: the tune loops from its start when on,
  // stops when off; the same value changes nothing.
  void SetBackMusic(int on);
  // The tune from its start (looped), or stopped, whatever the switch says.
  void PlayMusic(bool on);
  // The music's volume in percent (0-100; negative: the tune's own), kept
  // under the volume key.
  void SetMusicVolume(int percent);
  int MusicVolume() const { return m_nMusicVolume; }
  bool IsMusicPlaying() const;
  // Stops the tune and closes its device (before the program's end).
  void StopMusic();

  // ---- sounds ----
  // Frees the sample played last, loads `path` and plays it once at full
  // volume, centred; a missing file plays nothing. Every path asked for is
  // kept in m_PlayedFiles.
  bool PlaySoundFile(const std::string& path);

  // ---- options ----
  // Runs `dialog` with the frame's sound switch, the music switch and the
  // `options` bound to its fields. After OK the sound switch and the music
  // follow it, the music switch and each bound option take the dialog's
  // value and are written to the profile, and the result is true; the
  // client then applies what its options mean. Cancel changes nothing.
  bool RunOptionDialog(COptionDialogBase& dialog, std::initializer_list<BoundOption> options = {});

  const ClientLook& Look() const { return m_Look; }
  // The sound half (common/client/ClientSound.h); null when the look plays
  // no sounds.
  CClientSound* Sound() const { return m_pSound.get(); }

  int m_nBackMusic = 0;  // the music switch: nonzero plays the tune
  UINT m_nTune = 0;      // resource id of the MIDI tune picked at start
  std::vector<std::string> m_PlayedFiles;  // every sound file asked for, in order

 private:
  void ReadMusicOptions(const MusicOptions& options);

  ClientLook m_Look;
  std::unique_ptr<CClientSound> m_pSound;  // null when the look plays no sounds
  ProfileKey m_MusicVolumeKey{nullptr, nullptr, -1};
  int m_nMusicVolume = -1;
  ProfileKey m_MusicOption{nullptr, nullptr, 0};  // the switch's key, from StartMusic
};

// The application of a client program: its factory makes one `Dialog`.
template <class Dialog>
class TGameClientApp : public CGameFrameApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new (std::nothrow) Dialog; }
};

}  // namespace common
