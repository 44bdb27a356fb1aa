// The engine canvases of the control tests: the plain one, and one with
// Tessik's pack attached and its script "script1.res" parsed.
#pragma once

#include "hge/testing/HgeCanvas.h"

#ifndef TESSIK_PACK
#error "TESSIK_PACK names the built resource pack"
#endif

namespace tessik::test {

using hgetest::HgeCanvas;

class PackCanvas : public hgetest::PackCanvas {
 protected:
  PackCanvas() : hgetest::PackCanvas(TESSIK_PACK, "script1.res") {}
};

}  // namespace tessik::test
