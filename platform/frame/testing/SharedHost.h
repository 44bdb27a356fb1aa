// The one headless host of a test program. Its virtual clock only moves on,
// so no worker thread of an earlier table ever waits on a clock that went
// back; sound goes to the capture sink, as in the programs' headless runs.
#pragma once

#include "audio/mixer.h"
#include "platform/host/HeadlessHost.h"
#include "win/host.h"

namespace tctest {

inline host::HeadlessHost& SharedHost() {
  static host::HeadlessHost* shared = [] {
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
    auto* h = new host::HeadlessHost;
    wnd::SetHost(h);
    return h;
  }();
  return *shared;
}

}  // namespace tctest
