/*
 * Runs the window, music and option handling that client dialogs share. Start-up loads a tune
 * first and then reads the music options, which set the volume and start or stop the tune. Sound
 * calls go through m_pSound, which is null for a client that plays its own sounds, so they test it
 * while the switch, volume and file list are still kept. The option dialog works on copies, and
 * only OK carries them back into the client and the profile.
 */
#include "common/client/ClientDlgBase.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "common/client/ClientSound.h"
#include "common/client/OptionDialogBase.h"

namespace common {

int ProfileKey::Read() const {
  if (!section) return fallback;
  return static_cast<int>(AfxGetApp()->GetProfileInt(section, key, fallback));
}

void ProfileKey::Write(int value) const {
  if (section) AfxGetApp()->WriteProfileInt(section, key, value);
}

std::string VoicePath(std::string_view folder, std::string_view dialect, BYTE gender, const char* word) {
  std::string path(folder);
  path += '\\';
  if (!dialect.empty()) {
    path += dialect;
    path += '\\';
  }
  path += gender == 1 ? "boy\\" : "girl\\";
  if (word) {
    path += word;
    path += ".mp3";
  }
  return path;
}

CClientDlgBase::CClientDlgBase(CGameFrameView* view, const ClientLook& look)
    : CGameFrameDlg(view), m_Look(look), m_pSound(look.sounds ? std::make_unique<CClientSound>() : nullptr) {}

CClientDlgBase::~CClientDlgBase() = default;

BOOL CClientDlgBase::OnInitDialog() {
  MaxSizeWindow();
  CGameFrameDlg::OnInitDialog();
  FitToScreen();
  return TRUE;
}

void CClientDlgBase::FitToScreen() {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int maxWidth = m_Look.maxWidth, maxHeight = m_Look.maxHeight;
  // The narrow test comes first, so it wins over maxWidth; with the default narrowWidth of 0 it
  // does not apply to a real screen.
  if (screenWidth <= m_Look.narrowWidth) {
    ShowViewControl(true);
    return;
  }
  if (maxWidth <= 0 || screenWidth <= maxWidth) {
    MaxSizeWindow();
    return;
  }
  if (m_Look.keepPlace) {
    // SWP_NOMOVE makes the two zeros meaningless: only the size changes.
    SetWindowPos(nullptr, 0, 0, maxWidth, maxHeight, SWP_NOMOVE | SWP_SHOWWINDOW);
    return;
  }
  RestoreWindow();
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int w = work.right - work.left, h = work.bottom - work.top;
  // With a work area of 1920 x 900 and a look of 1280 x 960, x is (1920 - 1280) / 2 = 320. The
  // height is cut to 900, and y would be -30 but is held at 0 so that the title bar stays
  // reachable.
  SetWindowPos(nullptr, std::max((w - maxWidth) / 2, 0), std::max((h - maxHeight) / 2, 0), std::min(w, maxWidth),
               std::min(h, maxHeight), SWP_FRAMECHANGED | SWP_NOZORDER);
  CenterWindow(nullptr);
}

void CClientDlgBase::OnDestroy() {
  if (m_pSound) m_pSound->Release();
  CGameFrameDlg::OnDestroy();
}

void CClientDlgBase::ShowTitleAndIcon() {
  if (m_Look.title) SetWindowText(m_Look.title);
  if (HICON icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(m_Look.icon))) {
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
}

void CClientDlgBase::StartMusic(std::span<const UINT> tunes, const MusicOptions& options) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // An empty list must skip the pick, since the remainder by a size of 0 is undefined; the options
  // are read all the same.
  if (!tunes.empty()) {
    m_nTune = tunes[static_cast<std::size_t>(std::rand()) % tunes.size()];
    if (m_pSound) m_pSound->LoadTune(m_nTune, this);
  }
  ReadMusicOptions(options);
}

void CClientDlgBase::StartMusicFile(const std::string& path, const MusicOptions& options) {
  if (m_pSound) m_pSound->LoadTuneFile(path);
  ReadMusicOptions(options);
}

void CClientDlgBase::ReadMusicOptions(const MusicOptions& options) {
  m_MusicOption = options.on;
  m_MusicVolumeKey = options.volume;
  // Only the upper end is capped: 150 becomes 100, while -1 passes through as the tune's own
  // volume. It must be set before PlayMusic below, which hands it to the sound half.
  m_nMusicVolume = std::min(options.volume.Read(), 100);
  m_nBackMusic = options.on.Read();
  PlayMusic(m_nBackMusic != 0);
}

void CClientDlgBase::SetBackMusic(int on) {
  // The raw values are compared, so going from 1 to 2 starts the tune again although both mean on.
  // Nothing is written to the profile here; RunOptionDialog does that.
  if (on == m_nBackMusic) return;
  m_nBackMusic = on;
  PlayMusic(m_nBackMusic != 0);
}

void CClientDlgBase::PlayMusic(bool on) {
  if (m_pSound) m_pSound->PlayMusic(on, m_nMusicVolume);
}

void CClientDlgBase::SetMusicVolume(int percent) {
  m_nMusicVolume = std::min(percent, 100);
  m_MusicVolumeKey.Write(m_nMusicVolume);
  if (m_pSound) m_pSound->SetMusicVolume(m_nMusicVolume);
}

bool CClientDlgBase::IsMusicPlaying() const { return m_pSound && m_pSound->IsMusicPlaying(); }

void CClientDlgBase::StopMusic() {
  if (m_pSound) m_pSound->m_MidiPlayer.Stop(false);
}

bool CClientDlgBase::PlaySoundFile(const std::string& path) {
  // The path is recorded before the attempt to play, and the result is true even when the file
  // cannot be loaded.
  m_PlayedFiles.push_back(path);
  if (m_pSound) m_pSound->PlayOnce(path);
  return true;
}

bool CClientDlgBase::RunOptionDialog(COptionDialogBase& dialog, std::initializer_list<BoundOption> options) {
  dialog.m_bEnableSound = IsEnableSound() ? 1 : 0;
  dialog.m_nBackMusic = m_nBackMusic;
  // The fields must be filled before DoModal, because the dialog sets its controls from them while
  // it opens. The members are references, so the assignment reaches the dialog through the const
  // option.
  for (const BoundOption& option : options) option.field = option.value;
  if (dialog.DoModal() != IDOK) return false;
  EnableSound(dialog.m_bEnableSound != 0);
  SetBackMusic(dialog.m_nBackMusic);
  // The key is null until a StartMusic call has supplied one; the switch then changes for this run
  // only.
  if (m_MusicOption.key) m_MusicOption.Write(m_nBackMusic);
  for (const BoundOption& option : options) {
    option.value = option.field;
    option.key.Write(option.value);
  }
  return true;
}

}  // namespace common
