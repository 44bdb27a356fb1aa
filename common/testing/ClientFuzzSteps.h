// The step decoder of the client fuzz targets: it walks an input and hands
// each step to the client, which applies it to its dialog (a table-frame
// dialog through ApplyToFrameDialog). Input: a run of
// steps, each
//   [op] [code lo] [code hi] [length] [length bytes of record]
// op & 3: 0 a scene (code = status; op & 0x40: seen by a watcher), 1 a
// server message (code = sub-command), 2 a dialog message (code picks it;
// the record's first bytes are wParam and lParam), 3 a tick of a seat
// countdown (code: its chair in the low byte and seconds left in the high
// byte; the record's first byte picks the start or the turn countdown).
// With op & 0x80 a scene or server message record takes the exact size of
// the listed record of that status or sub-command (the client's table),
// padded with the input's bytes, so the handlers past the size check are
// reached often. A record the input cuts short is padded with zeros. An
// input runs at most 48 steps. EndClientInput closes each input (and
// ResetFuzzTable of platform/frame/testing/FuzzTable.h after it brings the
// table back to a fresh one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace tctest {

enum class ClientStepKind : std::uint8_t { Scene, ServerMessage, DialogMessage, CountdownTick };

struct ClientStep {
  ClientStepKind kind;
  std::uint16_t code;
  bool watching;
  const std::vector<std::uint8_t>& record;

  std::uint16_t Size() const { return static_cast<std::uint16_t>(record.size()); }
  // A dialog message's parameters: the record's bytes 0-3 and 4-7.
  std::uint32_t WParam() const { return Bits(0); }
  std::uint32_t LParam() const { return Bits(4); }
  // A countdown tick's chair, and whether it is the start countdown.
  std::uint16_t Chair() const { return code & 0xFF; }
  bool StartCountdown() const { return !record.empty() && (record[0] & 1); }
  // The start countdown running out closes the client: it never reaches 0,
  // so the table stays for the whole run.
  unsigned SecondsLeft() const {
    const unsigned left = code >> 8;
    return StartCountdown() && left == 0 ? 1 : left;
  }

 private:
  std::uint32_t Bits(std::size_t from) const {
    std::uint32_t bits = 0;
    for (std::size_t i = from; i < record.size() && i < from + 4; ++i)
      bits |= static_cast<std::uint32_t>(record[i]) << (8 * (i - from));
    return bits;
  }
};

constexpr int kMaxClientSteps = 48;

// Calls `apply(const ClientStep&)` for each step of the input;
// `listedSize(bool scene, std::uint16_t code)` gives the listed record size.
template <class ListedSize, class Apply>
void WalkClientSteps(const std::uint8_t* data, std::size_t size, ListedSize&& listedSize, Apply&& apply) {
  std::size_t at = 0;
  int steps = 0;
  while (at + 4 <= size && steps++ < kMaxClientSteps) {
    const std::uint8_t op = data[at];
    const std::uint16_t code = static_cast<std::uint16_t>(data[at + 1] | data[at + 2] << 8);
    std::size_t length = data[at + 3];
    at += 4;
    const auto kind = static_cast<ClientStepKind>(op & 3);
    const bool scene = kind == ClientStepKind::Scene;
    if ((op & 0x80) && (scene || kind == ClientStepKind::ServerMessage)) length = listedSize(scene, code);
    std::vector<std::uint8_t> record(length);
    for (std::size_t i = 0; i < length && at < size; ++i) record[i] = data[at++];
    apply(ClientStep{kind, code, (op & 0x40) != 0, record});
  }
}

// The listed sizes of a client whose readers name no sizes: for a status or
// sub-command, the shortest record of zeros the reader does not refuse for
// its size (0 when none up to kLongest), tried once per code and kept in a
// static table (a lookup allocates nothing).
class ReadableSizes {
 public:
  static constexpr std::size_t kLongest = 1024;
  // `reads(scene, code, zeros, size)`: whether the reader takes that size.
  template <class Reads>
  std::size_t Find(bool scene, std::uint16_t code, Reads&& reads) {
    static constexpr std::uint8_t kZeros[kLongest + 1] = {};
    std::uint16_t& slot = m_found[scene ? 1 : 0][code];
    if (slot == 0) {
      std::size_t size = 0;
      while (size <= kLongest && !reads(scene, code, kZeros, size)) ++size;
      slot = static_cast<std::uint16_t>((size > kLongest ? 0 : size) + 1);
    }
    return slot - 1u;
  }

 private:
  std::uint16_t m_found[2][0x10000] = {};  // 0: not tried; else the size + 1
};

// Hands a step to a table-frame dialog: a scene and a server message to its
// game hooks, a dialog message picked from `messages` by the step's code, a
// countdown tick as the seat countdown `startId` or `turnId`.
template <class Dlg, class Messages>
void ApplyToFrameDialog(Dlg& dlg, const ClientStep& s, const Messages& messages, unsigned startId, unsigned turnId) {
  switch (s.kind) {
    case ClientStepKind::Scene:
      dlg.OnGameScene(static_cast<std::uint8_t>(s.code), s.watching, s.record.data(), s.Size());
      break;
    case ClientStepKind::ServerMessage: dlg.OnGameCommand(s.code, s.record.data(), s.Size()); break;
    case ClientStepKind::DialogMessage:
      dlg.SendMessage(messages[s.code % std::size(messages)], s.WParam(), s.LParam());
      break;
    case ClientStepKind::CountdownTick:
      dlg.OnSeatTimer(s.Chair(), s.SecondsLeft(), s.StartCountdown() ? startId : turnId);
      break;
  }
}

// Whether an input has its window drawn: one input in kPaintEvery, picked by
// its bytes, so a saved input draws again when it is run alone. Drawing the
// whole table costs far more than the steps, and every drawn input reaches
// the drawing code with the state its steps left.
constexpr std::uint32_t kPaintEvery = 32;
inline bool DrawsWindow(const std::uint8_t* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash % kPaintEvery == 0;
}

// Ends an input on a table harness (host, dlg, TakeRequests): what the steps
// posted is handled, with the clock moved on by `runMs` when the client's
// timers must fire, the window drawn when DrawsWindow picks the input, and
// the logs the table keeps (requests, sounds, chat lines, the host's log)
// emptied, so an input that leaks nothing ends with no more memory than it
// began with and the leak checker has no reason to scan the heap after it.
template <class Table>
void EndClientInput(Table& table, const std::uint8_t* data, std::size_t size, std::uint64_t runMs = 0) {
  table.host.SetPaintOnRead(true);
  if (runMs > 0) {
    table.host.RunFor(runMs);
  } else {
    table.host.Pump();
  }
  auto& dlg = *table.dlg;
  if (DrawsWindow(data, size) && dlg.GetSafeHwnd()) table.host.PaintNow(dlg.GetSafeHwnd());
  table.TakeRequests();
  if constexpr (requires { dlg.m_PlayedFiles; }) dlg.m_PlayedFiles.clear();
  if constexpr (requires { dlg.ForgetLogs(); }) dlg.ForgetLogs();
  table.host.ForgetHistory();
}

}  // namespace tctest
