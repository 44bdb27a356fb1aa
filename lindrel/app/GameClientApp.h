// Lindrel's program: the application on the older kernel, its profile and
// global options, and the game dialog as the main window.
#pragma once

#include <memory>

#include "lindrel/app/GameClientDlg.h"
#include "lindrel/rules/GlobalOptions.h"
#include "lindrel/rules/Profile.h"
#include "platform/frame/ScriptTableKernel.h"

namespace lindrel {

// The program's profile through the toolkit's profile functions.
class CAppProfile : public IProfile {
 public:
  int GetInt(const std::string& section, const std::string& key, int defaultValue) const override;
  void SetInt(const std::string& section, const std::string& key, int value) override;
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue) const override;
  void SetString(const std::string& section, const std::string& key, const std::string& value) override;
};

class CGameClientApp : public tableframe::CKernelFrameApp {
 public:
  CGameClientApp();
  ~CGameClientApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  CGameClientDlg* GetDialog() const { return m_pDialog.get(); }
  CGlobalOptions& Options() { return m_options; }

 private:
  CGlobalOptions m_options;
  CAppProfile m_profile;
  std::unique_ptr<CGameClientDlg> m_pDialog;
};

}  // namespace lindrel
