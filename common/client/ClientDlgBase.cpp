#include "common/client/ClientDlgBase.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "common/client/OptionDialogBase.h"

namespace common {

int ProfileKey::Read() const { return static_cast<int>(AfxGetApp()->GetProfileInt(section, key, fallback)); }

void ProfileKey::Write(int value) const { AfxGetApp()->WriteProfileInt(section, key, value); }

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

CClientDlgBase::CClientDlgBase(CGameFrameView* view, const ClientLook& look) : CGameFrameDlg(view), m_Look(look) {}

CClientDlgBase::~CClientDlgBase() = default;

BOOL CClientDlgBase::OnInitDialog() {
  MaxSizeWindow();
  CGameFrameDlg::OnInitDialog();
  FitToScreen();
  return TRUE;
}

void CClientDlgBase::FitToScreen() {
  const int maxWidth = m_Look.maxWidth, maxHeight = m_Look.maxHeight;
  if (maxWidth <= 0 || GetSystemMetrics(SM_CXSCREEN) <= maxWidth) return;
  RestoreWindow();
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int w = work.right - work.left, h = work.bottom - work.top;
  SetWindowPos(nullptr, std::max((w - maxWidth) / 2, 0), std::max((h - maxHeight) / 2, 0), std::min(w, maxWidth),
               std::min(h, maxHeight), SWP_FRAMECHANGED | SWP_NOZORDER);
  CenterWindow(nullptr);
}

void CClientDlgBase::OnDestroy() {
  m_MidiPlayer.Stop(false);
  if (m_hLastSample) m_BassSound.FreeSample(m_hLastSample);
  m_hLastSample = 0;
  m_BassSound.Release();
  CGameFrameDlg::OnDestroy();
}

void CClientDlgBase::ShowTitleAndIcon() {
  SetWindowText(m_Look.title);
  if (HICON icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(m_Look.icon))) {
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
}

void CClientDlgBase::StartMusic(std::span<const UINT> tunes, const ProfileKey& musicOption) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  if (!tunes.empty()) {
    m_nTune = tunes[static_cast<std::size_t>(std::rand()) % tunes.size()];
    m_MidiPlayer.CreateFromResourceId(m_nTune, this);
  }
  m_nBackMusic = musicOption.Read();
  if (m_nBackMusic != 0)
    m_MidiPlayer.Play(true);
  else
    m_MidiPlayer.Stop(true);
}

void CClientDlgBase::SetBackMusic(int on) {
  if (on == m_nBackMusic) return;
  m_nBackMusic = on;
  if (m_nBackMusic)
    m_MidiPlayer.Play(true);
  else
    m_MidiPlayer.Stop(true);
}

bool CClientDlgBase::PlaySoundFile(const std::string& path) {
  m_PlayedFiles.push_back(path);
  if (m_hLastSample) m_BassSound.FreeSample(m_hLastSample);
  m_hLastSample = m_BassSound.LoadSample(path.c_str(), 0);
  if (m_hLastSample) m_BassSound.PlaySample(m_hLastSample, 100, 0, 1.0f, false);
  return true;
}

bool CClientDlgBase::RunOptionDialog(COptionDialogBase& dialog) {
  dialog.m_bEnableSound = IsEnableSound() ? 1 : 0;
  dialog.m_nBackMusic = m_nBackMusic;
  if (dialog.DoModal() != IDOK) return false;
  EnableSound(dialog.m_bEnableSound != 0);
  SetBackMusic(dialog.m_nBackMusic);
  return true;
}

}  // namespace common
