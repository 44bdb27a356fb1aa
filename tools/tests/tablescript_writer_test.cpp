// The table-script writer: template lines pass through as they are, step
// lines become what their step writes, and a bad step line is refused with
// the template's name, its line and the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tablescript/TableScriptWriter.h"

namespace {

using tablescript::Args;
using tablescript::Error;

// A writer with one step: `@say text=T [times=N] [at=X,Y]`.
tablescript::Writer Sayer() {
  tablescript::Writer writer;
  writer.AddStep("say", [](const Args& args) {
    const long times = args.Integer("times", 1, 3, 1);
    // Without at= both numbers are 0. Their sum ends the written line, so a test can see what was
    // read: 1.5,2.5 gives 4.
    const std::vector<double> at = args.Numbers("at", 2, {0, 0});
    std::vector<std::string> lines;
    // times is at least 1, so text is read at least once, and a missing text= is refused from
    // inside this loop.
    for (long i = 0; i < times; ++i)
      lines.push_back("message 1 " + args.Text("text") + " # " + std::to_string(static_cast<int>(at[0] + at[1])));
    return lines;
  });
  return writer;
}

TEST(TableScriptWriter, CopiesLinesAndWritesSteps) {
  // The template has blanks before an '@', a comment after the values, a CR at the end of a step
  // line, and a last line without a newline, which gets one in the result.
  const std::string table = Sayer().Write("# a table\n"
                                          "me 0\n"
                                          "  @say text=0a times=2 at=1.5,2.5  # two of them\n"
                                          "\n"
                                          "@say text=ff\r\n"
                                          "wait 10",
                                          "/some/where/demo.table.in");
  EXPECT_EQ(table,
            "# Written by the table-script writer from demo.table.in: edit that file, not this one.\n"
            "# a table\nme 0\nmessage 1 0a # 4\nmessage 1 0a # 4\n\nmessage 1 ff # 0\nwait 10\n");
}

// The row with loud=1 fails only after its step has run, when the writer looks for unread keys;
// the other rows fail before the step or within it.
TEST(TableScriptWriter, BadStepLinesNameTheLineAndTheReason) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"@", "t.in:2: a step line names no step"},
      {"@shout text=1", "t.in:2: unknown step 'shout'"},
      {"@say", "t.in:2: text= is missing"},
      {"@say text=1 text=2", "t.in:2: text is given twice"},
      {"@say text", "t.in:2: 'text' is not key=value"},
      {"@say text=1 loud=1", "t.in:2: unknown key loud="},
      {"@say text=1 times=4", "t.in:2: times=4: outside 1 to 3"},
      {"@say text=1 times=2x", "t.in:2: times=2x: not a whole number"},
      {"@say text=1 at=1", "t.in:2: at=1: 2 numbers separated by commas"},
      {"@say text=1 at=1,2,", "t.in:2: at=1,2,: 2 numbers separated by commas"},
      {"@say text=1 at=1,nan", "t.in:2: at=1,nan: not a number"},
  };
  for (const auto& c : cases) {
    try {
      Sayer().Write(std::string("me 0\n") + c.line + "\nwait 1\n", "t.in");
      ADD_FAILURE() << c.line << " was taken";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.line;
    }
  }
}

TEST(TableScriptWriter, HexIsTwoDigitsAByte) {
  // 0x00 and 0x0f show that leading zeros are kept, 0xa0 that the high half comes first.
  const unsigned char bytes[] = {0x00, 0x0f, 0xa0, 0xff};
  EXPECT_EQ(tablescript::Hex(bytes, sizeof(bytes)), "000fa0ff");
  EXPECT_EQ(tablescript::Hex(bytes, 0), "-");
}

}  // namespace
