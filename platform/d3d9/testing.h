// What tests set on the 3D device stand-in: the display format the adapter
// reports, devices that fail to be made or to read the display mode, and a
// device lost until it is reset. Every setting holds for the whole process
// until changed; Reset() puts all back.
#pragma once

#include "platform/d3d9/d3d9.h"

namespace d3d9test {

void SetDisplayFormat(D3DFORMAT format);
void FailDisplayMode(bool fail);
// CreateDevice of that type answers D3DERR_NOTAVAILABLE.
void FailDevice(D3DDEVTYPE type, bool fail);
// From now on the device presents nothing and answers D3DERR_DEVICELOST
// for `lostChecks` calls of TestCooperativeLevel, then
// D3DERR_DEVICENOTRESET until Reset.
void LoseDevice(IDirect3DDevice9* device, int lostChecks = 1);
// Devices made so far (for a test to reach the one a client made).
int DevicesCreated();
void Reset();

}  // namespace d3d9test
