/*
 * Checks CGameRules::AnalyseHuLayout in two ways: on fixed hands whose groups are known, and on
 * random hands whose result is compared byte for byte with a slow second solver. That solver sets
 * held threes and fours aside, adds the winning card, collects candidate groups and tries them g
 * at a time. It takes group points from CGameRules::GetWeavePoints, so the fixed hands are what
 * pins the points themselves. One seeded generator feeds both the hands and the laid points, so an
 * extra draw anywhere changes the hands after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "tessik/rules/GameRules.h"
#include "tessik/tests/Hand.h"

namespace tessik {
namespace {

using test::Hand;
using Bytes = std::vector<std::uint8_t>;

// Only the first cbCardCount slots are taken, so a group of three compares as three bytes and the
// fourth slot plays no part.
Bytes WeaveCards(const tagCardWeave& w) { return Bytes(w.cbCardData, w.cbCardData + w.cbCardCount); }

// The slow, plain layout: every subset of candidate groups in lexicographic
// order of positions, the most points winning and the last found among
// equals. Independent of the search in the library.
bool OracleHuLayout(const KindCounts& hand, std::uint8_t winning, int laid, tagHuAnalysis& out) {
  // The result has to start zeroed: the random test compares whole structures with memcmp, so
  // unused slots count too.
  out = {};
  KindCounts c;
  std::memcpy(c, hand, sizeof(c));
  // Threes and fours come out before the winning card goes in, so that card can neither enlarge
  // nor break them. In a hand with at most four of a kind, two cards per kind is then the most
  // that remains.
  for (std::uint8_t i = 0; i < KIND_COUNT; ++i) {
    if (c[i] != 3 && c[i] != 4) continue;
    tagCardWeave w{};
    w.cbWeaveKind = c[i] == 3 ? WEAVE_THREE : WEAVE_FOUR;
    w.cbCardCount = c[i];
    w.cbCenterCard = CGameRules::IndexToCard(i);
    for (int k = 0; k < c[i]; ++k) w.cbCardData[k] = w.cbCenterCard;
    out.WeaveArray[out.cbWeaveCount++] = w;
    out.cbHuPoints += CGameRules::GetWeavePoints(w);
    c[i] = 0;
  }
  int wk = -1;
  // Without a winning card wk stays -1, which equals no index, so the special cases for three of
  // the winning kind drop out.
  if (winning != 0) {
    wk = CGameRules::CardToIndex(winning);
    ++c[wk];
  }
  int s = 0;
  for (auto v : c) s += v;
  // Remainder 0 means groups only and 2 means groups and a pair. Remainder 1 cannot be split, and
  // clears even the threes and fours already found.
  if (s % 3 == 1) {
    out = {};
    return false;
  }
  const int g = s / 3;
  const bool pair = s % 3 == 2;
  if (s > 0) {
    std::vector<tagCardWeave> cand;
    auto add = [&](std::uint8_t kind, int a, int b, int d) {
      cand.push_back({kind, 3, static_cast<std::uint8_t>(a),
                      {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(d), 0}});
    };
    // The order of these tests fixes the order of the candidates and so decides which of several
    // equal layouts comes last. It has to agree with the library, or ties would come out
    // differently.
    for (int i = 0; i < KIND_COUNT; ++i) {
      const int n = c[i];
      if (n == 0) continue;
      const int card = CGameRules::IndexToCard(i), t = (i + 10) % 20, twin = CGameRules::IndexToCard(t);
      if (i == wk && n == 3) add(WEAVE_DUI, card, card, card);
      // A pair with one twin is offered from both sides: 9 9 19 gives 9-9-19 at the index of 9 and
      // 19-9-9 at the index of 19. The cards are the same, but centre card and position differ.
      if ((n == 2 || (i == wk && n == 3)) && c[t] >= 1) add(WEAVE_CHI, card, card, twin);
      if (c[t] == 2 || (t == wk && c[t] == 3)) add(WEAVE_CHI, card, twin, twin);
      // A candidate can be picked only once, so a group is added once for each copy that fits.
      // Counts 2, 2, 2 on three neighbours give the same run twice, and a subset may then use
      // both.
      if (i % 10 == 1)
        for (int k = 1; k <= n; ++k)
          if (c[i + 5] >= k && c[i + 8] >= k) add(WEAVE_CHI, card, card + 5, card + 8);
      // Index 7 of a half starts its last run, 8-9-10. A later start would spill into the other
      // half or past the array.
      if (i % 10 <= 7)
        for (int k = 1; k <= n; ++k)
          if (c[i + 1] >= k && c[i + 2] >= k) add(WEAVE_CHI, card, card + 1, card + 2);
    }
    bool any = false;
    tagHuLayout best{};
    std::vector<int> pos(g);
    // With no group to find, exactly two cards are left and they must be equal. If they differ,
    // any stays false and the result is cleared below.
    if (g == 0) {
      for (int i = 0; i < KIND_COUNT && !any; ++i)
        if (c[i] == 2) any = true, best.cbEyeCard = CGameRules::IndexToCard(i);
    } else if (static_cast<int>(cand.size()) >= g) {
      const int m = static_cast<int>(cand.size());
      // pos holds g rising positions. With m = 4 and g = 2 the walk goes 0 1, 0 2, 0 3, 1 2, 1 3,
      // 2 3 and stops.
      for (int k = 0; k < g; ++k) pos[k] = k;
      while (true) {
        KindCounts left;
        std::memcpy(left, c, sizeof(left));
        bool ok = true;
        int points = 0;
        for (int k = 0; k < g && ok; ++k) {
          for (int j = 0; j < 3; ++j) {
            const auto idx = CGameRules::CardToIndex(cand[pos[k]].cbCardData[j]);
            if (left[idx] == 0) ok = false;
            else --left[idx];
          }
          points += CGameRules::GetWeavePoints(cand[pos[k]]);
        }
        std::uint8_t eye = 0;
        // The groups use 3g cards, so two remain when a pair is due and a count of 2 is that pair.
        // Otherwise nothing remains and there is nothing to check.
        if (ok && pair) {
          for (int i = 0; i < KIND_COUNT && eye == 0; ++i)
            if (left[i] == 2) eye = CGameRules::IndexToCard(i);
          ok = eye != 0;
        }
        // The >= lets a later layout replace an earlier one with equal points; a plain > would
        // keep the first.
        if (ok && (!any || points >= best.cbPoints)) {
          any = true;
          best.cbEyeCard = eye;
          best.cbPoints = static_cast<std::uint8_t>(points);
          best.cbWeaveCount = static_cast<std::uint8_t>(g);
          for (int k = 0; k < g; ++k) best.WeaveArray[k] = cand[pos[k]];
        }
        // Finds the rightmost position below its highest value, m - g + k. From 0 3 with m = 4,
        // pos[1] is at its limit, so pos[0] becomes 1 and pos[1] restarts at 2.
        int k = g - 1;
        while (k >= 0 && pos[k] == m - g + k) --k;
        if (k < 0) break;
        ++pos[k];
        for (int j = k + 1; j < g; ++j) pos[j] = pos[j - 1] + 1;
      }
    }
    if (!any) {
      out = {};
      return false;
    }
    out.cbEyeCard = best.cbEyeCard;
    for (int k = 0; k < best.cbWeaveCount; ++k) {
      out.WeaveArray[out.cbWeaveCount++] = best.WeaveArray[k];
      out.cbHuPoints += CGameRules::GetWeavePoints(best.WeaveArray[k]);
    }
  }
  // The layout stays in out even when the points fall short, so false with a filled result means
  // too few points.
  return out.cbHuPoints + laid >= 10;
}

TEST(TessikHuLayout, OnlyAPairLeft) {
  Hand hand{0x05};
  tagHuAnalysis out;
  // The held 5 and the winning 5 leave two cards and no group. The eye is reported although 0
  // points are too few; with 10 laid the same layout wins.
  EXPECT_FALSE(CGameRules::AnalyseHuLayout(hand.counts, 0x05, 0, out));
  EXPECT_EQ(out.cbEyeCard, 0x05);
  EXPECT_EQ(out.cbWeaveCount, 0);
  EXPECT_TRUE(CGameRules::AnalyseHuLayout(hand.counts, 0x05, 10, out));
  EXPECT_EQ(out.cbEyeCard, 0x05);
  // Two different single cards make no pair.
  Hand split{0x05};
  EXPECT_FALSE(CGameRules::AnalyseHuLayout(split.counts, 0x06, 10, out));
  EXPECT_EQ(out.cbWeaveCount, 0);
}

TEST(TessikHuLayout, ThreeHeldStaysWholeBeforeTheWinningCard) {
  Hand hand{0x04, 0x04, 0x04, 0x05, 0x06, 0x17, 0x17, 0x17, 0x17};
  tagHuAnalysis out;
  // If the winning 4 went in first, four 4s would be set aside and 5, 6 would be left, which is no
  // pair.
  EXPECT_TRUE(CGameRules::AnalyseHuLayout(hand.counts, 0x04, 0, out));
  ASSERT_EQ(out.cbWeaveCount, 3);
  EXPECT_EQ(out.WeaveArray[0].cbWeaveKind, WEAVE_THREE);
  EXPECT_EQ(WeaveCards(out.WeaveArray[0]), (Bytes{0x04, 0x04, 0x04}));
  EXPECT_EQ(out.WeaveArray[1].cbWeaveKind, WEAVE_FOUR);
  EXPECT_EQ(WeaveCards(out.WeaveArray[1]), (Bytes{0x17, 0x17, 0x17, 0x17}));
  EXPECT_EQ(out.WeaveArray[2].cbWeaveKind, WEAVE_CHI);
  EXPECT_EQ(WeaveCards(out.WeaveArray[2]), (Bytes{0x04, 0x05, 0x06}));
  EXPECT_EQ(out.cbHuPoints, 3 + 12 + 0);
  EXPECT_EQ(out.cbEyeCard, 0);
}

TEST(TessikHuLayout, WinningCardMakesADuiCandidate) {
  // Two 9s and the winning 9 with a pair of 5s: the three 9s are a dui.
  struct Case {
    Hand hand;
    std::uint8_t winning;
    std::uint8_t eye;
    std::uint8_t points;
  };
  const Case cases[] = {{{0x09, 0x09, 0x05, 0x05}, 0x09, 0x05, 1}, {{0x19, 0x19, 0x05, 0x05}, 0x19, 0x05, 3}};
  for (const Case& c : cases) {
    tagHuAnalysis out;
    EXPECT_FALSE(CGameRules::AnalyseHuLayout(c.hand.counts, c.winning, 0, out));
    ASSERT_EQ(out.cbWeaveCount, 1);
    EXPECT_EQ(out.WeaveArray[0].cbWeaveKind, WEAVE_DUI);
    EXPECT_EQ(out.cbEyeCard, c.eye);
    EXPECT_EQ(out.cbHuPoints, c.points);
  }
}

TEST(TessikHuLayout, LastLayoutWinsAmongEqualPoints) {
  // 8-9-10 with either 9 9 19 (found first) or 19 9 9 (found last).
  Hand hand{0x09, 0x09, 0x19, 0x08, 0x0A};
  tagHuAnalysis out;
  // The candidates are 8-9-10, 9-9-9, 9-9-19 and 19-9-9. Positions 0 1 would need four 9s; 0 2 and
  // 0 3 both fit with equal points, so 0 3 stays.
  CGameRules::AnalyseHuLayout(hand.counts, 0x09, 0, out);
  ASSERT_EQ(out.cbWeaveCount, 2);
  EXPECT_EQ(WeaveCards(out.WeaveArray[0]), (Bytes{0x08, 0x09, 0x0A}));
  EXPECT_EQ(out.WeaveArray[1].cbCenterCard, 0x19);
  EXPECT_EQ(WeaveCards(out.WeaveArray[1]), (Bytes{0x19, 0x09, 0x09}));
  EXPECT_EQ(out.cbEyeCard, 0);
}

TEST(TessikHuLayout, GroupsOnlyHandLaysOutWithoutWinningCard) {
  Hand hand{0x03, 0x03, 0x03, 0x15, 0x15, 0x15};
  tagHuAnalysis out;
  // The groups give 3 + 6 = 9, so one laid point reaches 10 and none falls short.
  EXPECT_TRUE(CGameRules::AnalyseHuLayout(hand.counts, 0, 1, out));
  EXPECT_EQ(out.cbWeaveCount, 2);
  EXPECT_EQ(out.cbHuPoints, 9);
  EXPECT_FALSE(CGameRules::AnalyseHuLayout(hand.counts, 0, 0, out));
  EXPECT_EQ(out.cbWeaveCount, 2);
}

TEST(TessikHuLayout, RejectsHandsNoDeckHolds) {
  // The 100 laid points are far past the 10 needed, so a false here cannot come from the score.
  tagHuAnalysis out;
  Hand five{};
  five.counts[3] = 5;
  EXPECT_FALSE(CGameRules::AnalyseHuLayout(five.counts, 0, 100, out));
  Hand big{};
  for (int i = 0; i < 7; ++i) big.counts[i] = 3;
  big.counts[12] = 1;  // 22 cards
  EXPECT_FALSE(CGameRules::AnalyseHuLayout(big.counts, 0, 100, out));
  EXPECT_EQ(out.cbWeaveCount, 0);
  Hand ok{0x05};
  for (const std::uint8_t bad : {0x0B, 0x20, 0xFF}) {
    EXPECT_FALSE(CGameRules::AnalyseHuLayout(ok.counts, bad, 100, out));
    EXPECT_EQ(out.cbEyeCard, 0);
  }
  Hand single{0x05};
  EXPECT_FALSE(CGameRules::AnalyseHuLayout(single.counts, 0, 100, out));
}

// A random hand made of groups (runs, 2-7-10s, pairs with their twin, threes)
// and maybe a pair, from a narrow band of values so that several layouts
// compete and ties occur; sometimes one card is taken out as the winning card
// or a card is spoiled.
struct RandomHand {
  KindCounts counts{};
  std::uint8_t winning = 0;
};

RandomHand MakeHand(std::mt19937& rng, int groups) {
  RandomHand h;
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // low is at most 5 and v at most 7, so a run ends at index 9 or below and stays inside its half.
  const int low = pick(0, 5);
  auto add = [&](std::initializer_list<int> kinds) {
    for (int k : kinds)
      if (h.counts[k] >= 4) return;
    // Counting on a copy makes a group go in whole or not at all. A pair added to three of a kind
    // would reach five, so it is dropped and the hand is smaller than asked.
    KindCounts trial;
    std::memcpy(trial, h.counts, sizeof(trial));
    for (int k : kinds)
      if (++trial[k] > 4) return;
    std::memcpy(h.counts, trial, sizeof(trial));
  };
  for (int g = 0; g < groups; ++g) {
    const int kase = pick(0, 1) * 10, v = pick(low, low + 2);
    switch (pick(0, 3)) {
      case 0: add({kase + v, kase + v + 1, kase + v + 2}); break;
      case 1: add({kase + 1, kase + 6, kase + 9}); break;
      case 2: add({kase + v, kase + v, (kase + v + 10) % 20}); break;
      default: add({kase + v, kase + v, kase + v}); break;
    }
  }
  if (pick(0, 1) == 1) {
    const int k = pick(0, 1) * 10 + pick(low, low + 3);
    add({k, k});
  }
  std::vector<int> held;
  for (int k = 0; k < KIND_COUNT; ++k)
    if (h.counts[k] > 0) held.push_back(k);
  if (!held.empty() && pick(0, 2) > 0) {
    const int k = held[pick(0, static_cast<int>(held.size()) - 1)];
    --h.counts[k];
    h.winning = CGameRules::IndexToCard(static_cast<std::uint8_t>(k));
  }
  // The count is raised and then masked to two bits: 2 becomes 3, but 3 becomes 0 and 4 becomes 1,
  // so this step can also remove cards.
  if (pick(0, 5) == 0) ++h.counts[pick(0, KIND_COUNT - 1)] &= 3;
  return h;
}

TEST(TessikHuLayout, SameResultAsThePlainWalkOnRandomHands) {
  std::mt19937 rng(2710);
  int laidOut = 0, rounds = 0;
  // Larger hands get fewer rounds; the subsets to walk grow quickly, from 190 pairs to 15504 fives
  // for 20 candidates.
  for (const auto& [groups, count] : {std::pair{2, 300}, std::pair{3, 300}, std::pair{4, 200}, std::pair{5, 15}}) {
    for (int round = 0; round < count; ++round, ++rounds) {
      const RandomHand hand = MakeHand(rng, groups);
      const int laid = std::uniform_int_distribution<int>(0, 10)(rng);
      tagHuAnalysis got, want;
      const bool gotOk = CGameRules::AnalyseHuLayout(hand.counts, hand.winning, laid, got);
      const bool wantOk = OracleHuLayout(hand.counts, hand.winning, laid, want);
      ASSERT_EQ(gotOk, wantOk) << "round " << rounds;
      ASSERT_EQ(0, std::memcmp(&got, &want, sizeof(got))) << "round " << rounds;
      // A refused hand has a cleared result, so a group or an eye marks a hand that lays out, even
      // one short of points.
      if (want.cbWeaveCount > 0 || want.cbEyeCard != 0) ++laidOut;
    }
  }
  // Most hands lay out: the comparison reaches the choice between layouts.
  EXPECT_GT(laidOut, rounds / 2);
}

}  // namespace
}  // namespace tessik
