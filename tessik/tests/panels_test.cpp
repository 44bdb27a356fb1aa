// The chi choice panel and the operation panel, with the pack's sprites and
// buttons.

#include <gtest/gtest.h>

#include "tessik/controls/ChoicePanel.h"
#include "tessik/controls/OperatePanel.h"
#include "tessik/tests/Fixture.h"

namespace tessik {
namespace {

using Panels = test::PackCanvas;

// Builds an option with a single combination whose first card is the centre card; the remaining
// combinations stay zero.
tagChiOption Option(std::uint8_t code, std::uint8_t card, std::uint8_t a, std::uint8_t b) {
  tagChiOption o{};
  o.cbChiKind = code;
  o.cbCenterCard = card;
  o.cbResultCount = 1;
  o.cbCardData[0][0] = card;
  o.cbCardData[0][1] = a;
  o.cbCardData[0][2] = b;
  return o;
}

TEST_F(Panels, ChoicePanelHoverClickAndRefusal) {
  CChoicePanel panel;
  panel.LoadSprites(manager_.get(), gui_.get());
  panel.SetPosition(100, 100);
  std::vector<std::pair<int, int>> clicks;
  panel.SetChoiceHandler([&](int level, std::uint8_t code) { clicks.emplace_back(level, code); });
  const tagChiOption three[3] = {Option(0x01, 0x03, 0x03, 0x13), Option(0x10, 0x03, 0x04, 0x05),
                                 Option(0x20, 0x03, 0x02, 0x04)};
  ASSERT_TRUE(panel.SetChoices(three, 3));
  // Seven options are too many. The refusal must leave the three earlier ones in place, which the
  // click below relies on.
  std::vector<tagChiOption> seven(7, Option(0x40, 0x03, 0x01, 0x02));
  EXPECT_FALSE(panel.SetChoices(seven.data(), 7));
  ASSERT_EQ(panel.GetChoiceCount(), 3);
  EXPECT_EQ(panel.GetChoice(2).cbChiKind, 0x20) << "the old options stay";

  const float left = 100 + 20, mid = 40;  // the pack's left part and option width
  // x is 165, which is 45 past the left part; 45 / 40 gives option 1.
  panel.OnMouseMove(left + mid + 5, 999);  // any height over the panel counts
  EXPECT_EQ(panel.GetHoverIndex(), 1);
  panel.OnClick();
  // x is 241, one past the end of the third option at 240. The click that follows has no option
  // under it and must not reach the handler, so clicks holds one entry at the end.
  panel.OnMouseMove(left + 3 * mid + 1, 150);
  EXPECT_EQ(panel.GetHoverIndex(), 0xFF) << "no hover past the last option";
  panel.OnClick();
  panel.OnMouseMove(left - 1, 150);
  EXPECT_EQ(panel.GetHoverIndex(), 0xFF);
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{0, 0x10}}));

  float nx, ny;
  panel.GetNextPanelPos(&nx, &ny);
  // The three options take 120 and the other parts 50, so the next panel starts at 100 + 170 =
  // 270, at the same height.
  EXPECT_EQ(nx, 100 + static_cast<int>(3 * mid + 20 + 20 + 10));
  EXPECT_EQ(ny, 100);
}

TEST_F(Panels, FollowUpLevelsBeginWithTheBaiPart) {
  hge::CHgeSprite* left = manager_->GetSprite("sprControlBgLeft");
  hge::CHgeSprite* bai = manager_->GetSprite("sprControlBgBai");
  ASSERT_TRUE(left && bai);
  // Each call builds a new panel, so no level or position carries over. It has no choices set, yet
  // its first part must still be drawn.
  auto colourOfLeftPart = [&](int level) {
    CChoicePanel panel;
    panel.LoadSprites(manager_.get(), gui_.get());
    panel.SetLevel(level);
    panel.SetPosition(50, 50);
    panel.Show(true);
    Render([&] { panel.Draw(); });
    return Pixel(50 + 10, 50 + 20);
  };
  auto colourOf = [&](hge::CHgeSprite* s) {
    Render([&] { s->Render(50, 50); });
    return Pixel(50 + 10, 50 + 20);
  };
  const std::uint32_t leftColour = colourOf(left), baiColour = colourOf(bai);
  // The two parts must differ in colour at the sampled point, otherwise the comparisons below
  // could not tell them apart.
  ASSERT_NE(leftColour, baiColour);
  EXPECT_EQ(colourOfLeftPart(0), leftColour);
  EXPECT_EQ(colourOfLeftPart(1), baiColour);
  EXPECT_EQ(colourOfLeftPart(2), baiColour);
}

TEST_F(Panels, OperationPanelButtonsFollowTheFlags) {
  COperatePanel panel;
  panel.CreateButtons(gui_.get(), manager_.get());
  // Gives one character per button in enum order: E for enabled, d for visible but disabled, - for
  // hidden.
  auto states = [&] {
    std::string s;
    for (int b = 0; b < COperatePanel::BUTTON_COUNT; ++b) {
      const hge::CHgeGuiControl* c = panel.GetButton(static_cast<COperatePanel::Button>(b)).GetControl();
      s += c->bVisible ? (c->bEnabled ? 'E' : 'd') : '-';
    }
    return s;  // hu, peng, chi, give up
  };
  EXPECT_EQ(states(), "----") << "created hidden";
  panel.Show(1);
  EXPECT_EQ(states(), "dddd") << "shown without actions: four disabled buttons";
  struct Case {
    std::uint8_t flags;
    const char* states;
  };
  // Give up is enabled along with an action, except when bit 0x01 comes with hu: 0x40 allows it
  // and 0x41 does not. Bits 0x02 and 0x04 each enable chi, and 0x08 adds peng in the last case.
  const Case cases[] = {{0x41, "Eddd"}, {0x40, "EddE"}, {0x04, "ddEE"}, {0x02, "ddEE"}, {0x0E, "dEEE"}};
  // The panel is not reset between cases, so each call must also switch off what the previous
  // flags enabled.
  for (const Case& c : cases) {
    panel.SetActions(0x07, c.flags);
    EXPECT_EQ(states(), c.states) << int(c.flags);
  }
  EXPECT_EQ(panel.GetActionCard(), 0x07);
  // The last flags, 0x0E, had three buttons enabled. They must not come back when the panel is
  // shown again.
  panel.Show(0);
  EXPECT_FALSE(panel.IsShown());
  panel.Show(1);
  EXPECT_EQ(states(), "dddd") << "hiding disabled them";

  panel.Layout(1440, 900);
  // Neighbouring buttons stand 55 apart in one row; the tolerance absorbs float rounding.
  const float xs[4] = {863.45f, 918.45f, 973.45f, 1028.45f};
  for (int b = 0; b < 4; ++b) {
    const hge::CHgeGuiControl* c = panel.GetButton(static_cast<COperatePanel::Button>(b)).GetControl();
    EXPECT_NEAR(c->rect.x1, xs[b], 0.01) << b;
    EXPECT_NEAR(c->rect.y1, 550.76, 0.01) << b;
  }
}

}  // namespace
}  // namespace tessik
