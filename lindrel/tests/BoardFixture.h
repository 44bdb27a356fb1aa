// The board window on the controls fixture: Lindrel's built pictures, a
// recording main window as the board's parent, boards written cell by cell,
// and probes of what the device drew.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/ControlsFixture.h"
#include "lindrel/controls/ControlMessages.h"
#include "lindrel/controls/D3DWnd.h"
#include "platform/d3d9/testing.h"

namespace lindreltest {

using Cells = std::array<std::uint8_t, lindrel::kBoardCells>;

inline Cells EmptyBoard() {
  Cells b;
  b.fill(lindrel::kEmptyCell);
  return b;
}

class BoardFixture : public tctest::ControlsFixture {
 protected:
  // The art is opened before the board window is created under the main window. The fixed seed
  // makes the board's random choices repeat from run to run.
  void SetUp() override {
    Open(LINDREL_ART_DIR, "lindrel");
    board = std::make_unique<lindrel::CD3DWnd>();
    ASSERT_TRUE(board->Create(&main, 100));
    ASSERT_TRUE(board->HasDevice());
    board->Random().seed(7);
  }
  void TearDown() override {
    // A test may have destroyed the window itself, hence the handle check. The board goes before
    // the device state is reset and before the base fixture takes down the parent window.
    if (board && board->GetSafeHwnd()) board->DestroyWindow();
    board.reset();
    d3d9test::Reset();
    ControlsFixture::TearDown();
  }
  // A running local board with the tiles given as {column, row, code}.
  void Local(std::initializer_list<std::array<int, 3>> tiles) {
    Cells b = EmptyBoard();
    // Cells are stored row by row, so {2, 2, 12} puts code 12 at index 2 * 19 + 2 = 40.
    for (const auto& t : tiles)
      b[static_cast<std::size_t>(t[1] * lindrel::kBoardColumns + t[0])] = static_cast<std::uint8_t>(t[2]);
    board->SetBoard(lindrel::kLocalSeat, b.data());
    board->SetRunning(true);
    board->ComposeScene();
  }
  std::uint8_t At(int column, int row) const {
    return board->GetBoard(lindrel::kLocalSeat)[row * lindrel::kBoardColumns + column];
  }
  // Cells are 42 by 47 pixels and the grid starts at y = 190; the extra 20 lands inside the cell,
  // so (3, 3) is clicked at (146, 351).
  void ClickCell(int column, int row) { host->Click(board->GetSafeHwnd(), 42 * column + 20, 190 + 47 * row + 20); }
  // Collects the wParam of the posted link messages, in the order Posted lists them.
  std::vector<WPARAM> Linked() const {
    std::vector<WPARAM> kinds;
    for (const auto& p : Posted(lindrel::IDM_LINKED)) kinds.push_back(p.wp);
    return kinds;
  }
  // The back buffer after one frame, as 0xAARRGGBB.
  std::vector<std::uint32_t> Frame() {
    board->RunFrame();
    return BackBuffer();
  }
  std::vector<std::uint32_t> BackBuffer() {
    // Starts zero-filled, so a back buffer that can't be fetched or locked reads as black instead
    // of failing the test here.
    std::vector<std::uint32_t> px(static_cast<std::size_t>(lindrel::CD3DWnd::kWidth) * lindrel::CD3DWnd::kHeight);
    IDirect3DSurface9* back = nullptr;
    if (board->GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return px;
    D3DLOCKED_RECT lr{};
    if (back->LockRect(&lr, nullptr, 0) == D3D_OK) {
      // Copies row by row because the surface's pitch may be larger than the 4 * kWidth bytes of a
      // packed row.
      for (int y = 0; y < lindrel::CD3DWnd::kHeight; ++y)
        std::memcpy(&px[static_cast<std::size_t>(y) * lindrel::CD3DWnd::kWidth],
                    static_cast<char*>(lr.pBits) + static_cast<std::ptrdiff_t>(y) * lr.Pitch,
                    lindrel::CD3DWnd::kWidth * 4);
      back->UnlockRect();
    }
    // GetBackBuffer added a reference, which has to be given back on each call.
    back->Release();
    return px;
  }
  // Drops the top byte, so comparisons see only red, green and blue.
  static std::uint32_t Px(const std::vector<std::uint32_t>& px, int x, int y) {
    return px[static_cast<std::size_t>(y) * lindrel::CD3DWnd::kWidth + x] & 0xFFFFFFu;
  }

  std::unique_ptr<lindrel::CD3DWnd> board;
};

}  // namespace lindreltest
