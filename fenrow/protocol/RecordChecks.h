// Reading received records: the exact size first, then the range of every
// field that the handlers use to index their arrays (chairs, counts, card
// bytes, kind lists). A record that fails either check is refused whole, so a
// handler that reads through here changes nothing on bad input.
//
//   ReadRecord<T>(data, size)           exact size only; a copy of the record
//   IsWellFormed(record, context)       the range checks of one record
//   ReadGameMessage<Build>(sub, ...)    both, for any sub-command; unlisted ones
//                                       are accepted and carry no record
//   ReadGameScene<Build>(status, ...)   both, for a scene by game status
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <variant>

#include "common/records/Chair.h"
#include "common/records/PackedRecord.h"
#include "fenrow/protocol/Protocol.h"
#include "fenrow/rules/GameRules.h"

namespace fenrow {

// A copy of the record when the size is exactly the record's, else nothing.
using tc::ReadRecord;

// The bytes of a record as sent.
template <class T>
std::array<std::uint8_t, sizeof(T)> RecordBytes(const T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::array<std::uint8_t, sizeof(T)> bytes;
  std::memcpy(bytes.data(), &record, sizeof(T));
  return bytes;
}

// What a check needs to know besides the record.
struct ReadContext {
  std::uint16_t wMeChair = INVALID_CHAIR;  // the receiving player's chair
};

// --- range checks --------------------------------------------------------------

inline constexpr bool IsChair(std::uint16_t chair) { return tc::IsChair(chair, GAME_PLAYER); }
inline constexpr bool IsChairOrNone(std::uint16_t chair) { return tc::IsChairOrNone(chair, GAME_PLAYER); }

template <class TBuild>
struct TRecordChecks {
  using Rules = TGameRules<TBuild>;

  static constexpr bool IsCardOrNone(std::uint8_t card) { return card == 0 || Rules::IsValidCard(card); }

  // A count within its array and that many valid cards.
  static constexpr bool IsCardList(std::uint8_t count, const std::uint8_t* cards, std::size_t capacity) {
    return count <= capacity && Rules::AreValidCards(cards, count);
  }

  // A declared-kind list: its count fits and every entry is a kind or empty.
  static constexpr bool IsKindList(std::uint8_t count, const std::uint8_t (&kinds)[MAX_DECLARED]) {
    if (count > MAX_DECLARED) return false;
    for (std::uint8_t kind : kinds)
      if (kind != INVALID_KIND && !Rules::IsValidKind(kind)) return false;
    return true;
  }

  // The deal: 26 cards for the banker, else the first 25 are the hand.
  static constexpr bool IsDeal(const std::uint8_t (&cards)[MAX_DEALT_CARDS], std::uint16_t banker,
                               const ReadContext& context) {
    return Rules::AreValidCards(cards, context.wMeChair == banker ? MAX_DEALT_CARDS : MAX_DEALT_CARDS - 1);
  }
};

// A tail that a build appends and that holds nothing to check.
inline constexpr bool CheckTail(const NoTail&, const ReadContext&) { return true; }

inline bool IsWellFormed(const tagSceneFree& r, const ReadContext&) { return IsChairOrNone(r.wBankerChair); }

template <class TBuild>
bool IsWellFormed(const TSceneOpening<TBuild>& r, const ReadContext& context) {
  using C = TRecordChecks<TBuild>;
  for (std::uint8_t count : r.cbConcealedCount)
    if (count > MAX_HAND_CARDS) return false;
  return IsChair(r.wBankerChair) && IsChairOrNone(r.wCurrentChair) && IsChairOrNone(r.wActionChair) &&
         C::IsCardList(r.cbHandCardCount, r.cbHandCardData, MAX_HAND_CARDS) &&
         C::IsKindList(r.cbFourKindCount, r.cbFourKinds) && C::IsKindList(r.cbFiveKindCount, r.cbFiveKinds) &&
         CheckTail(static_cast<const typename TBuild::SceneOpeningTail&>(r), context);
}

template <class TBuild>
bool IsWellFormed(const TScenePlay<TBuild>& r, const ReadContext& context) {
  using C = TRecordChecks<TBuild>;
  using Rules = TGameRules<TBuild>;
  if (!IsChair(r.wBankerChair) || !IsChairOrNone(r.wCurrentChair) || !IsChairOrNone(r.wOutCardChair) ||
      !C::IsCardOrNone(r.cbOfferCard) || !C::IsCardOrNone(r.cbOutCardData) ||
      !C::IsCardList(r.cbHandCardCount, r.cbHandCardData, MAX_HAND_CARDS) ||
      !C::IsKindList(r.cbFourKindCount, r.cbFourKinds) || !C::IsKindList(r.cbFiveKindCount, r.cbFiveKinds))
    return false;
  for (int chair = 0; chair < GAME_PLAYER; ++chair) {
    if (r.cbConcealedCount[chair] > MAX_HAND_CARDS) return false;
    if (!C::IsCardList(r.cbDiscardCount[chair], r.cbDiscardCardData[chair], MAX_PLAYED_CARDS)) return false;
    if (r.cbWeaveCount[chair] > MAX_WEAVES) return false;
    for (int i = 0; i < r.cbWeaveCount[chair]; ++i)
      if (!Rules::IsValidCard(r.WeaveItemArray[chair][i].cbCardData)) return false;
  }
  return CheckTail(static_cast<const typename TBuild::ScenePlayTail&>(r), context);
}

template <class TBuild>
bool IsWellFormed(const TGameStart<TBuild>& r, const ReadContext& context) {
  return IsChair(r.wFirstChair) && IsChair(r.wBankerChair) &&
         TRecordChecks<TBuild>::IsDeal(r.cbCardData, r.wBankerChair, context);
}

template <class TBuild>
bool IsWellFormed(const TPlayStart<TBuild>& r, const ReadContext& context) {
  return IsChair(r.wCurrentChair) && IsChair(r.wBankerChair) &&
         TRecordChecks<TBuild>::IsDeal(r.cbCardData, r.wBankerChair, context);
}

template <class TBuild>
bool IsWellFormed(const TOutCard<TBuild>& r, const ReadContext&) {
  return IsChair(r.wOutCardChair) && TGameRules<TBuild>::IsValidCard(r.cbOutCardData);
}

template <class TBuild>
bool IsWellFormed(const TSendCard<TBuild>& r, const ReadContext&) {
  return IsChair(r.wCurrentChair) && r.cbCardCount >= 1 &&
         TRecordChecks<TBuild>::IsCardList(r.cbCardCount, r.cbCardData, 2);
}

template <class TBuild>
bool IsWellFormed(const TOperateNotify<TBuild>& r, const ReadContext&) {
  return r.cbOffer == 0 || TGameRules<TBuild>::IsValidCard(r.cbCardData);
}

template <class TBuild>
bool IsWellFormed(const TOperateResult<TBuild>& r, const ReadContext& context) {
  return IsChair(r.wOperateChair) && (r.cbAction == 0 || TGameRules<TBuild>::IsValidCard(r.cbCardData)) &&
         CheckTail(static_cast<const typename TBuild::OperateResultTail&>(r), context);
}

template <class TBuild>
bool IsWellFormed(const TGameEnd<TBuild>& r, const ReadContext&) {
  using C = TRecordChecks<TBuild>;
  if (!C::IsCardOrNone(r.cbWinCard) || !C::IsCardOrNone(r.cbMainJingCard) || !IsChairOrNone(r.wProvideChair) ||
      !IsChairOrNone(r.wWinChair))
    return false;
  for (int chair = 0; chair < GAME_PLAYER; ++chair)
    if (!C::IsCardList(r.cbRemainCount[chair], r.cbRemainCardData[chair], MAX_HAND_CARDS)) return false;
  return true;
}

template <class TBuild>
bool IsWellFormed(const TSeatFlag<TBuild>& r, const ReadContext&) {
  return IsChair(r.cbChair);
}

// A shown notice keeps its texts within their fields.
inline bool IsWellFormed(const tagNoticeInfo& r, const ReadContext&) {
  if (r.cbKind != tagNoticeInfo::kShow) return true;
  auto terminated = [](const char* text, std::size_t size) { return std::memchr(text, 0, size) != nullptr; };
  return terminated(r.szText, sizeof(r.szText)) && terminated(r.szFaceName, sizeof(r.szFaceName)) &&
         terminated(r.szAddress, sizeof(r.szAddress));
}

template <class TBuild>
bool IsWellFormed(const TExtraCards<TBuild>& r, const ReadContext&) {
  return IsChair(r.wChair) && TRecordChecks<TBuild>::IsCardList(r.cbCardCount, r.cbCardData, 2);
}

template <class TBuild>
bool IsWellFormed(const TOpeningResult<TBuild>& r, const ReadContext& context) {
  return IsChair(r.wOperateChair) && IsChair(r.wNextChair) &&
         ((r.cbAction & ACT_CANG) == 0 || TGameRules<TBuild>::IsValidCard(r.cbCardData)) &&
         CheckTail(static_cast<const typename TBuild::OpeningResultTail&>(r), context);
}

// --- reading by sub-command or status ---------------------------------------------

enum class ReadStatus : std::uint8_t {
  Ok,          // a listed record of the right size and in range
  Unlisted,    // a sub-command or status the build does not list
  WrongSize,   // listed, but not its exact size
  OutOfRange,  // right size, but a chair, count, card or kind out of range
};

template <class List>
struct RecordVariant;
template <class... Records>
struct RecordVariant<MessageList<Records...>> {
  using type = std::variant<std::monostate, Records...>;
};

template <class List>
struct TReadResult {
  ReadStatus status = ReadStatus::Unlisted;
  typename RecordVariant<List>::type record;  // std::monostate unless Ok

  bool Ok() const { return status == ReadStatus::Ok; }
  // What OnGameCommand answers: unlisted sub-commands are accepted and ignored.
  bool CommandAccepted() const { return status == ReadStatus::Ok || status == ReadStatus::Unlisted; }
  // The record when it is a T; not on a temporary result, whose record dies with it.
  template <class T>
  const T* Get() const& { return std::get_if<T>(&record); }
  template <class T>
  const T* Get() const&& = delete;
};

template <class TBuild>
using TGameMessage = TReadResult<typename TGameMessageList<TBuild>::type>;
template <class TBuild>
using TGameScene = TReadResult<TSceneList<TBuild>>;

namespace detail {

template <class T, class Result>
bool TryRead(Result& result, const void* data, std::size_t size, const ReadContext& context) {
  auto record = ReadRecord<T>(data, size);
  if (!record) {
    result.status = ReadStatus::WrongSize;
  } else if (!IsWellFormed(*record, context)) {
    result.status = ReadStatus::OutOfRange;
  } else {
    result.status = ReadStatus::Ok;
    result.record = *record;
  }
  return true;
}

// Scenes are keyed by their game status, messages by their sub-command.
template <class T>
constexpr std::uint16_t RecordKey() {
  if constexpr (requires { T::kGameStatus; })
    return T::kGameStatus;
  else
    return T::kSubCmd;
}

template <class Result, class... Records>
Result ReadByKey(MessageList<Records...>, std::uint16_t key, const void* data, std::size_t size,
                 const ReadContext& context) {
  Result result;
  auto matches = [key](auto tag) { return RecordKey<typename decltype(tag)::type>() == key; };
  (void)((matches(std::type_identity<Records>{}) && TryRead<Records>(result, data, size, context)) || ...);
  return result;
}

}  // namespace detail

// A server game message: the record when its sub-command is listed, its size
// exact and its fields in range.
template <class TBuild = ThreeJingBuild>
TGameMessage<TBuild> ReadGameMessage(std::uint16_t subCmd, const void* data, std::size_t size,
                                     const ReadContext& context = {}) {
  return detail::ReadByKey<TGameMessage<TBuild>>(typename TGameMessageList<TBuild>::type{}, subCmd, data,
                                                 size, context);
}

// A scene record for a game status; an unlisted status is refused (not Ok).
template <class TBuild = ThreeJingBuild>
TGameScene<TBuild> ReadGameScene(std::uint8_t gameStatus, const void* data, std::size_t size,
                                 const ReadContext& context = {}) {
  return detail::ReadByKey<TGameScene<TBuild>>(TSceneList<TBuild>{}, gameStatus, data, size, context);
}

extern template TGameMessage<ThreeJingBuild> ReadGameMessage<ThreeJingBuild>(std::uint16_t, const void*,
                                                                             std::size_t, const ReadContext&);
extern template TGameScene<ThreeJingBuild> ReadGameScene<ThreeJingBuild>(std::uint8_t, const void*, std::size_t,
                                                                         const ReadContext&);

}  // namespace fenrow
