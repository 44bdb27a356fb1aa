// Feeds arbitrary sub-commands, statuses and bytes to the message and scene
// readers; whatever passes is used the way the handlers index with it.
#include <cstddef>
#include <cstdint>

#include "pendry/protocol/Protocol.h"

using namespace pendry;

namespace {

// Volatile, so the compiler must keep the table reads whose results end up here.
volatile std::int64_t g_sink;

// The dialog keeps its state in arrays of five chairs.
struct Table {
  // Exactly one element per chair, so a chair number of 5 or more that got past the readers would
  // index outside the array.
  std::int64_t bets[GAME_PLAYER] = {};
  std::uint8_t cards[GAME_PLAYER][HAND_CARDS] = {};
  std::uint8_t playing[GAME_PLAYER] = {};
};

// INVALID_CHAIR is a legitimate "nobody" and is skipped; any other value is used as an index
// unchecked, which is the point of the test.
void UseChair(Table& t, std::uint16_t chair) {
  if (chair == INVALID_CHAIR) return;
  t.bets[chair] += 1;
  t.playing[chair] = 0;
}

void UseCards(const std::uint8_t* cards, std::size_t count) {
  // Four colours by values 0 to 13. Card 0x2B reads [2][11], while 0x40 or 0x0E would fall outside
  // the table.
  static const int kFaces[4][14] = {};
  for (std::size_t i = 0; i < count; ++i)
    if (cards[i] != HIDDEN_CARD) g_sink = kFaces[cards[i] >> 4][cards[i] & 0x0F];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Low byte first: bytes 64 01 (hex) give 0x164, which is sub-command 100, while 64 00 gives
  // scene status 100.
  const std::uint16_t selector = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::uint8_t* record = data + 2;
  const std::size_t length = size - 2;
  // Fresh for each input, so no run depends on an earlier one.
  Table t;

  // Selector below 0x100 is a scene status, else the sub-command minus 0x100.
  if (selector < 0x100) {
    SceneRecord scene;
    if (ReadScene(static_cast<std::uint8_t>(selector), record, length, scene) != ReadResult::Ok) return 0;
    if (auto* p = std::get_if<tagScenePlay>(&scene)) {
      UseChair(t, p->wBankerUser);
      UseChair(t, p->wCurrentUser);
      UseCards(p->cbHandCardData, HAND_CARDS);
    }
    return 0;
  }
  ServerRecord message;
  if (ReadServerMessage(static_cast<std::uint16_t>(selector - 0x100), record, length, message) != ReadResult::Ok)
    return 0;
  if (auto* m = std::get_if<tagGameStart>(&message)) {
    UseChair(t, m->wBankerUser);
    UseChair(t, m->wCurrentUser);
  } else if (auto* a = std::get_if<tagAddScore>(&message)) {
    UseChair(t, a->wAddScoreUser);
    UseChair(t, a->wCurrentUser);
  } else if (auto* g = std::get_if<tagGiveUp>(&message)) {
    UseChair(t, g->wGiveUpUser);
  } else if (auto* e = std::get_if<tagGameEnd>(&message)) {
    // All twenty slots are tried; unused ones hold INVALID_CHAIR.
    for (std::size_t i = 0; i < GAME_PLAYER; ++i)
      for (std::size_t j = 0; j < 4; ++j) UseChair(t, e->wCompareUser[i][j]);
    // Cards are single bytes, so sizeof is also their number, 15, and the two-dimensional array is
    // walked as one run.
    UseCards(&e->cbCardData[0][0], sizeof(e->cbCardData));
  } else if (auto* c = std::get_if<tagCompareCard>(&message)) {
    UseChair(t, c->wCurrentUser);
    UseChair(t, c->wCompareUser[0]);
    UseChair(t, c->wCompareUser[1]);
    UseChair(t, c->wLostUser);
  } else if (auto* l = std::get_if<tagLookCard>(&message)) {
    UseChair(t, l->wLookCardUser);
    UseCards(l->cbCardData, HAND_CARDS);
  } else if (auto* x = std::get_if<tagPlayerExit>(&message)) {
    UseChair(t, x->wPlayerChair);
  } else if (auto* o = std::get_if<tagOpenCard>(&message)) {
    UseChair(t, o->wWinner);
  } else if (auto* s = std::get_if<tagShowCards>(&message)) {
    UseChair(t, s->wShowUser);
    UseCards(&s->cbCardData[0][0], sizeof(s->cbCardData));
  }
  return 0;
}
