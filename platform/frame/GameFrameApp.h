// The application base of every client program: reads the frame's command
// line, shows the table window (a real window, or headless on virtual time),
// plays the table script through the frame's table link and ends with exit
// status 0 when the script ran through.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/frame/GameFrameDlg.h"

namespace tableframe {

struct FrameOptions {
  std::string table;       // --table FILE ("" = the demo table beside the program)
  bool headless = false;   // --headless
  int screenWidth = 0;     // --screen WxH (0 = the host's)
  int screenHeight = 0;
  std::string screenshot;  // --screenshot FILE
  std::string output;      // --output DIR: where a script's screenshot lines write ("" = the current folder)
  std::string requests;    // --requests FILE
  double speed = 0;        // --speed X (0 = as fast as it goes)
  bool help = false;
  std::vector<std::string> passThrough;  // the program's own arguments
};

// Reads the frame's options; anything else passes through to the program.
// False with a one-line reason for a bad option.
bool ParseFrameOptions(const std::vector<std::string>& args, FrameOptions* out, std::string* error);
std::string FrameUsage(const std::string& program);

}  // namespace tableframe

class CGameFrameApp : public CWinApp {
 public:
  CGameFrameApp();
  ~CGameFrameApp() override;

  // The client's factory: its game dialog, constructed (null on failure).
  virtual CGameFrameDlg* CreateGameDialog() = 0;

  BOOL InitInstance() override;
  int Run() override;
  int ExitInstance() override;

  // The program's entry: options, host, then the application. Used by the
  // frame's main().
  static int Main(int argc, char** argv);
  // Runs this application with options already read and a host installed
  // (tests call it with the headless host).
  int RunFrame(const tableframe::FrameOptions& options, const char* programName);

  const tableframe::FrameOptions& GetFrameOptions() const { return m_options; }
  CGameFrameDlg* GetGameFrame() const { return m_pGameFrame; }
  const std::string& GetFailure() const { return m_failure; }

 protected:
  void Fail(const std::string& reason, int code);
  void OnTableEnded(bool ranThrough, const std::string& reason);
  bool WriteScreenshot();

  tableframe::FrameOptions m_options;
  CGameFrameDlg* m_pGameFrame = nullptr;
  int m_exitCode = 0;
  std::string m_failure;
  bool m_ended = false;
  bool m_exited = false;
};
