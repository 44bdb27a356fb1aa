// Feeds arbitrary sub-commands, statuses and bytes to the message and scene
// readers; whatever passes is applied to the rules the way the handlers do.
#include <cstddef>
#include <cstdint>

#include "rivvel/protocol/Protocol.h"

using namespace rivvel;

namespace {

// Any chair but 0 gives white, INVALID_CHAIR included.
std::uint8_t ColorOf(std::uint16_t chair) { return chair == 0 ? kColorBlack : kColorWhite; }

// Uses the chair as an array index, so a chair out of range that the reader let through would
// write outside the array. INVALID_CHAIR is skipped. The count itself wraps from 0 to 65535 and is
// thrown away.
void UseClocks(std::uint16_t nextChair) {
  std::uint16_t clocks[GAME_PLAYER] = {};
  if (nextChair != INVALID_CHAIR) --clocks[nextChair];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The low byte comes first: bytes 05 01 give 0x0105, which is sub-command 5, and bytes 05 00
  // give scene status 5.
  const std::uint16_t selector = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::uint8_t* record = data + 2;
  const std::size_t length = size - 2;
  CGameRules rules;
  rules.InitLineTables();

  // Selector below 0x100 is a scene status, else the sub-command minus 0x100.
  if (selector < 0x100) {
    SceneRecord scene;
    if (ReadScene(static_cast<std::uint8_t>(selector), record, length, scene) != ReadResult::Ok) return 0;
    if (auto* s = std::get_if<tagScenePlay>(&scene)) {
      UseClocks(s->wCurrentChair);
      rules.SetLineTables(s->Lines.cbLineTable[0], s->Lines.cbLineTable[1], s->Lines.cbLineCount[0],
                          s->Lines.cbLineCount[1]);
    }
    return 0;
  }
  ServerRecord message;
  if (ReadServerMessage(static_cast<std::uint16_t>(selector - 0x100), record, length, message) != ReadResult::Ok)
    return 0;
  if (auto* p = std::get_if<tagPlacePiece>(&message)) {
    UseClocks(p->wNextChair);
    rules.PlacePiece(p->cbX, p->cbY, ColorOf(p->wPlaceChair));
    rules.SetLineTables(p->Lines.cbLineTable[0], p->Lines.cbLineTable[1], p->Lines.cbLineCount[0],
                        p->Lines.cbLineCount[1]);
    // Tries the same point a second time, now in the next chair's colour and with the message's
    // line tables in place.
    rules.PlacePiece(p->cbX, p->cbY, ColorOf(p->wNextChair));
  } else if (auto* c = std::get_if<tagCapturePiece>(&message)) {
    UseClocks(c->wNextChair);
    // The board starts empty, so a piece is put on the point first to give the capture something
    // to find.
    rules.PlacePiece(c->cbX, c->cbY, kColorWhite);
    rules.CapturePiece(c->cbX, c->cbY, ColorOf(c->wCaptureChair));
  } else if (auto* m = std::get_if<tagMovePiece>(&message)) {
    UseClocks(m->wNextChair);
    rules.PlacePiece(m->cbFromX, m->cbFromY, ColorOf(m->wMoveChair));
    rules.MovePiece(m->cbFromX, m->cbFromY, ColorOf(m->wMoveChair), m->cbToX, m->cbToY);
  } else if (auto* r = std::get_if<tagRegretResult>(&message)) {
    UseClocks(r->wNextChair);
    // Nothing has been played on these rules, so the count meets an empty history.
    rules.UndoSteps(r->wStepCount);
  } else if (auto* h = std::get_if<tagGameHistory>(&message)) {
    // The steps are only added to the history, not played, and then undone in one call.
    for (const auto& step : h->Steps) rules.AddStep(step);
    rules.UndoSteps(h->Steps.size());
  }
  return 0;
}
