// The record fuzz body of every flower build, over its build trait.
// Input: byte 0 bit 0 chooses a scene (1) or a server message (0); bytes 1-2
// the status or sub-command; byte 3 the receiving chair; the rest the record.
// Every accepted record is then used the way the handlers use it, indexing
// arrays of the handlers' sizes with its chairs, counts, cards and kinds, so
// the sanitizers catch any field the checks let through out of range. The
// build's rules functions also get the record's raw bytes, which they must
// take whatever they hold.
//
// A target is one call: FuzzRecords<Build>(data, size). A build with rules of
// its own passes a visitor that also takes every record read (monostate
// when none) and, when it has Raw(bytes, size), the raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "fenrow/protocol/RecordChecks.h"

namespace fenrow::fuzz {

// The handlers' arrays for build TBuild, on the heap so that the sanitizer
// sees one element past their end.
template <class TBuild>
struct TTable {
  using Rules = TGameRules<TBuild>;

  std::vector<std::uint8_t> counts = std::vector<std::uint8_t>(Rules::kKindCount);
  std::vector<std::uint8_t> jing = std::vector<std::uint8_t>(JING_SLOTS);
  std::vector<std::uint8_t> concealed = std::vector<std::uint8_t>(GAME_PLAYER);
  std::vector<std::uint8_t> declared = std::vector<std::uint8_t>(GAME_PLAYER);
  std::vector<std::vector<std::uint8_t>> discards =
      std::vector<std::vector<std::uint8_t>>(GAME_PLAYER, std::vector<std::uint8_t>(MAX_PLAYED_CARDS));
  std::vector<std::vector<tagWeaveItem>> weaves =
      std::vector<std::vector<tagWeaveItem>>(GAME_PLAYER, std::vector<tagWeaveItem>(MAX_WEAVES));
  unsigned sink = 0;

  void Count(std::uint8_t card) {
    ++counts[Rules::CardToIndex(card)];
    if (Rules::IsJingCard(card)) ++jing[Rules::JingSlot(Rules::CardToIndex(card))];
  }
  void Cards(const std::uint8_t* cards, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) Count(cards[i]);
  }
  void Kinds(const std::uint8_t (&kinds)[MAX_DECLARED]) {
    for (std::uint8_t kind : kinds)
      if (kind != INVALID_KIND) counts[kind] = 0;
  }
  void Layout(const tagHuOffer& offer) {
    typename Rules::JingCounts budget = {2, 2, 2, 2, 2};
    std::uint8_t cards[MAX_WEAVE_CARDS];
    for (int i = 0; i < 8; ++i) {
      sink += Rules::BuildWeaveCards(offer.cbWeaveTypes[i], offer.cbWeaveKinds[i], cards, offer.cbWeaveJing[i]);
      const std::uint8_t kind = offer.cbWeaveKinds[i];
      if (Rules::IsOddKind(kind)) sink += budget[Rules::JingSlot(kind)];
    }
    std::uint8_t eyes[2];
    Rules::IndicesToCards(offer.cbEyeKinds, 2, eyes, budget);
    sink += eyes[0] + eyes[1] + Rules::IndexToCard(offer.cbMainJingKind);
  }

  // A record the base handlers do not read (a build's own message).
  template <class R>
  void operator()(const R&) {}
  void operator()(const tagSceneFree& r) { sink += r.wBankerChair; }
  void operator()(const TSceneOpening<TBuild>& r) {
    Cards(r.cbHandCardData, r.cbHandCardCount);
    Kinds(r.cbFourKinds);
    Kinds(r.cbFiveKinds);
    ++concealed[r.wBankerChair];
    Layout(r.HuOffer);
  }
  void operator()(const TScenePlay<TBuild>& r) {
    Cards(r.cbHandCardData, r.cbHandCardCount);
    Kinds(r.cbFourKinds);
    Kinds(r.cbFiveKinds);
    ++concealed[r.wBankerChair];
    if (r.wOutCardChair != INVALID_CHAIR) ++concealed[r.wOutCardChair];
    for (int chair = 0; chair < GAME_PLAYER; ++chair) {
      for (int i = 0; i < r.cbDiscardCount[chair]; ++i) discards[chair][i] = r.cbDiscardCardData[chair][i];
      for (int i = 0; i < r.cbWeaveCount[chair]; ++i) {
        weaves[chair][i] = r.WeaveItemArray[chair][i];
        Count(weaves[chair][i].cbCardData);
        sink += Rules::GetWeaveHuCount(weaves[chair][i]);
      }
    }
    Layout(r.HuOffer);
  }
  void operator()(const TGameStart<TBuild>& r) {
    Cards(r.cbCardData, MAX_DEALT_CARDS - 1);
    ++concealed[r.wBankerChair];
    ++concealed[r.wFirstChair];
    Layout(r.HuOffer);
  }
  void operator()(const TPlayStart<TBuild>& r) {
    Cards(r.cbCardData, MAX_DEALT_CARDS - 1);
    ++concealed[r.wBankerChair];
    ++concealed[r.wCurrentChair];
  }
  void operator()(const TOutCard<TBuild>& r) {
    --concealed[r.wOutCardChair];
    Count(r.cbOutCardData);
  }
  void operator()(const TSendCard<TBuild>& r) {
    concealed[r.wCurrentChair] += r.cbCardCount;
    Cards(r.cbCardData, r.cbCardCount);
    Layout(r.HuOffer);
  }
  void operator()(const TOperateNotify<TBuild>& r) {
    if (r.cbOffer != 0) Count(r.cbCardData);
    Layout(r.HuOffer);
  }
  void operator()(const TOperateResult<TBuild>& r) {
    std::uint8_t cards[MAX_WEAVE_CARDS];
    typename Rules::KindCounts hand{};
    const std::uint8_t n = Rules::GetKindWeaveCards(r.cbAction, r.cbCardData, cards, r.cbJingCount);
    sink += Rules::RemoveCards(hand, cards, n);
    if (r.cbAction != 0) Count(r.cbCardData);
    ++declared[r.wOperateChair];
  }
  void operator()(const TGameEnd<TBuild>& r) {
    for (int chair = 0; chair < GAME_PLAYER; ++chair) Cards(r.cbRemainCardData[chair], r.cbRemainCount[chair]);
    if (r.wWinChair != INVALID_CHAIR) ++declared[r.wWinChair & 0xFF];
    if (r.wProvideChair != INVALID_CHAIR) ++declared[r.wProvideChair];
    Layout(r.WinLayout);
  }
  void operator()(const TSeatFlag<TBuild>& r) { ++declared[r.cbChair]; }
  void operator()(const tagNoticeInfo& r) {
    if (r.cbKind == tagNoticeInfo::kShow)
      for (const char* p = r.szText; *p; ++p) ++sink;
  }
  void operator()(const TExtraCards<TBuild>& r) {
    concealed[r.wChair] += r.cbCardCount;
    Cards(r.cbCardData, r.cbCardCount);
  }
  void operator()(const TOpeningResult<TBuild>& r) {
    ++declared[r.wOperateChair];
    ++declared[r.wNextChair];
    if (r.cbAction & ACT_CANG) counts[Rules::CardToIndex(r.cbCardData)] = 0;
    Layout(r.HuOffer);
  }

  // The base rules on raw bytes, valid or not.
  void Raw(const std::uint8_t* record, std::size_t size) {
    typename Rules::KindCounts held;
    Rules::CardsToHistogram(record, size, held);
    typename Rules::JingCounts budget = {1, 1, 1, 1, 1};
    Rules::CountJingCards(record, size, budget);
    Rules::RemoveCards(held, record, size < 40 ? size : 40);
    if (size >= 3) {
      std::uint8_t cards[MAX_WEAVE_CARDS];
      Rules::GetKindWeaveCards(record[0], record[1], cards, record[2]);
      Rules::BuildWeaveCards(record[0], record[1], cards, record[2]);
      tagFourKindList fours;
      tagFiveKindList fives;
      Rules::GetFourOrFiveKinds(held, fours);
      const tagWeaveItem weave = {record[0], record[1], 1, 0, record[2]};
      Rules::GetFiveOfKindChoices(held, &weave, 1, fives);
      sink += Rules::GetWeaveHuCount(weave) + fours.cbCount + fives.cbCount;
    }
  }
};

// A build without rules of its own: nothing more to do.
struct NoBuildRules {
  template <class R>
  void operator()(const R&) {}
};

template <class TBuild, class BuildRules = NoBuildRules>
int FuzzRecords(const std::uint8_t* data, std::size_t size, BuildRules build = {}) {
  if (size < 4) return 0;
  const bool scene = data[0] & 1;
  const std::uint16_t key = static_cast<std::uint16_t>(data[1] | data[2] << 8);
  const ReadContext context{static_cast<std::uint16_t>(data[3] < GAME_PLAYER ? data[3] : INVALID_CHAIR)};
  const std::uint8_t* record = data + 4;
  const std::size_t recordSize = size - 4;

  TTable<TBuild> table;
  const auto use = [&](const auto& read) {
    std::visit(table, read.record);
    std::visit(build, read.record);
  };
  if (scene) {
    use(ReadGameScene<TBuild>(static_cast<std::uint8_t>(key), record, recordSize, context));
  } else {
    const auto read = ReadGameMessage<TBuild>(key, record, recordSize, context);
    if (read.CommandAccepted() != (read.status != ReadStatus::WrongSize && read.status != ReadStatus::OutOfRange))
      __builtin_trap();
    use(read);
  }
  table.Raw(record, recordSize);
  if constexpr (requires { build.Raw(record, recordSize); }) build.Raw(record, recordSize);
  return static_cast<int>(table.sink & 0);
}

}  // namespace fenrow::fuzz
