// Table scripts: the readable text a table link plays against a client in
// place of a game server (format in docs/table-script.md). Pure: no windows,
// no clock; the frame's script link plays what this reader returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tableframe {

constexpr int kMaxChairs = 8;
constexpr std::size_t kMaxRecordBytes = 16384;  // one server packet at most
constexpr std::size_t kMaxScriptBytes = 4u << 20;  // the largest table script file read
constexpr std::uint32_t kDefaultExpectMs = 1000;

// One seat's user as the script gives it (the name in UTF-8).
struct ScriptUser {
  std::uint16_t chair = 0;
  std::string name;
  std::uint8_t gender = 1;
  std::int64_t score = 0;
  std::uint16_t face = 0;
  std::uint8_t status = 2;  // sitting
  std::uint32_t level = 0;
  std::uint32_t userId = 0;
};

struct ScriptTask {
  std::string name;
  std::uint16_t progress = 0;
  std::uint16_t goal = 0;
};

enum class StepKind {
  kScene,       // status, data
  kMessage,     // sub, data
  kEnter,       // user
  kLeave,       // chair
  kStatus,      // chair, status
  kScore,       // chair, score
  kLookon,      // allow
  kExpect,      // expect, sub, data, ms
  kWait,        // ms
  kClick,       // x, y, button
  kKey,         // key
  kScreenshot,  // file
  kPress,       // x, y: the left button goes down and stays down
  kRelease,     // x, y: the left button comes up
};

// kChat: a chat line the client sends, its text in the step's data.
enum class ExpectKind { kData, kReady, kSwitchTable, kChat };

struct ScriptStep {
  StepKind kind = StepKind::kWait;
  int line = 0;
  std::uint16_t sub = 0;
  std::uint8_t status = 0;
  std::vector<std::uint8_t> data;
  ScriptUser user;
  std::uint16_t chair = 0;
  std::int64_t score = 0;
  bool allow = false;
  ExpectKind expect = ExpectKind::kData;
  std::uint32_t ms = 0;
  int x = 0;
  int y = 0;
  int button = 0;  // 0 left, 1 right
  bool doubleClick = false;
  std::uint32_t key = 0;
  std::string file;
};

struct TableScript {
  std::uint16_t tableKind = 0;
  std::uint16_t chairCount = 0;  // 0 in the text: one more than the highest chair named
  std::uint8_t autoReady = 0;
  std::string room;         // the room's name; empty: none
  int tableNumber = -1;     // the table's number in the room; -1: none
  std::uint16_t meChair = 0;
  bool watching = false;
  bool allowLookon = false;      // a watcher may see the player's hand
  std::optional<bool> allowUserLookon;  // the player lets others watch; unset: the player's choice
  std::vector<ScriptUser> seats;
  std::vector<ScriptTask> tasks;
  // Sub-commands of requests left out of the expectations: records a client
  // sends on the clock, whose number a window's timing decides.
  std::vector<std::uint16_t> ignored;
  std::vector<ScriptStep> steps;
};

// Reads a whole script. On failure returns false with "line N: what" in
// `error` and leaves `out` untouched; nothing of a bad script is played.
bool ParseTableScript(std::string_view text, TableScript* out, std::string* error);

// The request a client sent, in the same words as an `expect` line.
std::string DescribeRequest(ExpectKind kind, std::uint16_t sub, const void* data, std::size_t size);

// Hex text of bytes, lower case, no spaces.
std::string ToHex(const void* data, std::size_t size);

// A status word ("ready", "playing", ...) or number; -1 when neither.
int ParseUserStatus(std::string_view word);

}  // namespace tableframe
