// The headless window host the sound and drag tests run on.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/host/HeadlessHost.h"
#include "win/afxwin.h"
#include "win/winbase.h"

class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<host::HeadlessHost>();
    wnd::SetHost(host.get());
  }
  void TearDown() override {
    host->Pump();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    SetProgramFolder("");
    wnd::SetHost(nullptr);
    host.reset();
  }
  std::unique_ptr<host::HeadlessHost> host;
};
