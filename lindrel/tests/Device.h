// A headless 3D device on a window of the board's size, with a picture
// folder of the test's own, for the board window's drawing classes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/d3d9/d3dx9.h"
#include "platform/d3d9/testing.h"
#include "platform/host/HeadlessHost.h"
#include "win/surface.h"
#include "win/winbase.h"
#include "win/winuser.h"

namespace lindreltest {

// Each test gets its own window, device and picture folder. A test writes pictures first, then
// loads them as textures by the same id, draws, and reads the result back through Pixel or Lit.
class DeviceFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 788, kHeight = 768;

  void SetUp() override {
    wnd::SetHost(&host_);
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() / ("lindrel_controls_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "res" / "bitmap");
    std::filesystem::create_directories(dir_ / "res" / "wave");
    SetResourceRoot((dir_ / "res").string());
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "LindrelBoardTest";
    RegisterClass(&wc);
    window_ = CreateWindowEx(0, "LindrelBoardTest", "board", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                             nullptr, nullptr, nullptr);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS params{};
    params.Windowed = TRUE;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    // Pixel and Lit lock the back buffer directly, which Direct3D 9 allows only when this flag is
    // set at creation.
    params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &params, &device_),
              D3D_OK);
    // This reference is held for the whole test and released in TearDown.
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the surface before its device, the device before the window it
    // presents to, and the host last, since destroying the window still needs it.
    back_->Release();
    device_->Release();
    d3d_->Release();
    DestroyWindow(window_);
    d3d9test::Reset();
    std::filesystem::remove_all(dir_);
    wnd::SetHost(nullptr);
  }
  // The id becomes the file name under the resource root, so id 7 is written to res/bitmap/7.png.
  void WritePicture(int id, const gdi::Surface& s) {
    gdi::SavePng(s, (dir_ / "res" / "bitmap" / (std::to_string(id) + ".png")).c_str());
  }
  // The caller owns the returned texture and must release it; it stays null when loading fails.
  // The colour key turns opaque black pixels transparent, and only one mip level is made.
  IDirect3DTexture9* LoadTexture(int id) {
    IDirect3DTexture9* t = nullptr;
    D3DXCreateTextureFromResourceEx(device_, nullptr, MAKEINTRESOURCE(id), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                    D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0xFF000000u, nullptr,
                                    nullptr, &t);
    return t;
  }
  void ClearBlack() { device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0); }
  // Locks a rectangle of one pixel, so pBits points straight at it. The top byte is returned as
  // stored, and a failed lock gives 0.
  std::uint32_t Pixel(int x, int y) {
    D3DLOCKED_RECT lr{};
    const RECT one{x, y, x + 1, y + 1};
    if (back_->LockRect(&lr, &one, 0) != D3D_OK) return 0;
    const std::uint32_t p = *static_cast<std::uint32_t*>(lr.pBits);
    back_->UnlockRect();
    return p;
  }
  // Pixels that are not black.
  int Lit() {
    D3DLOCKED_RECT lr{};
    back_->LockRect(&lr, nullptr, 0);
    int n = 0;
    // Pitch counts bytes, so the row offset is added before the cast to 32-bit pixels. The mask
    // ignores the top byte, so 0xFF000000 counts as black.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        n += (reinterpret_cast<std::uint32_t*>(static_cast<char*>(lr.pBits) + y * lr.Pitch)[x] & 0xFFFFFF) != 0;
    back_->UnlockRect();
    return n;
  }

  host::HeadlessHost host_;
  std::filesystem::path dir_;
  HWND window_ = nullptr;
  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  IDirect3DSurface9* back_ = nullptr;
};

}  // namespace lindreltest
