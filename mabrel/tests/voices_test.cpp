/*
 * Pins down the exact sound paths for tiles, for actions and for the sign of the end value, with
 * an empty path where there is no sound.
 */
#include "mabrel/controls/Voices.h"

#include <gtest/gtest.h>

namespace mabrel::test {
namespace {

TEST(MabrelVoices, TilePathsByGenderColourAndVariant) {
  // The high four bits choose the letter W, S, T or F and the low four give the number, so 0x19
  // becomes S_9. Gender 1 adds the B_ prefix. The rows with an empty path step just past the
  // limits: value 0 or 10, an eighth F tile, a fifth colour, a third variant.
  const struct {
    BYTE gender, tile;
    int variant;
    const char* path;
  } cases[] = {
      {1, 0x05, 1, "MJSOUND\\B_W_5_1.mp3"}, {2, 0x05, 2, "MJSOUND\\W_5_2.mp3"},  {0, 0x19, 1, "MJSOUND\\S_9_1.mp3"},
      {1, 0x21, 2, "MJSOUND\\B_T_1_2.mp3"}, {1, 0x37, 1, "MJSOUND\\B_F_7_1.mp3"}, {2, 0x35, 1, "MJSOUND\\F_5_1.mp3"},
      {1, 0x00, 1, ""},                     {1, 0x38, 1, ""},                      {1, 0x0A, 1, ""},
      {1, 0x41, 1, ""},                     {1, 0x05, 3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TileVoicePath(c.gender, c.tile, c.variant), c.path) << int(c.tile);
}

TEST(MabrelVoices, ActionPathsByGender) {
  // Actions match as whole values, not bit by bit: 0x28 combines 0x20 and 0x08, which both have
  // sounds, and still gives none.
  const struct {
    BYTE action;
    const char *a, *b;  // gender 0 or 2, any other
  } cases[] = {
      {0x00, "MJSOUND\\OUT_CARD.mp3", "MJSOUND\\OUT_CARD.mp3"}, {0x01, "MJSOUND\\A_SHANG.mp3", "MJSOUND\\B_CHI.mp3"},
      {0x04, "MJSOUND\\A_SHANG.mp3", "MJSOUND\\B_CHI.mp3"},     {0x08, "MJSOUND\\A_PENG.mp3", "MJSOUND\\B_PENG.mp3"},
      {0x20, "MJSOUND\\A_GANG.mp3", "MJSOUND\\B_GANG.mp3"},     {0x40, "MJSOUND\\A_CHI_HU.mp3", "MJSOUND\\B_CHI_HU.mp3"},
      {0x10, "", ""},                                           {0x28, "", ""},
  };
  for (const auto& c : cases) {
    for (BYTE g : {0, 2}) EXPECT_EQ(ActionVoicePath(g, c.action), c.a) << int(c.action);
    for (BYTE g : {1, 3}) EXPECT_EQ(ActionVoicePath(g, c.action), c.b) << int(c.action);
  }
}

TEST(MabrelVoices, EndSoundBySign) {
  EXPECT_STREQ(EndSoundPath(5), "MJSOUND\\GAME_WIN.mp3");
  EXPECT_STREQ(EndSoundPath(-1), "MJSOUND\\GAME_LOST.mp3");
  EXPECT_STREQ(EndSoundPath(0), "MJSOUND\\GAME_END.mp3");
}

}  // namespace
}  // namespace mabrel::test
