// The board window's drawing, probed on the device's back buffer: the
// countdown bar, tile faces and bases, codes no sheet holds, ranks, the
// grey board after the game, link animations fading on the virtual clock,
// other display formats, the device prompts and a lost device rebuilt.
#include <gtest/gtest.h>

#include <cstdlib>

#include "lindrel/tests/BoardFixture.h"
#include "win/surface.h"

namespace {

using lindrel::CellPoint;
using lindreltest::BoardFixture;

gdi::Surface Picture(int id) {
  gdi::Surface s;
  gdi::LoadPng((std::string(LINDREL_ART_DIR) + "/bitmap/" + std::to_string(id) + ".png").c_str(), &s);
  return s;
}

int Diff(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int sh = 0; sh < 24; sh += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> sh) & 0xFF) - static_cast<int>((b >> sh) & 0xFF)));
  return most;
}

bool IsGrey(std::uint32_t p) { return ((p >> 16) & 0xFF) == ((p >> 8) & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF); }

class BoardDrawing : public BoardFixture {
 protected:
  // A new board window on a display of `format`.
  void Remake(D3DFORMAT format) {
    board->DestroyWindow();
    d3d9test::SetDisplayFormat(format);
    board = std::make_unique<lindrel::CD3DWnd>();
    ASSERT_TRUE(board->Create(&main, 100));
  }
  // One frame of the boards, above the remaining-tile text.
  std::vector<std::uint32_t> Boards() {
    auto px = Frame();
    px.resize(static_cast<std::size_t>(675) * lindrel::CD3DWnd::kWidth);
    return px;
  }
};

TEST_F(BoardDrawing, TheBarFillIs410PixelsAtStep0And55AtStep30) {
  const gdi::Surface fill = Picture(lindrel::board_art::kBarFill);
  for (auto [step, width] : {std::pair{0, 410}, std::pair{30, 55}, std::pair{15, 232}}) {
    board->SetStep(step);
    EXPECT_EQ(board->GetBarFillWidth(), width);
    const auto px = Frame();
    EXPECT_EQ(Px(px, 14 + width - 2, 690), fill.At(width - 2, 10) & 0xFFFFFF) << step;
    EXPECT_NE(Px(px, 14 + width + 1, 690), fill.At(width + 1, 10) & 0xFFFFFF) << step;
  }
  // Steps the racing scene brings past the end are held at 30.
  board->SetStep(45);
  EXPECT_EQ(board->GetStep(), 30);
  EXPECT_EQ(board->GetBarFillWidth(), 55);
}

TEST_F(BoardDrawing, TilesTakeTheirSheetsFaceAndBase) {
  const gdi::Surface sheet1 = Picture(lindrel::board_art::kFaces1), sheet2 = Picture(lindrel::board_art::kFaces2);
  const gdi::Surface bases = Picture(lindrel::board_art::kBases);
  // Code, cell, sheet, face, raised.
  struct Case {
    int code, column, row;
    const gdi::Surface* sheet;
    int face;
    bool raised;
  };
  const Case cases[] = {{12, 2, 2, &sheet1, 12, true},
                        {50, 6, 2, &sheet2, 0, false},
                        {52, 10, 2, &sheet2, 2, true},
                        {3, 14, 2, &sheet1, 3, false}};
  Local({{2, 2, 12}, {6, 2, 50}, {10, 2, 52}, {14, 2, 3}});
  const auto px = Frame();
  for (const Case& k : cases) {
    const int x = 42 * k.column, y = 190 + 47 * k.row;
    int wrong = 0;
    for (int dy = 0; dy < 47; ++dy)
      for (int dx = 0; dx < 42; ++dx) wrong += Px(px, x + dx, y + dy) != (k.sheet->At(42 * k.face + dx, dy) & 0xFFFFFF);
    EXPECT_EQ(wrong, 0) << "code " << k.code;
    // The shadow left of the cell shows which base.
    EXPECT_EQ(Px(px, x - 3, y + 30), bases.At((k.raised ? 50 : 0) + 4, 30) & 0xFFFFFF) << "code " << k.code;
  }
}

TEST_F(BoardDrawing, CodesNoSheetHoldsDrawNothing) {
  Local({});
  const auto empty = Boards();
  for (int code : {28, 49, 78, 200}) {
    Local({{5, 5, code}});
    EXPECT_EQ(Boards(), empty) << code;
  }
  // Small boards: codes above 24 draw no face.
  lindreltest::Cells small = lindreltest::EmptyBoard();
  small[20] = 25;
  small[21] = 77;
  board->SetBoard(0, small.data());
  board->ComposeScene();
  EXPECT_EQ(Boards(), empty);
  small[22] = 3;
  board->SetBoard(0, small.data());
  board->ComposeScene();
  EXPECT_NE(Boards(), empty);
}

TEST_F(BoardDrawing, RanksOutsideOneToFourDrawNoRankPicture) {
  lindrel::CD3DWnd::SeatUser user{true, "player", 0};
  board->SetUser(0, user);
  board->SetGameOver(true);
  board->SetRank(0, 0);
  const auto none = Frame();
  for (int rank : {5, 255}) {
    board->SetRank(0, static_cast<std::uint8_t>(rank));
    EXPECT_EQ(Frame(), none) << rank;
  }
  board->SetRank(0, 2);
  const auto second = Frame();
  EXPECT_NE(Px(second, 216 + 28, 50 + 30), Px(none, 216 + 28, 50 + 30));
}

TEST_F(BoardDrawing, AfterTheGameTheBoardGreysAndLinkAnimationsVanish) {
  Local({{3, 3, 5}, {3, 4, 5}, {8, 8, 7}});
  board->UseBomb();
  EXPECT_EQ(board->GetLinkAnimationCount(), 1u);
  const auto colour = Frame();
  EXPECT_FALSE(IsGrey(Px(colour, 42 * 8 + 20, 190 + 47 * 8 + 20)));
  board->SetGameOver(true);
  const auto grey = Frame();
  EXPECT_EQ(board->GetLinkAnimationCount(), 0u);
  int notGrey = 0;
  for (int y = 200; y < 675; y += 3)  // above the remaining-tile text
    for (int x = 5; x < 782; x += 3) notGrey += !IsGrey(Px(grey, x, y));
  EXPECT_EQ(notGrey, 0);
  // Later frames copy the cached grey back.
  EXPECT_EQ(Frame(), grey);
  // Reset gives colour back.
  board->Reset();
  Local({{8, 8, 7}});
  EXPECT_FALSE(IsGrey(Px(Frame(), 42 * 8 + 20, 190 + 47 * 8 + 20)));
}

TEST_F(BoardDrawing, ALinkAcrossATurnShowsHalfBoltsAndStarsThatFadeOnTheClock) {
  // (3, 3) and (6, 5) link through (6, 3) or (3, 5): one turn.
  Local({{3, 3, 9}, {6, 5, 9}, {4, 4, 1}, {5, 4, 2}});
  const auto before = Frame();
  ClickCell(3, 3);
  ClickCell(6, 5);
  ASSERT_EQ(board->GetLinkAnimationCount(), 1u);
  const auto lit = Frame();
  auto boltPixels = [&](const std::vector<std::uint32_t>& px, CellPoint c, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const std::uint32_t p = Px(px, 42 * c.x + x, 190 + 47 * c.y + y);
        n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 200;
      }
    return n;
  };
  // The turning cell: one of the two corners holds the bolts.
  const CellPoint a{6, 3}, b{3, 5};
  const bool atA = boltPixels(lit, a, 0, 0, 42, 47) > 0;
  const CellPoint turn = atA ? a : b;
  EXPECT_GT(boltPixels(lit, turn, 0, 0, 42, 47), 0);
  // Half bolts: the quarter away from both neighbours stays dark.
  const int awayX = turn.x == 6 ? 0 : 26, awayY = turn.y == 3 ? 0 : 26;
  (void)awayY;
  EXPECT_EQ(boltPixels(lit, turn, turn.x == 6 ? 26 : 0, turn.y == 3 ? 0 : 31, 16, 16), 0) << awayX;
  // Stars at both tiles.
  EXPECT_NE(Px(lit, 42 * 3 + 18, 190 + 47 * 3 + 24), Px(before, 42 * 3 + 18, 190 + 47 * 3 + 24));
  // Bolts fade within 300 ms; stars run 46 steps of 30 ms.
  host->RunFor(310);
  EXPECT_EQ(boltPixels(BackBuffer(), turn, 0, 0, 42, 47), 0);
  EXPECT_EQ(board->GetLinkAnimationCount(), 1u);
  host->RunFor(46 * 30);
  EXPECT_EQ(board->GetLinkAnimationCount(), 0u);
}

TEST_F(BoardDrawing, SixteenAndTwentyFourBitDisplaysDrawTheSamePictureWithinTheirPrecision) {
  auto scene = [&] {
    Local({{2, 2, 12}, {6, 2, 50}, {10, 2, 52}, {14, 6, 3}});
    lindreltest::Cells small = lindreltest::EmptyBoard();
    small[40] = 4;
    board->SetBoard(0, small.data());
    board->ComposeScene();
    const auto colour = Frame();
    board->SetGameOver(true);
    const auto grey = Frame();
    return std::pair{colour, grey};
  };
  const auto [colour32, grey32] = scene();
  for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_R8G8B8}) {
    Remake(format);
    const auto [colour, grey] = scene();
    const int slack = format == D3DFMT_R8G8B8 ? 0 : 8;
    int worstColour = 0, worstGrey = 0;
    for (std::size_t i = 0; i < colour.size(); ++i) {
      worstColour = std::max(worstColour, Diff(colour[i], colour32[i]));
      worstGrey = std::max(worstGrey, Diff(grey[i], grey32[i]));
    }
    EXPECT_LE(worstColour, slack) << format;
    // 24-bit pictures stay in colour after the game.
    if (format == D3DFMT_R8G8B8)
      EXPECT_LE(Diff(grey[static_cast<std::size_t>(190 + 47 * 2 + 20) * 788 + 42 * 2 + 20],
                     colour32[static_cast<std::size_t>(190 + 47 * 2 + 20) * 788 + 42 * 2 + 20]),
                0);
    else
      EXPECT_LE(worstGrey, slack + 2) << format;
  }
}

TEST_F(BoardDrawing, AnUnsupportedFormatShowsItsNumberAndCopiesNothing) {
  Remake(D3DFMT_L8);
  Local({});
  const auto empty = Boards();
  const std::size_t before = host->MessageBoxes().size();
  Local({{2, 2, 12}, {6, 2, 50}});
  bool shown = false;
  for (std::size_t i = before; i < host->MessageBoxes().size(); ++i)
    shown = shown || host->MessageBoxes()[i].text == "50";
  EXPECT_TRUE(shown);
  // The faces are plain copies; the black-keyed bases, whose shadows lie
  // left of and under the faces, reached nothing.
  const auto tiles = Boards();
  int changed = 0;
  for (int column : {2, 6})
    for (int y = 190 + 47 * 2; y < 190 + 47 * 2 + 53; ++y)
      for (int x = 42 * column - 7; x < 42 * column + 42; ++x) {
        const bool face = x >= 42 * column && y < 190 + 47 * 3;
        if (!face) changed += Px(tiles, x, y) != Px(empty, x, y);
      }
  EXPECT_EQ(changed, 0);
  EXPECT_NE(tiles, empty);
}

TEST_F(BoardDrawing, WithoutADeviceTheBoxOffersTheDownloadPage) {
  board->DestroyWindow();
  d3d9test::FailDevice(D3DDEVTYPE_HAL, true);
  d3d9test::FailDevice(D3DDEVTYPE_REF, true);
  for (int answer : {IDCANCEL, IDOK}) {
    host->AnswerNextMessageBox(answer);
    board = std::make_unique<lindrel::CD3DWnd>();
    board->SetDownloadAddresses("https://example.org/directx", "https://example.org/again");
    ASSERT_TRUE(board->Create(&main, 100));
    EXPECT_FALSE(board->HasDevice());
    EXPECT_NE(host->MessageBoxes().back().text.find("创建DirectX9驱动失败"), std::string::npos);
    board->DestroyWindow();
  }
  ASSERT_EQ(host->OpenedUrls().size(), 1u);
  EXPECT_EQ(host->OpenedUrls()[0], "https://example.org/directx");
}

TEST_F(BoardDrawing, ALostDeviceIsRebuiltWithEverythingInIt) {
  Local({{2, 2, 12}, {6, 2, 50}});
  const auto before = Frame();
  const int made = d3d9test::DevicesCreated();
  d3d9test::LoseDevice(board->GetDevice(), 1);
  board->RunFrame();  // lost: tried again after 100 ms
  host->RunFor(150);
  EXPECT_EQ(d3d9test::DevicesCreated(), made + 1);
  EXPECT_EQ(Frame(), before);
}

}  // namespace
