/*
 * Checks that a record reaches its handler only when reading it succeeded. A table pairs each read
 * result with a record and the handler's answer; the dispatcher gets a generic callable that picks
 * an overload by the record's type, and the handler leaves its name and value behind as a trace.
 */
#include "common/client/RecordDispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

struct tagStart {
  int chair;
};
struct tagEnd {
  int score;
};
using Record = std::variant<std::monostate, tagStart, tagEnd>;

// A client's overloaded handlers: each says which ran and answers its own.
struct Handlers {
  std::string ran;
  bool answer = true;
  bool Handle(const tagStart& r) {
    ran = "start " + std::to_string(r.chair);
    return answer;
  }
  bool Handle(const tagEnd& r) {
    ran = "end " + std::to_string(r.score);
    return answer;
  }
};

TEST(RecordDispatch, TheRecordGoesToItsHandlerOnlyWhenItWasRead) {
  using tc::ReadResult;
  struct Case {
    ReadResult result;
    Record record;
    bool handlerAnswer;
    bool accepted;
    // Empty when no handler may run. The two bad-read rows carry a filled record to show that the
    // result alone holds it back.
    const char* ran;
  };
  const Case cases[] = {
      {ReadResult::Ok, tagStart{2}, true, true, "start 2"},
      {ReadResult::Ok, tagEnd{-5}, true, true, "end -5"},
      {ReadResult::Ok, tagEnd{7}, false, false, "end 7"},  // the handler's answer
      {ReadResult::Ok, std::monostate{}, true, false, ""},
      {ReadResult::Ignored, std::monostate{}, true, true, ""},
      {ReadResult::BadSize, tagStart{1}, true, false, ""},
      {ReadResult::BadContent, tagStart{1}, true, false, ""},
      {ReadResult::Unknown, std::monostate{}, true, false, ""},
  };
  for (const Case& c : cases) {
    Handlers handlers;
    handlers.answer = c.handlerAnswer;
    // The callable has no overload for std::monostate, so the dispatcher must never call it with
    // one.
    const bool accepted =
        common::DispatchRecord(c.result, c.record, [&](const auto& r) { return handlers.Handle(r); });
    EXPECT_EQ(accepted, c.accepted) << static_cast<int>(c.result) << " " << c.ran;
    EXPECT_EQ(handlers.ran, c.ran) << static_cast<int>(c.result);
  }
}

}  // namespace
