// Tessik's resource pack: it opens with the build's password and every name
// the table, its panels and the score view fetch resolves, buttons with
// their control ids, without a line in the engine log.

#include <gtest/gtest.h>

#include <string>

#include "hge/layer/HgeEngine.h"
#include "hge/layer/HgeGlyphFont.h"
#include "hge/layer/HgeGui.h"
#include "hge/layer/HgeResourceManager.h"
#include "hge/layer/HgeSprite.h"
#include "hge/layer/HgeText.h"
#include "hge/testing/LayerFixture.h"

namespace tessik {
namespace {

// Adds nothing to the layer fixture; it only gives these tests their name, with the engine in hge_
// and the log text through Log().
class Pack : public hgetest::LayerTest {};

TEST_F(Pack, OnlyTheBuildPasswordOpensIt) {
  // Attaching succeeds even with a wrong password. The mismatch shows only when a file is loaded,
  // so a successful attach proves nothing about the password.
  ASSERT_TRUE(hge_->Resource_AttachPack(TESSIK_PACK, "WrongPw1"));
  EXPECT_EQ(hge_->Resource_Load("script1.res"), nullptr);
  // The first attachment has to go before the second, so that the load below is answered by the
  // pack opened with the right password.
  hge_->Resource_RemoveAllPacks();
  ASSERT_TRUE(hge_->Resource_AttachPack(TESSIK_PACK, hge::PackPassword()));
  void* script = hge_->Resource_Load("script1.res");
  EXPECT_NE(script, nullptr);
  hge_->Resource_Free(script);
}

TEST_F(Pack, EveryNameResolves) {
  ASSERT_TRUE(hge_->Resource_AttachPack(TESSIK_PACK, hge::PackPassword()));
  // The log may already hold text from the engine's start, so the test compares it with this copy
  // at the end instead of expecting it to be empty.
  const std::string logBefore = Log();
  // The manager takes its script from the attached pack, so it has to be built after the attach.
  hge::CHgeResourceManager manager("script1.res");
  const char* sprites[] = {
      "sprbackground1", "sprbackground2", "sprbackground3", "sprbackground4", "sprbgfill", "sprReady",
      "sprEOutBG", "sprSOutBG", "sproutcardtip", "sprwaittip", "sprcardbottom", "sprcardleft", "spruserface",
      "sprUserInfoBox", "sprhuangzhuang", "sprcontrolbg", "sprbankerflag", "sprLeftCount", "sprLeftCardShu",
      "sprclockbg", "sprclockshu", "sprHuShu", "sprBaseFenBG", "sprBaseFen", "sprQuanBG", "sprQuanShu",
      "sprJiabaKuai", "sprUpDownTip", "sprDownUpTip",
      // choice panel
      "sprControlBgLeft", "sprControlBgMid", "sprControlBgRight", "sprControlBgBai", "sprControlBgChoosed",
      "sprControlCard", "sprControlCardSd",
      // score view
      "sprscoreview", "sprhupai", "sprfangpao", "sprHuKind", "sprZJHuShu", "sprWeaveHuShu", "sprScoreCard"};
  for (const char* name : sprites) {
    // A missing sprite ends the test here, before GetTexture would be called on a null pointer. A
    // sprite that exists may still lack its picture, hence the second check.
    hge::CHgeSprite* s = manager.GetSprite(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_NE(s->GetTexture(), 0u) << name << ": its picture is in the pack";
  }
  // The card strips hold the cells the controls cut.
  hge::CHgeSprite* bottom = manager.GetSprite("sprcardbottom");
  // With true, HGE reports the size of the picture itself and not that of the texture, which may
  // be rounded up. The bottom strip must be 770 by 127 and the left one 127 by 735.
  EXPECT_EQ(hge_->Texture_GetWidth(bottom->GetTexture(), true), 35 * 22);
  EXPECT_EQ(hge_->Texture_GetHeight(bottom->GetTexture(), true), 127);
  hge::CHgeSprite* left = manager.GetSprite("sprcardleft");
  EXPECT_EQ(hge_->Texture_GetWidth(left->GetTexture(), true), 127);
  EXPECT_EQ(hge_->Texture_GetHeight(left->GetTexture(), true), 35 * 21);
  EXPECT_EQ(hge_->Texture_GetWidth(manager.GetSprite("spruserface")->GetTexture(), true), 48 * 12);

  // The ids come from the script, while code that handles the buttons compares numbers, so a
  // changed id would break a button whose name still resolves.
  const std::pair<const char*, int> buttons[] = {
      {"btnstart", 1001}, {"btnhu", 1002}, {"btnpeng", 1003}, {"btnchi", 1004}, {"btngiveup", 1005},
      {"btnstarttrustee", 1006}, {"btnstoptrustee", 1007}, {"btnjiabakuai", 1008}, {"btnquit", 1009}};
  for (const auto& [name, id] : buttons) {
    hge::tagHgeButtonDesc* b = manager.GetButton(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->id, id) << name;
    EXPECT_NE(b->texture, 0u) << name;
  }
  const char* animations[] = {"anikai", "anichi", "anipeng", "anibai", "anihu",
                              "anieight", "anitwelve", "anisixteen", "anitwenty", "ani24kuai"};
  for (const char* name : animations) {
    hge::CHgeAnimation* a = manager.GetAnimation(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_NE(a->GetTexture(), 0u) << name;
  }
  for (const char* name : {"fnt8", "fnt20"}) {
    hge::CHgeBitmapFont* f = manager.GetFont(name);
    ASSERT_NE(f, nullptr) << name;
    // A font can be found and still lack glyphs, so the digit 0 is looked up as a sample.
    EXPECT_NE(f->GetSprite('0'), nullptr) << name;
  }
  for (const char* name : {"cnfnt_songti_12", "cnfnt_songti_14"}) EXPECT_NE(manager.GetCnfont(name), nullptr) << name;

  std::vector<std::string> sounds;
  for (const char* g : {"B", "G"})
    for (const char* c : {"X", "D"})
      for (int v = 1; v <= 10; ++v) sounds.push_back(std::string("snd_") + g + "_" + c + "_" + std::to_string(v));
  for (const char* g : {"G", "B"})
    for (const char* a : {"chi", "bai", "dui", "hu", "kai", "8kuai", "12kuai", "16kuai", "20kuai", "24kuai"})
      sounds.push_back(std::string("snd_") + g + "_" + a);
  for (const char* e : {"Start", "End", "Win", "Lost", "Sendcard", "Warn", "BG"}) sounds.push_back(std::string("snd_") + e);
  // The loops give 2 * 2 * 10 = 40 card names, 2 * 10 = 20 action names and 7 single ones. The
  // count guards against a loop that silently builds too few.
  ASSERT_EQ(sounds.size(), 67u);
  for (const std::string& name : sounds) {
    // This looks only for the script entry; GetEffect below also needs the sound itself. Without
    // voices in the pack, names beginning with snd_B_ or snd_G_ stop at this check, while snd_BG
    // has no second underscore and is still loaded.
    ASSERT_NE(manager.FindResource(hge::RES_SOUND, name.c_str()), nullptr) << name;
#ifndef TESSIK_PACK_WITHOUT_VOICES
    EXPECT_NE(manager.GetEffect(name.c_str()), 0u) << name;
#else
    if (name.find("snd_B_") != 0 && name.find("snd_G_") != 0) EXPECT_NE(manager.GetEffect(name.c_str()), 0u) << name;
#endif
  }
  EXPECT_EQ(Log(), logBefore) << "no script error and no file that failed to load";
}

}  // namespace
}  // namespace tessik
