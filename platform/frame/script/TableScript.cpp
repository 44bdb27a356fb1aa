// Reader of table scripts: one line at a time into tokens (words, quoted
// strings, key=value pairs), each line checked whole before it is kept.
#include "platform/frame/script/TableScript.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>

namespace tableframe {
namespace {

// One piece of a line, made by Tokenize and then read by position. `leave` sets only value, while
// `name="Al"` sets key to `name`, value to `Al` and quoted. An empty key is how the later checks
// recognise a plain word.
struct Token {
  std::string key;    // empty for a plain word
  std::string value;  // the word, or the value of key=value
  bool quoted = false;
};

// Thrown by any check on a line and carries only the reason. ParseTableScript knows the line
// number and puts it in front, so the helpers need not be told where they are.
class LineError {
 public:
  explicit LineError(std::string what) : text(std::move(what)) {}
  std::string text;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits a line; '#' outside quotes starts a comment.
std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  // Reads from the shared index i and leaves it on the first character not taken, which the caller
  // then inspects to tell a key from a plain word.
  auto readValue = [&](Token* t) {
    if (i < line.size() && line[i] == '"') {
      t->quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // A backslash that ends the line leaves `closed` false, so it is reported as
          // unterminated text.
          if (i >= line.size()) break;
          char e = line[i++];
          if (e != '"' && e != '\\') throw LineError(std::string("unknown escape \\") + e);
          c = e;
        }
        // Inside quotes spaces, '=' and '#' reach this line as ordinary text; only the quote and
        // the backslash are special.
        t->value.push_back(c);
      }
      if (!closed) throw LineError("unterminated quoted text");
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#')
        throw LineError("text runs on after a closing quote");
      return;
    }
    // '=' ends the word only while no key is set. In `a=b=c` the first call stops after `a`, and
    // the second, with the key filled in, takes `b=c` as the value.
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#' && line[i] != '"' &&
           (t->key.empty() ? line[i] != '=' : true))
      t->value.push_back(line[i++]);
  };
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    Token t;
    readValue(&t);
    if (!t.quoted && i < line.size() && line[i] == '=') {
      ++i;
      // The key has to be in place before the second readValue, which looks at it to decide
      // whether '=' may be part of the text. The clear is needed because a moved-from string has
      // no promised content.
      t.key = std::move(t.value);
      t.value.clear();
      if (t.key.empty()) throw LineError("'=' without a name");
      readValue(&t);
    } else if (!t.quoted && i < line.size() && line[i] == '"') {
      throw LineError("quote inside a word");
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

// Reads a whole number in decimal, or in hex after `0x`: `0x1F` gives 31. The text must be used up
// to its last character, so `12ab` fails. A value too large for T is an error from from_chars and
// does not wrap: 70000 is refused for a 16-bit field.
template <class T>
T Number(const std::string& text, const char* what, T minValue, T maxValue) {
  T value{};
  const char* first = text.data();
  const char* last = text.data() + text.size();
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    first += 2;
    base = 16;
  }
  auto [ptr, ec] = std::from_chars(first, last, value, base);
  if (text.empty() || ec != std::errc() || ptr != last || value < minValue || value > maxValue)
    throw LineError(std::string("bad ") + what + " '" + text + "' (" + std::to_string(minValue) + " to " +
                    std::to_string(maxValue) + ")");
  return value;
}

// Adds the bytes of one token to `out`, two digits a byte in either case: `a5` gives 10 * 16 + 5 =
// 165. The length limit is tested on the whole of `out`, so it holds for a record spread over
// several tokens.
void AppendHex(const std::string& text, std::vector<std::uint8_t>* out) {
  if (text == "-") return;  // an empty record written out
  if (text.size() % 2 != 0) throw LineError("odd number of hex digits in '" + text + "'");
  for (std::size_t k = 0; k < text.size(); k += 2) {
    int hi = HexDigit(text[k]);
    int lo = HexDigit(text[k + 1]);
    if (hi < 0 || lo < 0) throw LineError("bad hex '" + text + "'");
    out->push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  if (out->size() > kMaxRecordBytes)
    throw LineError("record longer than " + std::to_string(kMaxRecordBytes) + " bytes");
}

// Joins the tokens from `first` up to but not including `last` into one record, so `0a000000 05`
// and `0a00000005` mean the same five bytes. An empty range gives an empty record.
std::vector<std::uint8_t> HexFrom(const std::vector<Token>& tokens, std::size_t first, std::size_t last) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t k = first; k < last; ++k) {
    if (!tokens[k].key.empty() || tokens[k].quoted) throw LineError("expected hex bytes, got '" + tokens[k].value + "'");
    AppendHex(tokens[k].value, &bytes);
  }
  return bytes;
}

// Checks only against the largest table allowed. The script's own chair count may still be unknown
// here, so callers also note the chair in chairLines for Finish to check.
std::uint16_t Chair(const std::string& text) {
  return Number<std::uint16_t>(text, "chair", 0, kMaxChairs - 1);
}

// `n` counts the keyword too: `leave CHAIR` needs 2.
void NeedCount(const std::vector<Token>& t, std::size_t n, const char* usage) {
  if (t.size() != n) throw LineError(std::string("usage: ") + usage);
}

// Refuses key=value tokens in the positions from `from` up to but not including `to`. Without it
// `leave x=2` would pass as chair 2, since the callers read only the value.
void NeedWords(const std::vector<Token>& t, std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to && k < t.size(); ++k)
    if (!t[k].key.empty()) throw LineError("unexpected '" + t[k].key + "='");
}

std::uint8_t StatusValue(const std::string& text) {
  int status = ParseUserStatus(text);
  if (status < 0) throw LineError("bad user status '" + text + "'");
  // The cast loses nothing, as ParseUserStatus returns at most 255.
  return static_cast<std::uint8_t>(status);
}

// A relative path that stays below the folder it is taken in: no '..' part,
// no leading '/'.
bool InOutputFolder(const std::string& file) {
  // front() needs a non-empty string; Step refuses an empty name before it calls this.
  if (file.front() == '/') return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = file.find('/', start);
    std::string_view part(file.data() + start, (end == std::string::npos ? file.size() : end) - start);
    // Whole parts are compared, so `a/../b` is refused while `a..b` is an ordinary name.
    if (part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

bool Flag(const std::string& text, const char* what) { return Number<int>(text, what, 0, 1) != 0; }

// seat/enter CHAIR key=value...
ScriptUser ReadUser(const std::vector<Token>& t) {
  // Shared by `seat` and `enter`; t[0] puts the keyword actually used into the message.
  if (t.size() < 2 || !t[1].key.empty()) throw LineError("usage: " + t[0].value + " CHAIR name=\"...\" ...");
  ScriptUser user;
  user.chair = Chair(t[1].value);
  // A default that differs for each chair, 1002 for chair 2, until an `id=` field replaces it.
  user.userId = 1000u + user.chair;
  bool named = false;
  for (std::size_t k = 2; k < t.size(); ++k) {
    const Token& kv = t[k];
    if (kv.key.empty()) throw LineError("expected key=value, got '" + kv.value + "'");
    if (kv.key == "name") {
      user.name = kv.value;
      named = true;
    } else if (kv.key == "gender") {
      user.gender = Number<std::uint8_t>(kv.value, "gender", 0, 2);
    } else if (kv.key == "score") {
      user.score = Number<std::int64_t>(kv.value, "score", INT64_MIN, INT64_MAX);
    } else if (kv.key == "face") {
      user.face = Number<std::uint16_t>(kv.value, "face", 0, 0xFFFF);
    } else if (kv.key == "status") {
      user.status = StatusValue(kv.value);
    } else if (kv.key == "level") {
      user.level = Number<std::uint32_t>(kv.value, "level", 0, UINT32_MAX);
    } else if (kv.key == "id") {
      user.userId = Number<std::uint32_t>(kv.value, "id", 0, UINT32_MAX);
    } else {
      throw LineError("unknown user field '" + kv.key + "'");
    }
  }
  // The flag records that the field was given, not that it has text, so `name=""` is accepted.
  if (!named) throw LineError("a user needs name=\"...\"");
  return user;
}

// Windows virtual-key codes by name, built on first use. Names must be lower case here because
// KeyValue lowers its text before the lookup.
const std::map<std::string, std::uint32_t, std::less<>>& KeyNames() {
  static const std::map<std::string, std::uint32_t, std::less<>> names = {
      {"return", 0x0D}, {"enter", 0x0D}, {"escape", 0x1B}, {"esc", 0x1B}, {"space", 0x20},   {"tab", 0x09},
      {"back", 0x08},   {"left", 0x25},  {"up", 0x26},     {"right", 0x27}, {"down", 0x28},  {"delete", 0x2E},
      {"f1", 0x70},     {"f2", 0x71},    {"f3", 0x72},     {"f4", 0x73},    {"f5", 0x74},    {"f6", 0x75},
      {"f7", 0x76},     {"f8", 0x77},    {"f9", 0x78},     {"f10", 0x79},   {"f11", 0x7A},   {"f12", 0x7B}};
  return names;
}

// Tries a key name, then a single letter or digit, then a number. The order matters for digits:
// `5` is the key labelled 5, code 0x35, while code 5 itself has to be written `0x5`. Letters give
// their upper-case code, so `a` is 0x41.
std::uint32_t KeyValue(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto it = KeyNames().find(text);
  if (it != KeyNames().end()) return it->second;
  if (text.size() == 1 && std::isalnum(static_cast<unsigned char>(text[0])))
    return static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(text[0])));
  return Number<std::uint32_t>(text, "key", 1, 0xFE);
}

// Collects the script over one pass: Line is called for each line in order, then Finish once, and
// only then is `script` complete. A throw from either ends the pass, so half-filled members are
// never used afterwards.
class Reader {
 public:
  void Line(std::string_view text, int number) {
    std::vector<Token> t = Tokenize(text);
    // Blank and comment-only lines change nothing here, but the caller has counted them, so
    // reported numbers match the text.
    if (t.empty()) return;
    if (!t[0].key.empty() || t[0].quoted) throw LineError("a line starts with a keyword");
    const std::string& word = t[0].value;
    if (word == "table" || word == "seat" || word == "me" || word == "task" || word == "ignore") {
      // The link hands the table, seats and tasks over in one go before it runs a step, so a later
      // header line could not take effect at its place in the script.
      if (!script.steps.empty()) throw LineError("'" + word + "' belongs before the first step");
      Header(word, t, number);
      return;
    }
    ScriptStep step;
    // Set before Step runs, because Step copies it into chairLines. The step is stored only after
    // Step returns, so a refused line adds none.
    step.line = number;
    Step(word, t, &step);
    script.steps.push_back(std::move(step));
  }

  // `ignore` and `seat` are finished in their own branches; `table`, `me` and `task` share the
  // key=value loop below.
  void Header(const std::string& word, const std::vector<Token>& t, int number) {
    if (word == "ignore") {
      if (t.size() < 2) throw LineError("usage: ignore SUB...");
      NeedWords(t, 1, t.size());
      for (std::size_t k = 1; k < t.size(); ++k)
        script.ignored.push_back(Number<std::uint16_t>(t[k].value, "sub-command", 0, 0xFFFF));
      return;
    }
    if (word == "seat") {
      ScriptUser user = ReadUser(t);
      // Two seats may not name the same chair. This covers `seat` lines only; an `enter` step is
      // not compared with them.
      for (const ScriptUser& u : script.seats)
        if (u.chair == user.chair) throw LineError("chair " + std::to_string(user.chair) + " is already taken");
      chairLines.emplace_back(user.chair, number);
      script.seats.push_back(std::move(user));
      return;
    }
    if (word == "me") {
      if (t.size() < 2 || !t[1].key.empty()) throw LineError("usage: me CHAIR [watching=0|1] [lookon=0|1] [userlookon=0|1]");
      script.meChair = Chair(t[1].value);
      chairLines.emplace_back(script.meChair, number);
    }
    // For `me` the chair at position 1 has been read already, so its fields begin at 2.
    for (std::size_t k = (word == "me" ? 2 : 1); k < t.size(); ++k) {
      const Token& kv = t[k];
      if (kv.key.empty()) throw LineError("expected key=value, got '" + kv.value + "'");
      // Each branch tests keyword and field together, so a field on the wrong line, such as
      // `watching=1` after `table`, falls through to the unknown-field error.
      if (word == "table" && kv.key == "kind") {
        script.tableKind = Number<std::uint16_t>(kv.value, "table kind", 0, 0xFFFF);
      } else if (word == "table" && kv.key == "chairs") {
        // The minimum of 1 keeps 0 free to mean "not given", which Finish relies on.
        script.chairCount = Number<std::uint16_t>(kv.value, "chair count", 1, kMaxChairs);
      } else if (word == "table" && kv.key == "autoready") {
        script.autoReady = Flag(kv.value, "autoready") ? 1 : 0;
      } else if (word == "table" && kv.key == "room") {
        script.room = kv.value;
      } else if (word == "table" && kv.key == "number") {
        script.tableNumber = Number<int>(kv.value, "table number", 0, 9999);
      } else if (word == "me" && kv.key == "watching") {
        script.watching = Flag(kv.value, "watching");
      } else if (word == "me" && kv.key == "lookon") {
        script.allowLookon = Flag(kv.value, "lookon");
      } else if (word == "me" && kv.key == "userlookon") {
        script.allowUserLookon = Flag(kv.value, "userlookon");
      } else if (word == "task" && kv.key == "name") {
        task.name = kv.value;
      } else if (word == "task" && kv.key == "progress") {
        task.progress = Number<std::uint16_t>(kv.value, "progress", 0, 0xFFFF);
      } else if (word == "task" && kv.key == "goal") {
        task.goal = Number<std::uint16_t>(kv.value, "goal", 0, 0xFFFF);
      } else {
        throw LineError("unknown field '" + kv.key + "' for '" + word + "'");
      }
    }
    if (word == "task") {
      script.tasks.push_back(task);
      // `task` is reused for each task line. Without the reset a line that leaves out `goal` would
      // inherit the one before it.
      task = {};
    }
  }

  // Fills `s` for one keyword. Branches check the token count before they index into `t`, and
  // those that name a chair also add it to chairLines for the check in Finish.
  void Step(const std::string& word, const std::vector<Token>& t, ScriptStep* s) {
    if (word == "scene") {
      if (t.size() < 2) throw LineError("usage: scene STATUS HEX...");
      NeedWords(t, 1, t.size());
      s->kind = StepKind::kScene;
      s->status = Number<std::uint8_t>(t[1].value, "game status", 0, 255);
      // With no hex tokens the record is empty, and the link delivers it as a null pointer with
      // size 0.
      s->data = HexFrom(t, 2, t.size());
    } else if (word == "message") {
      if (t.size() < 2) throw LineError("usage: message SUB HEX...");
      NeedWords(t, 1, t.size());
      s->kind = StepKind::kMessage;
      s->sub = Number<std::uint16_t>(t[1].value, "sub-command", 0, 0xFFFF);
      s->data = HexFrom(t, 2, t.size());
    } else if (word == "enter") {
      s->kind = StepKind::kEnter;
      s->user = ReadUser(t);
      // Copied out of the user so that an `enter` step carries its chair in the same field as the
      // other chair steps.
      s->chair = s->user.chair;
      chairLines.emplace_back(s->chair, s->line);
    } else if (word == "leave") {
      NeedCount(t, 2, "leave CHAIR");
      NeedWords(t, 1, 2);
      s->kind = StepKind::kLeave;
      s->chair = Chair(t[1].value);
      chairLines.emplace_back(s->chair, s->line);
    } else if (word == "status") {
      NeedCount(t, 3, "status CHAIR STATUS");
      NeedWords(t, 1, 3);
      s->kind = StepKind::kStatus;
      s->chair = Chair(t[1].value);
      s->status = StatusValue(t[2].value);
      chairLines.emplace_back(s->chair, s->line);
    } else if (word == "score") {
      NeedCount(t, 3, "score CHAIR SCORE");
      NeedWords(t, 1, 3);
      s->kind = StepKind::kScore;
      s->chair = Chair(t[1].value);
      s->score = Number<std::int64_t>(t[2].value, "score", INT64_MIN, INT64_MAX);
      chairLines.emplace_back(s->chair, s->line);
    } else if (word == "lookon") {
      NeedCount(t, 2, "lookon 0|1");
      NeedWords(t, 1, 2);
      s->kind = StepKind::kLookon;
      s->allow = Flag(t[1].value, "lookon");
    } else if (word == "expect") {
      Expect(t, s);
    } else if (word == "wait") {
      NeedCount(t, 2, "wait MS");
      NeedWords(t, 1, 2);
      s->kind = StepKind::kWait;
      // The upper limit is one day: 24 * 60 * 60 * 1000 ms.
      s->ms = Number<std::uint32_t>(t[1].value, "wait", 0, 86400000);
    } else if (word == "click") {
      if (t.size() < 3 || t.size() > 4) throw LineError("usage: click X Y [right|double]");
      NeedWords(t, 1, t.size());
      s->kind = StepKind::kClick;
      s->x = Number<int>(t[1].value, "x", -32768, 32767);
      s->y = Number<int>(t[2].value, "y", -32768, 32767);
      // Without a fourth word, or with `left`, the step keeps its default button.
      if (t.size() == 4) {
        if (t[3].value == "right") s->button = 1;
        else if (t[3].value == "double") s->doubleClick = true;
        else if (t[3].value != "left") throw LineError("bad button '" + t[3].value + "'");
      }
    } else if (word == "press" || word == "release") {
      if (t.size() != 3) throw LineError("usage: " + word + " X Y");
      NeedWords(t, 1, 3);
      s->kind = word == "press" ? StepKind::kPress : StepKind::kRelease;
      s->x = Number<int>(t[1].value, "x", -32768, 32767);
      s->y = Number<int>(t[2].value, "y", -32768, 32767);
    } else if (word == "key") {
      NeedCount(t, 2, "key NAME");
      NeedWords(t, 1, 2);
      s->kind = StepKind::kKey;
      s->key = KeyValue(t[1].value);
    } else if (word == "screenshot") {
      NeedCount(t, 2, "screenshot FILE");
      NeedWords(t, 1, 2);
      s->kind = StepKind::kScreenshot;
      s->file = t[1].value;
      // This test must come before InOutputFolder, which looks at the first character.
      if (s->file.empty()) throw LineError("screenshot needs a file name");
      if (!InOutputFolder(s->file))
        throw LineError("screenshot takes a file under the output folder, not '" + s->file + "'");
    } else {
      throw LineError("unknown keyword '" + word + "'");
    }
  }

  // Takes a trailing `within MS` off first and treats `end` as the line's length from then on. For
  // `expect 1 15 within 500`, five tokens, ms becomes 500 and end 3, which leaves sub-command 1
  // and the single byte 0x15.
  void Expect(const std::vector<Token>& t, ScriptStep* s) {
    s->kind = StepKind::kExpect;
    s->ms = kDefaultExpectMs;
    std::size_t end = t.size();
    // The test on `end` keeps `end - 2` from going below zero. `expect within 500` passes it, is
    // cut to one token and then gets the usage error.
    if (end >= 2 && t[end - 2].key.empty() && t[end - 2].value == "within") {
      s->ms = Number<std::uint32_t>(t[end - 1].value, "wait", 0, 86400000);
      end -= 2;
    }
    if (end < 2) throw LineError("usage: expect SUB HEX... | ready | switch | chat text=\"...\" [within MS]");
    // Handled before NeedWords, which would refuse the `text=` token.
    if (t[1].key.empty() && t[1].value == "chat") {
      if (end != 3 || t[2].key != "text") throw LineError("usage: expect chat text=\"...\" [within MS]");
      s->expect = ExpectKind::kChat;
      // Kept as the bytes written in the script; the link compares them one for one with the chat
      // text the client sends.
      s->data.assign(t[2].value.begin(), t[2].value.end());
      return;
    }
    NeedWords(t, 1, end);
    if (t[1].value == "ready" || t[1].value == "switch") {
      if (end != 2) throw LineError("'expect " + t[1].value + "' takes no bytes");
      s->expect = t[1].value == "ready" ? ExpectKind::kReady : ExpectKind::kSwitchTable;
      return;
    }
    s->expect = ExpectKind::kData;
    s->sub = Number<std::uint16_t>(t[1].value, "sub-command", 0, 0xFFFF);
    s->data = HexFrom(t, 2, end);
  }

  // Runs after the last line because a `table` line may follow the seats it limits. Without
  // `chairs=` the count is the highest chair named plus one: chairs 0 and 2 give a table of 3, and
  // no named chair gives 1.
  void Finish() {
    if (script.chairCount == 0) {
      int highest = 0;
      for (auto& [chair, line] : chairLines) highest = std::max<int>(highest, chair);
      script.chairCount = static_cast<std::uint16_t>(highest + 1);
    }
    // Entries are in the order of the text, so the first bad line is the one reported. It travels
    // with the error because the caller's counter is already at the last line.
    for (auto& [chair, line] : chairLines)
      if (chair >= script.chairCount)
        throw std::pair<int, LineError>(line, LineError("chair " + std::to_string(chair) + " is not at a table of " +
                                                        std::to_string(script.chairCount)));
  }

  TableScript script;
  ScriptTask task;
  // Each chair named so far, with the line that named it.
  std::vector<std::pair<std::uint16_t, int>> chairLines;
};

}  // namespace

// Returns true and fills `out`, or returns false with `out` untouched and a message starting with
// `line N: `. `error` may be null; `out` may not.
bool ParseTableScript(std::string_view text, TableScript* out, std::string* error) {
  Reader reader;
  int number = 0;
  std::size_t pos = 0;
  try {
    // `<=` lets an empty text count as one empty line, as does the end of a text that closes with
    // a newline. At the last line `end` is the size, so `pos` becomes size + 1 and the loop stops.
    while (pos <= text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      ++number;
      std::string_view line = text.substr(pos, end - pos);
      // Applies to the whole line, comments included, since it runs before Tokenize.
      if (line.find('\0') != std::string_view::npos) throw LineError("a zero byte in the text");
      reader.Line(line, number);
      pos = end + 1;
    }
    reader.Finish();
  } catch (const LineError& e) {
    if (error) *error = "line " + std::to_string(number) + ": " + e.text;
    return false;
  } catch (const std::pair<int, LineError>& e) {
    if (error) *error = "line " + std::to_string(e.first) + ": " + e.second.text;
    return false;
  }
  *out = std::move(reader.script);
  return true;
}

// The reverse of AppendHex, in lower case: byte 0xA5 gives `a5`. With size 0 `data` is not read
// and may be null.
std::string ToHex(const void* data, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t k = 0; k < size; ++k) {
    hex.push_back(digits[bytes[k] >> 4]);
    hex.push_back(digits[bytes[k] & 15]);
  }
  return hex;
}

// Gives a request the wording of an `expect` line, for the link's log and its mismatch messages.
// Sub-command 1 with the byte 0x15 becomes `1 15`; without data only the number remains.
std::string DescribeRequest(ExpectKind kind, std::uint16_t sub, const void* data, std::size_t size) {
  if (kind == ExpectKind::kReady) return "ready";
  if (kind == ExpectKind::kSwitchTable) return "switch";
  if (kind == ExpectKind::kChat) return "chat text=\"" + std::string(static_cast<const char*>(data), size) + "\"";
  std::string text = std::to_string(sub);
  if (size > 0) text += " " + ToHex(data, size);
  return text;
}

// Accepts a name or a decimal number. A name's position in the table is its value, so `ready` and
// `3` both give 3. Returns -1 for anything else, including an empty word, trailing characters or a
// number above 255.
int ParseUserStatus(std::string_view word) {
  static const char* const names[] = {"none", "free", "sit", "ready", "lookon", "playing", "offline"};
  for (int k = 0; k < 7; ++k)
    if (word == names[k]) return k;
  int value = -1;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || ec != std::errc() || ptr != word.data() + word.size() || value < 0 || value > 255) return -1;
  return value;
}

}  // namespace tableframe
