// The pure readers: resource script tokenizer and parser with its exact log
// lines, the bitmap-font file and the string table.

#include <gtest/gtest.h>

#include <map>

#include "hge/parse/ResourceScript.h"
#include "hge/parse/TextFiles.h"

namespace hge {
namespace {

// Gives the parser its scripts from a map and collects what it logs and declares, so the tests
// need neither a disk nor an engine. Find returns pointers into the vector, which a later Add can
// invalidate, so tests look records up only after parsing has finished.
class FakeSink : public ScriptSink {
 public:
  std::map<std::string, std::string> files;
  std::vector<std::string> log;
  std::vector<ResourceDesc> records;  // newest last

  bool LoadScript(const std::string& name, std::string* text) override {
    auto it = files.find(name);
    // The text is left untouched when the script is unknown; the caller has to go by the result.
    if (it == files.end()) return false;
    *text = it->second;
    return true;
  }
  void Log(const std::string& line) override { log.push_back(line); }
  const ResourceDesc* Find(int type, const std::string& name) const override {
    // Searched from the end, so that the newest of several equal records wins.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
      if (it->type == type && it->name == name) return &*it;
    return nullptr;
  }
  void Add(const ResourceDesc& d) override { records.push_back(d); }

  void Parse(const std::string& name) {
    ScriptParser parser(this);
    // Null stands for the including script: this one is the root, and an error in finding it has
    // no script or line to name.
    parser.ParseScript(nullptr, name);
  }
};

std::vector<std::pair<int, std::string>> Tokens(const char* text) {
  // Runs without a sink, since splitting text needs none. The token's text is copied into the list
  // before the next call replaces it.
  CHgeScriptTokenizer tz("t", text, nullptr);
  std::vector<std::pair<int, std::string>> out;
  for (int code = tz.NextToken(); code != TTEND; code = tz.NextToken()) out.emplace_back(code, tz.Text());
  return out;
}

TEST(ScriptTokenizer, SplitsNumbersColoursKeywordsAndStrings) {
  using V = std::vector<std::pair<int, std::string>>;
  // A colour beginning with digits and going on with letters is one string token, not a number.
  EXPECT_EQ(Tokens("color = 80FFFFFF"), (V{{TTPAR_COLOR, "color"}, {TTEQUALS, "="}, {TTSTRING, "80FFFFFF"}}));
  // Letters may follow digits, but a digit after letters starts a new token. That is why 80FFFFFF
  // stays whole and 80FF0000 falls apart.
  EXPECT_EQ(Tokens("8F0F"), (V{{TTSTRING, "8F"}, {TTSTRING, "0F"}}));
  EXPECT_EQ(Tokens("80FF0000"), (V{{TTSTRING, "80FF"}, {TTNUMBER, "0000"}})) << "letters only after the digits";
  EXPECT_EQ(Tokens("rect=0,-1.5"), (V{{TTPAR_RECT, "rect"}, {TTEQUALS, "="}, {TTNUMBER, "0"}, {TTSEPARATOR, ","},
                                      {TTNUMBER, "-1.5"}}));
  // An unquoted name beginning with a keyword is split after it; quoted it is whole.
  EXPECT_EQ(Tokens("idle \"idle\""), (V{{TTPAR_ID, "id"}, {TTSTRING, "le"}, {TTSTRING, "idle"}}));
  EXPECT_EQ(Tokens("; only a comment\n\n  ; another\r\n"), V{});
  EXPECT_EQ(Tokens("Sprite s:base{}"), (V{{TTRES_SPRITE, "Sprite"}, {TTSTRING, "s"}, {TTBASED, ":"},
                                          {TTSTRING, "base"}, {TTOPENBLOCK, "{"}, {TTCLOSEBLOCK, "}"}}));
  // The line end closes a string that has no closing quote, so the damage stays on that line.
  EXPECT_EQ(Tokens("\"unterminated\nnext"), (V{{TTSTRING, "unterminated"}, {TTSTRING, "next"}}));
  // The characters over the limit are swallowed with the token; they do not come back as a second
  // one.
  std::string longName(300, 'x');
  auto tokens = Tokens(longName.c_str());
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].second.size(), 127u) << "a token holds at most 127 characters";
}

TEST(ScriptTokenizer, ValuesAndHex) {
  CHgeScriptTokenizer tz("t", "80ffFFff Tx 12.5 zz", nullptr);
  // The value readers work on the current token and do not move on, so one token can be read in
  // several ways, as Tx is below.
  tz.NextToken();
  EXPECT_EQ(tz.TokenHex(), 0x80FFFFFFu);
  tz.NextToken();
  EXPECT_TRUE(tz.TokenBool());
  EXPECT_EQ(tz.TokenHex(), 0xFFu) << "other letters count as F";
  tz.NextToken();
  EXPECT_FLOAT_EQ(tz.TokenFloat(), 12.5f);
  // The fraction is cut off: 12.5 reads as 12.
  EXPECT_EQ(tz.TokenInt(), 12);
}

TEST(ScriptParser, DeclaresResourcesWithDefaultsAndParameters) {
  FakeSink sink;
  sink.files["s.res"] =
      "; table art\n"
      "Texture tex { filename = \"t.png\" mipmap = true }\n"
      "Sprite card { texture = tex rect = 0, 0, 64, 32 hotspot = 32, 16 blendmode = COLORADD, ALPHAADD, ZWRITE\n"
      "  color = FF00FF00 zorder = 0.25 flip = true, false }\n"
      "Animation deal { texture = tex rect = 0, 0, 10, 10 frames = 5 fps = 20 mode = REVERSE, PINGPONG, NOLOOP }\n"
      "Button ok { id = 7 rect = 1, 2, 3, 4 texture = tex point = 5, 6 }\n"
      "Cnfont name { fontname = \"SimSun\" facesize = 14 bold = 1 }\n"
      "Target t { size = 128, 64 zbuffer = true }\n"
      "Distortion d { mesh = 4, 3 }\n";
  sink.Parse("s.res");
  // The message is evaluated only when the check fails, and then the log has a first line to show.
  EXPECT_TRUE(sink.log.empty()) << sink.log.front();
  ASSERT_EQ(sink.records.size(), 7u);
  const ResourceDesc* card = sink.Find(RES_SPRITE, "card");
  ASSERT_NE(card, nullptr);
  // The parser keeps the texture as a name and does not resolve it.
  EXPECT_EQ(card->texture, "tex");
  EXPECT_EQ(card->rectW, 64);
  EXPECT_EQ(card->hotY, 16);
  // The words replace the default of 2 instead of adding to it. COLORADD and ZWRITE give 1 and 4,
  // ALPHAADD contributes no bit, and the result is 5.
  EXPECT_EQ(card->blend, 1 | 4);
  EXPECT_EQ(card->color, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(card->z, 0.25f);
  EXPECT_TRUE(card->flipX);
  EXPECT_FALSE(card->flipY);
  const ResourceDesc* deal = sink.Find(RES_ANIMATION, "deal");
  EXPECT_EQ(deal->frames, 5);
  // REVERSE and PINGPONG set 1 and 2; NOLOOP leaves no bit of its own.
  EXPECT_EQ(deal->mode, 1 | 2);
  EXPECT_EQ(deal->blend, 2) << "default";
  EXPECT_EQ(sink.Find(RES_BUTTON, "ok")->id, 7);
  EXPECT_EQ(sink.Find(RES_BUTTON, "ok")->pointY, 6);
  EXPECT_EQ(sink.Find(RES_CNFONT, "name")->fontname, "SimSun");
  EXPECT_EQ(sink.Find(RES_CNFONT, "name")->antialias, 1);
  EXPECT_EQ(sink.Find(RES_TARGET, "t")->height, 64);
  EXPECT_EQ(sink.Find(RES_DISTORT, "d")->rows, 3);
  EXPECT_TRUE(sink.Find(RES_TEXTURE, "tex")->mipmap);
}

TEST(ScriptParser, BaseResourceIsCopiedWithOneOverride) {
  FakeSink sink;
  sink.files["s.res"] =
      "Sprite base { texture = tex rect = 1, 2, 3, 4 hotspot = 5, 6 blendmode = COLORADD zorder = 0.1 }\n"
      "Sprite red : base { color = FFFF0000 }\n";
  sink.Parse("s.res");
  const ResourceDesc* base = sink.Find(RES_SPRITE, "base");
  const ResourceDesc* red = sink.Find(RES_SPRITE, "red");
  ASSERT_TRUE(base && red);
  // The expected record is the base with only name and colour changed, which is the rule for a
  // derived resource.
  ResourceDesc expected = *base;
  expected.name = "red";
  expected.color = 0xFFFF0000u;
  EXPECT_EQ(red->texture, expected.texture);
  EXPECT_EQ(red->rectX, expected.rectX);
  EXPECT_EQ(red->rectH, expected.rectH);
  EXPECT_EQ(red->hotX, expected.hotX);
  EXPECT_EQ(red->blend, expected.blend);
  EXPECT_FLOAT_EQ(red->z, expected.z);
  EXPECT_EQ(red->color, 0xFFFF0000u);
  // The base still has the default colour, so the override went into a copy and not into the
  // shared record.
  EXPECT_EQ(base->color, 0xFFFFFFFFu);
}

TEST(ScriptParser, ErrorsAreLoggedWithScriptLineAndToken) {
  struct Case {
    const char* what;
    const char* script;
    std::vector<std::string> log;
    int records;
  };
  const Case cases[] = {
      {"only comments and blank lines", "; table art\n\n   ; more\r\n\t\n", {}, 0},
      {"same name twice", "Sprite a { }\n\nSprite a { color = 0 }\nSprite b { }",
       {"s.res, line 3: Resource 'a' of the same type already has been defined."}, 2},
      {"missing brace before a type word", "Sprite a { color = FF\nTexture t { }",
       {"s.res, line 2: '}' missed, 'Texture' encountered."}, 2},
      {"missing brace at the end", "Sprite a { color = FF\n", {"s.res, line 2: '}' missed, '<EOF>' encountered."}, 1},
      {"includes itself", "Include s.res\nSprite a {}", {"s.res, line 1: Script 's.res' already has been parsed."}, 1},
      {"include not found", "Include \"x.res\"", {"s.res, line 1: Script 'x.res' not found."}, 0},
      {"unknown base", "Sprite a : nope { }", {"s.res, line 1: Base resource 'nope' is not defined."}, 1},
      {"no block", "Sprite a = { }\nSprite b {}", {"s.res, line 1: Illegal resource syntax, '=' found; '{' expected."}, 1},
      {"not a type", "Widget w { }\nSprite b {}", {"s.res, line 1: Unrecognized resource specificator 'Widget'."}, 1},
      {"parameter of another type", "Sprite a { fps = 3 color = FF }",
       {"s.res, line 1: Unsupported resource parameter 'fps'."}, 1},
      {"unknown blend word", "Sprite a { blendmode = LOOP, COLORADD }",
       {"s.res, line 1: Unsupported value 'LOOP'."}, 1},
  };
  for (const Case& c : cases) {
    // A new sink for each case, since records left from an earlier one would count as duplicates.
    FakeSink sink;
    sink.files["s.res"] = c.script;
    sink.Parse("s.res");
    EXPECT_EQ(sink.log, c.log) << c.what;
    EXPECT_EQ(static_cast<int>(sink.records.size()), c.records) << c.what;
  }
  FakeSink missing;
  missing.Parse("none.res");
  // Without an including script the line has no prefix, unlike the failed include in the table
  // above.
  EXPECT_EQ(missing.log, std::vector<std::string>{"Script 'none.res' not found."});
}

TEST(ScriptParser, IncludeParsesAnotherScriptInPlace) {
  FakeSink sink;
  sink.files["a.res"] = "Texture t1 {}\nInclude b.res\nTexture t3 {}";
  sink.files["b.res"] = "Texture t2 {}\nInclude a.res";
  sink.Parse("a.res");
  // The order is t1, t2, t3: the include is read where it stands. a.res already counts as parsed
  // while it is still being read, and this is what ends the circle.
  ASSERT_EQ(sink.records.size(), 3u);
  EXPECT_EQ(sink.records[1].name, "t2");
  EXPECT_EQ(sink.log, std::vector<std::string>{"b.res, line 2: Script 'a.res' already has been parsed."});
}

TEST(FontFile, ReadsBitmapAndCharLines) {
  const char text[] =
      "[HGEFONT]\r\n\r\nBitmap = font.png\r\nChar=41,1,2,3,4,5,6\nChar = \"A\" , 1 , 2 , 3 , 4 , 5 , 6\n"
      "Char=100,0,0,1,1,0,0\nChar=zz\nOther line\n";
  std::vector<FontFileLine> lines;
  // One less than sizeof leaves out the closing zero, which is not part of the file.
  ASSERT_TRUE(ParseFontFile(text, sizeof text - 1, &lines));
  ASSERT_EQ(lines.size(), 3u) << "a code over 255 and a code without digits are ignored";
  EXPECT_EQ(lines[0].kind, FontFileLine::Bitmap);
  EXPECT_EQ(lines[0].bitmap, "font.png");
  // Both ways of writing a code, hexadecimal 41 and a quoted letter with spaces around the commas,
  // must give the same record. Hexadecimal also explains the ignored line: 100 is 256.
  for (int i : {1, 2}) {
    EXPECT_EQ(lines[i].code, 'A');
    EXPECT_EQ(lines[i].x, 1);
    EXPECT_EQ(lines[i].post, 6);
  }
  // The bitmap name replaces what follows the last backslash of the font's path; without a folder
  // it stands alone.
  EXPECT_EQ(FontBitmapPath("fonts\\small.fnt", "f.png"), "fonts\\f.png");
  EXPECT_EQ(FontBitmapPath("small.fnt", "f.png"), "f.png");

  const char trailing[] = "[HGEFONT] \nChar=41,1,2,3,4,5,6\n";
  EXPECT_FALSE(ParseFontFile(trailing, sizeof trailing - 1, &lines));
  std::string longLine = "[HGEFONT]\nChar=41" + std::string(1000, ' ') + ",1,2,3,4,5,6\n";
  EXPECT_TRUE(ParseFontFile(longLine.data(), longLine.size(), &lines)) << "a long line is cut, not overflowed";
}

TEST(StringTable, ReadsEntriesEscapesAndJoinedLines) {
  const char text[] =
      "[HGESTRINGTABLE]\n; greeting\nhello = \"Hello,\n    world\"\nq=\"say \\\"hi\\\"\\nnow\"\n";
  std::vector<std::pair<std::string, std::string>> entries;
  ASSERT_TRUE(ParseStringTable(text, sizeof text - 1, &entries));
  ASSERT_EQ(entries.size(), 2u);
  // The line break and the four spaces after it shrink to the single space between the words.
  EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"hello", "Hello, world"}));
  EXPECT_EQ(entries[1].second, "say \"hi\"\nnow");

  const char bad[] = "[HGESTRINGTABLE]\na = \"1\"\nb \"2\"\nc = \"3\"";
  // The entry for b has no equals sign. The size of 1 afterwards also shows that the list is
  // emptied at the start, as it held two entries before.
  EXPECT_FALSE(ParseStringTable(bad, sizeof bad - 1, &entries));
  EXPECT_EQ(entries.size(), 1u) << "entries before the error are kept";
  EXPECT_FALSE(ParseStringTable("[HGEFONT]", 9, &entries));
  // Name and value are longer than their limits of 63 and 8191 characters. Both are cut, and the
  // table still counts as well formed.
  std::string huge = "[HGESTRINGTABLE]\n" + std::string(100, 'n') + "=\"" + std::string(10000, 'v') + "\"";
  ASSERT_TRUE(ParseStringTable(huge.data(), huge.size(), &entries));
  EXPECT_EQ(entries[0].first.size(), 63u);
  EXPECT_EQ(entries[0].second.size(), 8191u);
}

}  // namespace
}  // namespace hge
