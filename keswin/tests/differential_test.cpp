// The fast analyses against the literal reference on random hands.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "keswin/rules/GameRules.h"
#include "keswin/rules/LorrumRules.h"
#include "mahjong/tests/Oracle.h"

namespace {

using namespace keswin;
using Vec = std::vector<int>;

// States the win rules directly over counts by kind: nine kinds to a suit, then the honours from
// 27 to 33. Its methods take or copy the counts, so trying a substitution never changes the
// caller's hand.
struct Ref {
  int laizi = -1;  // kind, -1 none
  int pi = -1;

  int LaiziCount(const Vec& c) const { return laizi < 0 ? 0 : c[laizi]; }

  // Takes each tile as itself. With needMeld set, a decomposition has to pass HasMeldItem and not
  // merely exist.
  bool Decomposes(const Vec& c, const std::vector<tagMeldItem>& melds, bool needMeld) const {
    const auto items = oracle::Items(c, oracle::SuitRun, melds, true);
    return needMeld ? oracle::HasMeldItem(items) : !items.empty();
  }

  bool WithLaizi(Vec c, const std::vector<tagMeldItem>& melds, int maxWilds) const {
    const int l = LaiziCount(c);
    if (l == 0 || l > maxWilds) return false;
    c[laizi] = 0;
    return oracle::AnySubstitution(c, l, 0, [&](const Vec& h) { return Decomposes(h, melds, false); });
  }

  // Laizi in the hand are ignored. k / 9 and the high half of a tile byte number the suits alike:
  // 0x15 is kind 13, suit 1 both ways. A hand of laizi alone leaves color at -1, so a laid meld
  // then gives false.
  bool OneSuit(const Vec& c, const std::vector<tagMeldItem>& melds) const {
    int color = -1;
    for (int k = 0; k < 34; ++k) {
      if (!c[k] || k == laizi) continue;
      if (color < 0) color = k / 9;
      else if (k / 9 != color) return false;
    }
    for (const auto& m : melds)
      if ((m.cbCenterTile >> 4) != color) return false;
    return true;
  }

  // Counts the kinds that need one more tile to be made of pairs, leaving out `skip`. The honours,
  // from kind 27 up, are not looked at.
  static int Unpaired(Vec c, int skip) {
    int n = 0;
    for (int k = 0; k < 27; ++k) {
      if (k == skip) continue;
      // Counts 2 and 4 leave 0, 1 and 3 leave 1: a hand with counts 2, 3, 1 and 4 has two unpaired
      // kinds.
      const int r = c[k] == 4 ? 0 : (c[k] == 2 || c[k] == 3) ? c[k] - 2 : c[k];
      n += r != 0;
    }
    return n;
  }

  bool SevenPairs(const Vec& c, const std::vector<tagMeldItem>& melds) const {
    if (!melds.empty()) return false;
    // Each unpaired kind costs one laizi, so a hand with two singles needs at least two.
    if (LaiziCount(c) > 0) return c[laizi] >= Unpaired(c, laizi);
    for (int v : c)
      if (v != 0 && v != 2 && v != 4) return false;
    return true;
  }

  bool All258(const Vec& c, const std::vector<tagMeldItem>& melds) const {
    auto ok = [](int v) { return v == 2 || v == 5 || v == 8; };
    for (const auto& m : melds)
      if ((m.cbKind != 8 && m.cbKind != 0x10) || !ok(m.cbCenterTile & 15)) return false;
    for (int k = 0; k < 27; ++k)
      if (c[k] && k != laizi && !ok(k % 9 + 1)) return false;
    return true;
  }

  // The order of the checks decides the result, since a hand can meet several: four laizi, then
  // seven pairs, then 2-5-8, then a plain win. One suit changes the kind of a plain win only, but
  // sets its bit in `right` for the special hands too. A tileKind of -1 adds no tile.
  tagHuResult KeswinHu(Vec c, const std::vector<tagMeldItem>& melds, int tileKind, uint32_t right) const {
    if (tileKind >= 0) ++c[tileKind];
    const int l = LaiziCount(c);
    // Comes before the one-suit bit is added, so this win returns `right` as it was passed in.
    if (l == 4) return {1, right, WithLaizi(c, melds, 4) ? 2u : 1u};
    const bool one = OneSuit(c, melds);
    if (one) right |= 0x10000;
    if (SevenPairs(c, melds)) return {0x20000, right, Unpaired(c, laizi) == 0 ? 2u : 1u};
    if (All258(c, melds)) return {0x40000, right, l ? 1u : 2u};
    // Tried before the wilds, so a hand that works with its laizi as themselves gets grade 2 and
    // not 1.
    if (Decomposes(c, melds, true)) return {one ? 0x10000u : 1u, right, 2};
    if (l > 0 && WithLaizi(c, melds, 4)) return {one ? 0x10000u : 1u, right, 1};
    return {};
  }

  tagHuResult LorrumHu(uint32_t type, Vec c, const std::vector<tagMeldItem>& melds, int tileKind) const {
    if (tileKind >= 0) ++c[tileKind];
    const int l = LaiziCount(c);
    if (type == 1000) return Decomposes(c, melds, true) ? tagHuResult{1, 0, 2} : tagHuResult{};
    if (type == 1001) {
      if (l == 4 || Decomposes(c, melds, true)) return {1, 0, 2};
      if (l > 0 && WithLaizi(c, melds, 4)) return {1, 0, 1};
      return {};
    }
    // Two laizi lose here even where they would fit as themselves, so this has to come before the
    // decomposition.
    if (l >= 2) return {};
    if (Decomposes(c, melds, true)) return {1, 0, 2};
    if (l == 1 && WithLaizi(c, melds, 1)) return {1, 0, 1};
    return {};
  }
};

std::vector<uint8_t> Bytes(const Vec& c) { return {c.begin(), c.end()}; }

// Melds laid down: the hand shrinks by three per meld.
std::vector<tagMeldItem> RandomMelds(std::mt19937& rng, int count) {
  std::vector<tagMeldItem> melds;
  std::uniform_int_distribution<int> kind(0, 26), pick(0, 4);
  const uint8_t kinds[] = {0x01, 0x02, 0x04, 0x08, 0x10};
  for (int i = 0; i < count; ++i)
    melds.push_back({kinds[pick(rng)], oracle::Tile(kind(rng)), 1, 0});
  return melds;
}

Vec WithLaiziTiles(std::mt19937& rng, Vec c, int laizi, int wanted) {
  // Turns random held tiles into laizi until the hand holds `wanted` of them.
  std::uniform_int_distribution<int> any(0, 33);
  // The guard ends the loop when the wanted number can't be reached: with four melds the hand is
  // one tile, so it never holds three laizi. The hand's size stays the same, and a hand that
  // already has more laizi than wanted keeps them.
  for (int guard = 0; c[laizi] < wanted && guard < 1000; ++guard) {
    const int k = any(rng);
    if (k != laizi && c[k] > 0) --c[k], ++c[laizi];
  }
  return c;
}

void ExpectSame(const tagHuResult& want, uint8_t mask, const tagHuResult& got, const Vec& c, int tile) {
  std::string hand;
  for (int k = 0; k < 34; ++k)
    for (int i = 0; i < c[k]; ++i) hand += std::to_string(k) + " ";
  SCOPED_TRACE("hand " + hand + "tile " + std::to_string(tile));
  EXPECT_EQ(mask != 0, want.dwKind != 0);
  EXPECT_EQ(got.dwKind, want.dwKind);
  // On a loss the rules must leave `right` at 0, even when the caller passed bits in.
  EXPECT_EQ(got.dwRight, want.dwKind ? want.dwRight : 0u);
  EXPECT_EQ(got.dwGrade, want.dwGrade);
}

TEST(Differential, DecompositionItemsMatchReference) {
  std::mt19937 rng(11);
  for (int round = 0; round < 3000; ++round) {
    const int melds = round % 5;
    const Vec c = round % 2 ? oracle::NearHand(rng, 34, 14 - 3 * melds, 4) : oracle::RandomHand(rng, 34, 14 - 3 * melds);
    const auto laid = RandomMelds(rng, melds);
    const auto want = oracle::Items(c, oracle::SuitRun, laid);
    AnalyseItemList got;
    CGameRules rules;
    const auto bytes = Bytes(c);
    EXPECT_EQ(rules.AnalyseMelds(Counts(bytes.data(), 34), laid, got), !want.empty());
    // Must stop the test on a mismatch, because the loop below indexes both lists by got's size.
    ASSERT_EQ(got.size(), want.size());
    // Compares whole records in list order, so the fast analysis must find the same items in the
    // same sequence, byte for byte.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(0, std::memcmp(&got[i], &want[i], sizeof(tagAnalyseItem)));
  }
}

TEST(Differential, KeswinWinMatchesReference) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> laiziKind(0, 26), wild(0, 3), tileKind(-1, 26), meldCount(0, 4);
  for (int round = 0; round < 4000; ++round) {
    Ref ref;
    CGameRules rules;
    // Every fourth round sets neither laizi nor pi, which leaves the rules in their initial state.
    if (round % 4 != 0) {
      ref.laizi = laiziKind(rng);
      ref.pi = (ref.laizi + 26) % 27;
      rules.SetLaiziTile(oracle::Tile(ref.laizi));
      rules.SetPiTile(oracle::Tile(ref.pi));
    }
    const int m = meldCount(rng);
    const auto melds = RandomMelds(rng, m);
    Vec c = round % 3 ? oracle::NearHand(rng, 34, 13 - 3 * m, round % 5 == 0 ? 1 : round % 5 == 1 ? 4 : 3)
                      : oracle::RandomHand(rng, 27, 13 - 3 * m);
    // RandomHand was asked for 27 kinds only; the honours are filled in as zero so that every hand
    // has 34 places.
    c.resize(34, 0);
    if (ref.laizi >= 0) c = WithLaiziTiles(rng, c, ref.laizi, wild(rng));
    const int t = tileKind(rng);
    const auto bytes = Bytes(c);
    tagHuResult got;
    // The 5 is an arbitrary `right` that must survive: a one-suit win has to return 0x10005.
    const uint8_t mask = rules.AnalyseHu(Counts(bytes.data(), 34), melds, t < 0 ? 0 : oracle::Tile(t), 5, got);
    ExpectSame(ref.KeswinHu(c, melds, t, 5), mask, got, c, t);

    // Looks at the hand without the winning tile, which is how AnalyseHuNoPi is given it.
    const bool piHeld = ref.pi >= 0 && c[ref.pi] > 0;
    const uint8_t noPi = rules.AnalyseHuNoPi(Counts(bytes.data(), 34), melds, t < 0 ? 0 : oracle::Tile(t), 5, got);
    EXPECT_EQ(noPi, piHeld ? 0 : mask);
  }
}

TEST(Differential, LorrumWinMatchesReference) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> laiziKind(0, 26), wild(0, 3), tileKind(-1, 26), meldCount(0, 4);
  for (int round = 0; round < 3000; ++round) {
    // Runs through 1000, 1001 and 1002 in turn, each checked with its own analysis below; 1000 is
    // played without a laizi.
    const uint32_t type = 1000 + round % 3;
    Ref ref;
    lorrum::CGameRules rules;
    if (type != 1000) {
      ref.laizi = laiziKind(rng);
      rules.SetLaiziTile(oracle::Tile(ref.laizi));
    }
    const int m = meldCount(rng);
    const auto melds = RandomMelds(rng, m);
    Vec c = oracle::NearHand(rng, 34, 13 - 3 * m, round % 4 == 0 ? 4 : 3);
    if (ref.laizi >= 0) c = WithLaiziTiles(rng, c, ref.laizi, wild(rng));
    const int t = tileKind(rng);
    const auto bytes = Bytes(c);
    const Counts counts(bytes.data(), 34);
    const uint8_t tile = t < 0 ? 0 : oracle::Tile(t);
    tagHuResult got;
    const uint8_t mask = type == 1000   ? rules.AnalyseHuPlain(counts, melds, tile, 0, got)
                         : type == 1001 ? rules.AnalyseHuLaizi(counts, melds, tile, 0, got)
                                        : rules.AnalyseHuOneLaizi(counts, melds, tile, 0, got);
    ExpectSame(ref.LorrumHu(type, c, melds, t), mask, got, c, t);
  }
}

TEST(Differential, ReadyAnalysisMatchesReference) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> laiziKind(0, 26), wild(0, 2);
  for (int round = 0; round < 30; ++round) {
    Ref ref;
    ref.laizi = laiziKind(rng);
    ref.pi = (ref.laizi + 1) % 27;
    CGameRules rules;
    rules.SetLaiziTile(oracle::Tile(ref.laizi));
    rules.SetPiTile(oracle::Tile(ref.pi));
    Vec c = WithLaiziTiles(rng, oracle::NearHand(rng, 34, 14), ref.laizi, wild(rng));
    bool want = false, wantNoPi = false;
    // Tries each held kind as the discard and each suit tile as the winning tile, up to 14 x 27 =
    // 378 reference analyses a hand, which is why there are few rounds. It stops once both answers
    // are yes.
    for (int k = 0; k < 34 && !(want && wantNoPi); ++k) {
      if (!c[k]) continue;
      Vec h = c;
      --h[k];
      for (int t = 0; t < 27; ++t) {
        const bool win = ref.KeswinHu(h, {}, t, 0).dwKind != 0;
        want |= win;
        // The pi tile is looked for after the discard, so throwing the only one makes the hand
        // count.
        wantNoPi |= win && h[ref.pi] == 0;
      }
    }
    const auto bytes = Bytes(c);
    EXPECT_EQ(rules.AnalyseListen(Counts(bytes.data(), 34), {}, 0), want ? ACT_LISTEN : 0);
    EXPECT_EQ(rules.AnalyseListenNoPi(Counts(bytes.data(), 34), {}, 0), wantNoPi ? ACT_LISTEN : 0);
  }
}

}  // namespace
