// The handle types of sound objects, shared by the sound library (bass.h)
// and the engine core (platform/hgecore/hge.h), so that one file can include
// both. Leaves out the engine's picture handles.
#pragma once

#include "win/windef.h"

using HSAMPLE = DWORD;
using HCHANNEL = DWORD;
using HSTREAM = DWORD;
using HMUSIC = DWORD;
using HSYNC = DWORD;
