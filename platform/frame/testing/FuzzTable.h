// The table a client fuzz target drives for its whole run: a harness
// (TableHarness or one derived from it) seated once on a small screen, where
// the window is maximised and repaints cheaply, and never torn down, since
// the sound library it loaded, instrumented like the rest, must stay mapped
// while the fuzzer runs. What a step does is common/testing/ClientFuzzSteps.h.
#pragma once

#include <cstdlib>

#include "platform/frame/testing/TableHarness.h"

namespace tctest {

// The one table of type Harness, made on first use from `options` (what the
// harness is made from, with screenWidth and screenHeight) on a `width` x
// `height` screen. `beforeExit`, when given, runs at exit before the
// libraries' own objects go (a music stream closes there).
template <class Harness, class Options = TableOptions>
Harness& FuzzTable(int width, int height, void (*beforeExit)(Harness&) = nullptr, Options options = {}) {
  static void (*const closing)(Harness&) = beforeExit;
  static Harness* const table = [&options, width, height] {
    options.screenWidth = width;
    options.screenHeight = height;
    auto* t = new Harness(options);
    t->app->m_pMainWnd = nullptr;
    if (closing) std::atexit([] { closing(*table); });
    return t;
  }();
  return *table;
}

}  // namespace tctest
