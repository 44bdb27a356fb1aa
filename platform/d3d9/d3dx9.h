// The D3DX helpers the tile-race client calls, over the 3D device stand-in:
// pictures of the program's resources loaded into surfaces and textures
// (PNG, see the toolkit's res/ folder; bitmaps first, then raw data), sprites
// of a texture's rectangle tinted by a colour, text through the toolkit's
// fonts, and the look-at, perspective and translation matrices. Left out:
// sprite transforms, mip chains, fonts drawing into a sprite's batch (text
// is drawn at once), and every helper not listed here.
#pragma once

#include "platform/d3d9/d3d9.h"

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DXSPRITE_ALPHABLEND = 16;

struct D3DXVECTOR3 {
  float x = 0, y = 0, z = 0;
  D3DXVECTOR3() = default;
  D3DXVECTOR3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
};

struct D3DXMATRIX : D3DMATRIX {};

struct D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
};

struct PALETTEENTRY;

class ID3DXSprite : public IUnknownLike {
 public:
  HRESULT Begin(DWORD flags);
  // Draws the texture's `source` rectangle (null: all of it) with its corner
  // `center` at `position`, each channel multiplied by `colour`.
  HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center, const D3DXVECTOR3* position,
               D3DCOLOR colour);
  HRESULT End();

  explicit ID3DXSprite(IDirect3DDevice9* device);
  ~ID3DXSprite() override;

 private:
  IDirect3DDevice9* device_;
  bool begun_ = false;
  DWORD flags_ = 0;
};

class ID3DXFont : public IUnknownLike {
 public:
  // With DT_CALCRECT the rectangle is measured, nothing drawn. The colour's
  // alpha is ignored. Returns the text's height, 0 on failure.
  INT DrawText(ID3DXSprite* sprite, LPCSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR colour);

  ID3DXFont(IDirect3DDevice9* device, HFONT font);
  ~ID3DXFont() override;

 private:
  IDirect3DDevice9* device_;
  HFONT font_;
};

using LPD3DXSPRITE = ID3DXSprite*;
using LPD3DXFONT = ID3DXFont*;

HRESULT D3DXLoadSurfaceFromResource(IDirect3DSurface9* dest, const PALETTEENTRY* palette, const RECT* destRect,
                                    HMODULE module, LPCSTR resource, const RECT* sourceRect, DWORD filter,
                                    D3DCOLOR colourKey, D3DXIMAGE_INFO* info);
// Pixels of `colourKey` (compared with alpha, as 0xAARRGGBB) become
// transparent black. D3DX_DEFAULT sizes take the picture's.
HRESULT D3DXCreateTextureFromResourceEx(IDirect3DDevice9* device, HMODULE module, LPCSTR resource, UINT width,
                                        UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                        DWORD filter, DWORD mipFilter, D3DCOLOR colourKey, D3DXIMAGE_INFO* info,
                                        PALETTEENTRY* palette, IDirect3DTexture9** out);
HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** out);
HRESULT D3DXCreateFont(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                       DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face,
                       ID3DXFont** out);

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up);
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
