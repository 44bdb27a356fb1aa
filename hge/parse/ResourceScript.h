// The resource script: tokenizer and parser. Pure text processing; what the
// parser declares and logs goes to a ScriptSink, so it runs without an engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hge {

// Token codes.
enum ScriptToken {
  TTEND = 1, TTNUMBER = 2, TTSTRING = 3, TTBOOL = 4,
  TTEQUALS = 5, TTBASED = 6, TTSEPARATOR = 7, TTOPENBLOCK = 8, TTCLOSEBLOCK = 9,
  TTRES__FIRST = 11, TTRES_INCLUDE = 11, TTRES_RESOURCE, TTRES_TEXTURE, TTRES_SOUND, TTRES_MUSIC, TTRES_STREAM,
  TTRES_TARGET, TTRES_SPRITE, TTRES_ANIMATION, TTRES_FONT, TTRES_PARTICLE, TTRES_DISTORT, TTRES_STRTABLE,
  TTRES_BUTTON, TTRES_CNFONT, TTRES_RECT, TTRES__LAST = TTRES_RECT,
  TTPAR__FIRST = 29, TTPAR_FILENAME = 29, TTPAR_RESGROUP, TTPAR_MIPMAP, TTPAR_AMPLIFY, TTPAR_SIZE, TTPAR_ZBUFFER,
  TTPAR_TEXTURE, TTPAR_RECT, TTPAR_HOTSPOT, TTPAR_BLENDMODE, TTPAR_COLOR, TTPAR_ZORDER, TTPAR_FLIP, TTPAR_SCALE,
  TTPAR_PROPORTION, TTPAR_ROTATION, TTPAR_FRAMES, TTPAR_FPS, TTPAR_MODE, TTPAR_TRACKING, TTPAR_SPACING,
  TTPAR_SPRITE, TTPAR_MESH, TTPAR_ID, TTPAR_POINT, TTPAR_FONTNAME, TTPAR_FACESIZE, TTPAR_BOLD, TTPAR_ITALIC,
  TTPAR_ANTIALIAS, TTPAR__LAST = TTPAR_ANTIALIAS,
  TTCON__FIRST = 61, TTCON_COLORMUL = 61, TTCON_COLORADD, TTCON_ALPHABLND, TTCON_ALPHAADD, TTCON_ZWRITE,
  TTCON_NOZWRITE, TTCON_FORWARD, TTCON_REVERSE, TTCON_PINGPONG, TTCON_NOPINGPONG, TTCON_LOOP, TTCON_NOLOOP,
  TTCON_CIRCLE, TTCON_RECT, TTCON_ALPHA, TTCON__LAST = TTCON_ALPHA,
};

// Resource type indices (token code - 11).
enum ResourceType {
  RES_SCRIPT = 0, RES_RESOURCE = 1, RES_TEXTURE, RES_SOUND, RES_MUSIC, RES_STREAM, RES_TARGET, RES_SPRITE,
  RES_ANIMATION, RES_FONT, RES_PARTICLE, RES_DISTORT, RES_STRTABLE, RES_BUTTON, RES_CNFONT, RES_RECT,
  RES_TYPE_COUNT = 16,
};

// Every field a declared resource can carry; each type uses its own subset.
// Texts are cut to the 127 characters the records hold.
struct ResourceDesc {
  static constexpr std::size_t kMaxText = 127;
  int type = 0;
  std::string name;
  int group = 0;
  std::string filename;
  bool mipmap = false;
  int amplify = 50;
  int width = 256, height = 256;
  bool zbuffer = false;
  std::string texture;
  float rectX = 0, rectY = 0, rectW = 0, rectH = 0;
  float hotX = 0, hotY = 0;
  int blend = 2;
  std::uint32_t color = 0xFFFFFFFFu;
  float z = 0.5f;
  bool flipX = false, flipY = false;
  int frames = 1;
  float fps = 12.0f;
  int mode = 4;
  float scale = 1.0f, proportion = 1.0f, rotation = 0.0f, tracking = 0.0f, spacing = 1.0f;
  std::string sprite;
  int cols = 2, rows = 2;
  int id = 0;
  float pointX = 0, pointY = 0;
  std::string fontname;
  int facesize = 12, bold = 0, italic = 0, antialias = 1;
};

// Where the parser's results go.
class ScriptSink {
 public:
  // The script's text; false when it cannot be loaded.
  virtual bool LoadScript(const std::string& name, std::string* text) = 0;
  virtual void Log(const std::string& line) = 0;
  // The first declared record of that type and name, or null.
  virtual const ResourceDesc* Find(int type, const std::string& name) const = 0;
  // Declares a record (the newest of its type).
  virtual void Add(const ResourceDesc& desc) = 0;

 protected:
  ~ScriptSink() = default;
};

class CHgeScriptTokenizer {
 public:
  static constexpr std::size_t kMaxToken = 127;
  CHgeScriptTokenizer(const std::string& scriptName, const char* text, ScriptSink* sink);

  int NextToken();
  // Moves back to the start of the current token.
  void PutBack();
  int Code() const { return code_; }
  const std::string& Text() const { return text_; }
  int Line() const { return line_; }
  const std::string& ScriptName() const { return name_; }

  int TokenInt() const;
  float TokenFloat() const;
  bool TokenBool() const;
  std::uint32_t TokenHex() const;

  void ScriptError(const char* before, const char* after) const;

 private:
  std::string name_;
  const char* script_;
  std::size_t pos_ = 0;
  std::size_t tokenStart_ = 0;
  int line_ = 1;
  int code_ = 0;
  std::string text_;
  ScriptSink* sink_;
};

// Parses scripts into a sink; remembers the names parsed so a script is
// parsed once (Include of one already parsed is refused).
class ScriptParser {
 public:
  explicit ScriptParser(ScriptSink* sink) : sink_(sink) {}
  void ParseScript(CHgeScriptTokenizer* caller, const std::string& name);
  void ForgetParsedScripts() { parsed_.clear(); }
  const std::vector<std::string>& ParsedScripts() const { return parsed_; }

 private:
  int ParseBlock(CHgeScriptTokenizer& tz, ResourceDesc& desc);
  // The parameter's values; false when the list read the following token already.
  bool ParseParameter(CHgeScriptTokenizer& tz, int param, ResourceDesc& desc);
  static bool TypeTakes(int type, int param);

  ScriptSink* sink_;
  std::vector<std::string> parsed_;
  int depth_ = 0;
};

}  // namespace hge
