// An engine inside a parent window on a virtual clock, with a scratch
// program folder, for the layer's tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "hge/layer/HgeEngine.h"
#include "platform/hgecore/hge.h"
#include "platform/hgecore/testing.h"
#include "platform/hgecore/tests/TestHost.h"
#include "win/winbase.h"

namespace hgetest {

// SetUp points the program folder and the state folder at a directory of the test's own, then
// creates the engine and, unless StartEngine says otherwise, starts it in parent_. Tests put files
// in with Write and WritePng and read results back through Log and Pixel. TearDown undoes this in
// reverse, engine before window before directory.
class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("hge_layer_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left a folder under the same process id and test
    // name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SetProgramFolder(dir_.string());
    setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    parent_ = MakeParentWindow(200, 120);
    hge_ = hgeCreate(HGE_VERSION);
    hge_->System_SetStateBool(HGE_USESOUND, false);
    if (StartEngine()) {
      hge_->System_SetStateHwnd(HGE_HWNDPARENT, parent_);
      hge_->System_SetStateString(HGE_LOGFILE, hge::EngineLogPath().c_str());
      ASSERT_TRUE(hge_->System_Initiate());
    }
  }
  void TearDown() override {
    hge_->System_Shutdown();
    hge_->Release();
    DestroyWindow(parent_);
    std::filesystem::remove_all(dir_);
  }
  // When false, hge_ exists but has no parent window or log file set, so the test starts it
  // itself.
  virtual bool StartEngine() const { return true; }

  void Write(const std::string& name, const std::string& text) {
    std::filesystem::path p = dir_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // Opened afresh at each call; a log not yet written gives an empty string.
  std::string Log() const {
    std::ifstream in(hge::EngineLogPath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A PNG of one colour.
  void WritePng(const std::string& name, int w, int h, std::uint32_t pixel) {
    gdi::Surface s(w, h, pixel);
    std::filesystem::create_directories((dir_ / name).parent_path());
    gdi::SavePng(s, (dir_ / name).c_str());
  }
  // Alpha is dropped: 0xFF00FF00 reads as 0x00FF00.
  std::uint32_t Pixel(int x, int y) const { return hgecore::BackBuffer()->At(x, y) & 0xFFFFFF; }

  TestHost host_;
  std::filesystem::path dir_;
  HWND parent_ = nullptr;
  HGE* hge_ = nullptr;
};

}  // namespace hgetest
