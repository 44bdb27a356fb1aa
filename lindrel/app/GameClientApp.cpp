// The program object.

#include "lindrel/app/GameClientApp.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/glyphpad/UserFace.h"
#include "win/winbase.h"
#include "win/winuser.h"

namespace lindrel {

int CAppProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
  CWinApp* app = AfxGetApp();
  return app ? static_cast<int>(app->GetProfileInt(section.c_str(), key.c_str(), defaultValue)) : defaultValue;
}

void CAppProfile::SetInt(const std::string& section, const std::string& key, int value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section.c_str(), key.c_str(), value);
}

std::string CAppProfile::GetString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const {
  CWinApp* app = AfxGetApp();
  if (!app) return defaultValue;
  return std::string(
      static_cast<const char*>(app->GetProfileString(section.c_str(), key.c_str(), defaultValue.c_str())));
}

void CAppProfile::SetString(const std::string& section, const std::string& key, const std::string& value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString(section.c_str(), key.c_str(), value.c_str());
}

// The user-face module is part of the program while it runs.
CGameClientApp::CGameClientApp() { glyphpad::LinkUserFaceModule(); }
CGameClientApp::~CGameClientApp() { glyphpad::LinkUserFaceModule(false); }

BOOL CGameClientApp::InitInstance() {
  // Start-up decodes and drops pictures by the megabyte: the heap keeps what
  // is freed for the next one instead of handing each block back to the
  // system and faulting fresh pages in again.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  SetCurrentDirectory(ProgramFolder().c_str());
  m_options.Load(m_profile);
  m_pDialog = std::make_unique<CGameClientDlg>();
  m_pDialog->SetGlobalOptions(&m_options);
  m_pDialog->SetProfile(&m_profile);
  m_pMainWnd = m_pDialog.get();
  const bool created = m_pDialog->Create(CGameClientDlg::IDD, nullptr);
  std::string failure = m_pDialog->StartFailure();
  if (!created && failure.empty()) failure = "游戏主窗口创建失败";
  if (!failure.empty()) {
    char text[256];
    std::snprintf(text, sizeof text, "由于 [ %s ] 游戏程序即将退出。", failure.c_str());
    ::MessageBox(nullptr, text, "Lindrel", MB_OK | MB_ICONERROR);
    Fail(failure, 1);
    m_pMainWnd = nullptr;
    if (m_pDialog->GetSafeHwnd()) m_pDialog->DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

int CGameClientApp::ExitInstance() {
  // The kernel application ends the kernel in its exit step: the dialog
  // lets go of it first.
  if (m_pDialog) m_pDialog->ReleaseModules();
  const int code = CKernelFrameApp::ExitInstance();
  m_pDialog.reset();
  return code;
}

}  // namespace lindrel
