// Inside the 3D device stand-in: pixel formats, the device's drawing state
// and its one way of drawing a textured quad (the span rasteriser, SDL2's
// software renderer for what it leaves).
#pragma once

#include <cstdint>

#include "platform/d3d9/d3d9.h"
#include "platform/raster/raster.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace d3d9 {

// Bytes a pixel takes in `format`; 0 for a format the stand-in does not keep.
int BytesPerPixel(D3DFORMAT format);
std::uint32_t ToArgb(D3DFORMAT format, const std::uint8_t* pixel);
void FromArgb(D3DFORMAT format, std::uint32_t argb, std::uint8_t* pixel);

// A rectangle (null: the whole w x h) that lies inside w x h and is not empty.
bool RectInside(const RECT* rect, int w, int h, RECT* out);

// A picture resource of the program (bitmaps, then "PNG", then raw data),
// decoded once and kept for the process; null when there is none or it is
// no picture.
const gdi::Surface* LoadPictureResource(HMODULE module, LPCSTR name);

enum class Blend { Replace, Alpha, Add };

struct Faults {
  D3DFORMAT displayFormat = D3DFMT_X8R8G8B8;
  bool failDisplayMode = false;
  bool failHal = false;
  bool failRef = false;
  int devicesCreated = 0;
};
Faults& TheFaults();

class Device {
 public:
  Device(HWND window, const D3DPRESENT_PARAMETERS& params);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Back buffer at the size the parameters ask for (0: the window's).
  void Configure(const D3DPRESENT_PARAMETERS& params);
  gdi::Surface& Back() { return back_; }
  IDirect3DSurface9* BackSurface() { return backSurface_; }
  HWND Window() const { return window_; }

  // Quads drawn into the back buffer; nothing while the device is lost.
  void DrawQuad(const raster::Corner* corners, const gdi::Surface* texture, Blend blend, raster::Filter filter);
  bool IsLost() const { return lost_; }

  // State.
  D3DMATRIX world{}, view{}, projection{};
  DWORD renderStates[256] = {};
  DWORD magFilter = D3DTEXF_POINT, minFilter = D3DTEXF_POINT;
  IDirect3DTexture9* texture = nullptr;
  DWORD fvf = 0;
  IDirect3DVertexBuffer9* stream = nullptr;
  UINT streamOffset = 0, streamStride = 0;
  bool inScene = false;
  bool lost_ = false;
  int lostChecks = 0;

 private:
  void DropRenderer();
  HWND window_;
  gdi::Surface back_;
  IDirect3DSurface9* backSurface_ = nullptr;
  SDL_Surface* sdlSurface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace d3d9
