// Resource script tokenizer and parser.

#include "hge/parse/ResourceScript.h"

#include <cstdlib>
#include <cstring>

namespace hge {

namespace {

// Turns resource scripts into ResourceDesc records. ParseScript gets a script's text from the
// sink, runs a tokenizer over it, and for each item builds a record, lets ParseBlock and
// ParseParameter fill it, and hands it back to the sink; an Include calls ParseScript again with a
// tokenizer of its own. The tokenizer holds one current token, so each step has to leave it where
// the next expects it, and the returned codes say which token that is. Errors are logged through
// the sink and parsing goes on from the next point it can recognize.
struct Keyword {
  const char* word;
  int code;
};

// Searched in this order; a keyword matches when the text begins with it.
constexpr Keyword kKeywords[] = {
    {"=", TTEQUALS}, {":", TTBASED}, {",", TTSEPARATOR}, {"{", TTOPENBLOCK}, {"}", TTCLOSEBLOCK},
    {"true", TTBOOL}, {"false", TTBOOL},
    {"Include", TTRES_INCLUDE}, {"Resource", TTRES_RESOURCE}, {"Texture", TTRES_TEXTURE}, {"Sound", TTRES_SOUND},
    {"Music", TTRES_MUSIC}, {"Stream", TTRES_STREAM}, {"Target", TTRES_TARGET}, {"Sprite", TTRES_SPRITE},
    {"Animation", TTRES_ANIMATION}, {"Font", TTRES_FONT}, {"Particle", TTRES_PARTICLE},
    {"Distortion", TTRES_DISTORT}, {"StringTable", TTRES_STRTABLE}, {"Button", TTRES_BUTTON},
    {"Cnfont", TTRES_CNFONT}, {"Rect", TTRES_RECT},
    {"filename", TTPAR_FILENAME}, {"resgroup", TTPAR_RESGROUP}, {"mipmap", TTPAR_MIPMAP},
    {"amplify", TTPAR_AMPLIFY}, {"size", TTPAR_SIZE}, {"zbuffer", TTPAR_ZBUFFER}, {"texture", TTPAR_TEXTURE},
    {"rect", TTPAR_RECT}, {"hotspot", TTPAR_HOTSPOT}, {"blendmode", TTPAR_BLENDMODE}, {"color", TTPAR_COLOR},
    {"zorder", TTPAR_ZORDER}, {"flip", TTPAR_FLIP}, {"scale", TTPAR_SCALE}, {"proportion", TTPAR_PROPORTION},
    {"rotation", TTPAR_ROTATION}, {"frames", TTPAR_FRAMES}, {"fps", TTPAR_FPS}, {"mode", TTPAR_MODE},
    {"tracking", TTPAR_TRACKING}, {"spacing", TTPAR_SPACING}, {"sprite", TTPAR_SPRITE}, {"mesh", TTPAR_MESH},
    {"id", TTPAR_ID}, {"point", TTPAR_POINT}, {"fontname", TTPAR_FONTNAME}, {"facesize", TTPAR_FACESIZE},
    {"bold", TTPAR_BOLD}, {"italic", TTPAR_ITALIC}, {"antialias", TTPAR_ANTIALIAS},
    {"COLORMUL", TTCON_COLORMUL}, {"COLORADD", TTCON_COLORADD}, {"ALPHABLEND", TTCON_ALPHABLND},
    {"ALPHAADD", TTCON_ALPHAADD}, {"ZWRITE", TTCON_ZWRITE}, {"NOZWRITE", TTCON_NOZWRITE},
    {"FORWARD", TTCON_FORWARD}, {"REVERSE", TTCON_REVERSE}, {"PINGPONG", TTCON_PINGPONG},
    {"NOPINGPONG", TTCON_NOPINGPONG}, {"LOOP", TTCON_LOOP}, {"NOLOOP", TTCON_NOLOOP}, {"CIRCLE", TTCON_CIRCLE},
    {"RECT", TTCON_RECT}, {"ALPHA", TTCON_ALPHA},
};

bool IsHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// This range test and the next need the enum to keep type words together (11 to 26) and parameter
// words together (29 to 58). Include counts as a type word, so skipping stops at it too.
bool IsTypeWord(int code) { return code >= TTRES__FIRST && code <= TTRES__LAST; }
bool IsParamWord(int code) { return code >= TTPAR__FIRST && code <= TTPAR__LAST; }

// Names are cut the same way when declared and when looked up, or a long base name would not be
// found. As tokens also stop at 127 characters, the cut takes effect only if kMaxToken is raised.
std::string Cut(const std::string& s) { return s.size() > ResourceDesc::kMaxText ? s.substr(0, ResourceDesc::kMaxText) : s; }

// Tokens until the next type word or the end.
int SkipToNextItem(CHgeScriptTokenizer& tz) {
  // Reads on before the first test, so the token current at the call is dropped even if it is a
  // type word.
  int code = tz.NextToken();
  while (code != TTEND && !IsTypeWord(code)) code = tz.NextToken();
  return code;
}

}  // namespace

// Keeps the pointer and not a copy: the text must outlive the tokenizer. A null text reads as an
// empty script.
CHgeScriptTokenizer::CHgeScriptTokenizer(const std::string& scriptName, const char* text, ScriptSink* sink)
    : name_(scriptName), script_(text ? text : ""), sink_(sink) {}

// The tests run in a fixed order: white space and comments, numbers, quoted text, keywords, then
// bare words. At the end of the text the position no longer moves, so further calls keep returning
// TTEND.
int CHgeScriptTokenizer::NextToken() {
  const char* s = script_;
  for (;;) {
    while (IsSpace(s[pos_])) {
      if (s[pos_] == '\n') ++line_;
      ++pos_;
    }
    // A comment is skipped up to its line break but not over it, so the loop above counts that
    // line.
    if (s[pos_] != ';') break;
    while (s[pos_] && s[pos_] != '\n') ++pos_;
  }
  tokenStart_ = pos_;
  text_.clear();
  auto take = [this](char c) {
    // A long token keeps its first 127 characters. The rest is still passed over, because the
    // position moves whether or not the character is stored.
    if (text_.size() < kMaxToken) text_.push_back(c);
  };
  char c = s[pos_];
  if (!c) return code_ = TTEND;
  // Any run of digits, points and minus signs counts as one number, so "1-2" is a single token.
  if ((c >= '0' && c <= '9') || c == '.' || c == '-') {
    code_ = TTNUMBER;
    while ((s[pos_] >= '0' && s[pos_] <= '9') || s[pos_] == '.' || s[pos_] == '-') take(s[pos_++]);
    if (IsHexLetter(s[pos_])) {
      code_ = TTSTRING;
      while (IsHexLetter(s[pos_])) take(s[pos_++]);
    }
    return code_;
  }
  // Comes before the keyword search, so a quoted word is a string even if it spells a keyword.
  // There are no escapes: a backslash is an ordinary character.
  if (c == '"') {
    ++pos_;
    while (s[pos_] && s[pos_] != '"' && s[pos_] != '\r' && s[pos_] != '\n') take(s[pos_++]);
    if (s[pos_]) ++pos_;  // the closing character
    return code_ = TTSTRING;
  }
  // The end of the word is not checked, so a longer keyword must stand in the table before one it
  // begins with: were ALPHA ahead of ALPHABLEND, the latter would split into ALPHA and "BLEND".
  // For the same reason a name that begins with a keyword, such as "identity", stays whole only in
  // quotes.
  for (const Keyword& k : kKeywords) {
    std::size_t n = std::strlen(k.word);
    if (std::strncmp(s + pos_, k.word, n) == 0) {
      text_ = k.word;
      pos_ += n;
      return code_ = k.code;
    }
  }
  while (s[pos_] && !IsSpace(s[pos_]) && !std::strchr(",={}:", s[pos_])) take(s[pos_++]);
  // At least one character has been taken, since the punctuation that ends a bare word would have
  // matched as a keyword above. A ';' inside the word does not end it.
  return code_ = TTSTRING;
}

// Code and text stay as they are until NextToken reads the token again. Only one step back is
// possible.
void CHgeScriptTokenizer::PutBack() { pos_ = tokenStart_; }

// A long can be wider than an int, so the value is held within plus or minus 2147483647. Text that
// is no number gives 0.
int CHgeScriptTokenizer::TokenInt() const {
  long v = std::strtol(text_.c_str(), nullptr, 10);
  if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
  if (v < -0x7FFFFFFF) v = -0x7FFFFFFF;
  return static_cast<int>(v);
}

namespace {
// Converting a double outside the range of float is undefined, so large values and infinities are
// held at 3.0e38, just below the float limit, and a NaN becomes 0.
float TokenFloatOf(const std::string& t) {
  double v = std::strtod(t.c_str(), nullptr);
  if (!(v == v)) return 0.0f;
  if (v > 3.0e38) return 3.0e38f;
  if (v < -3.0e38) return -3.0e38f;
  return static_cast<float>(v);
}
}  // namespace

float CHgeScriptTokenizer::TokenFloat() const { return TokenFloatOf(text_); }

// Looks at the first letter only: "TRUE" is true although the keyword is "true", and "1" is false.
bool CHgeScriptTokenizer::TokenBool() const { return !text_.empty() && (text_[0] == 't' || text_[0] == 'T'); }

// Works on the text whatever the token's code: "1F" gives 1, then 1 * 16 + 15 = 31. A character
// that is no hex digit counts as 15, and beyond eight digits the first ones are shifted out.
std::uint32_t CHgeScriptTokenizer::TokenHex() const {
  std::uint32_t v = 0;
  for (char c : text_) {
    std::uint32_t d = 15;
    if (c >= '0' && c <= '9') d = static_cast<std::uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F') d = static_cast<std::uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f') d = static_cast<std::uint32_t>(c - 'a' + 10);
    v = (v << 4) | d;
  }
  return v;
}

void CHgeScriptTokenizer::ScriptError(const char* before, const char* after) const {
  if (!sink_) return;
  sink_->Log(name_ + ", line " + std::to_string(line_) + ": " + before + "'" + (text_.empty() ? "<EOF>" : text_) +
             "'" + after);
}

// ---- parser ------------------------------------------------------------------------------
bool ScriptParser::TypeTakes(int type, int p) {
  // A parameter refused here is reported by ParseBlock and its values are skipped, so a new
  // parameter needs an entry here as well as a case in ParseParameter.
  switch (type) {
    case RES_RESOURCE: case RES_SOUND: case RES_STREAM: case RES_STRTABLE:
      return p == TTPAR_FILENAME || p == TTPAR_RESGROUP;
    case RES_TEXTURE: return p == TTPAR_FILENAME || p == TTPAR_RESGROUP || p == TTPAR_MIPMAP;
    case RES_MUSIC: return p == TTPAR_FILENAME || p == TTPAR_RESGROUP || p == TTPAR_AMPLIFY;
    case RES_TARGET: return p == TTPAR_SIZE || p == TTPAR_ZBUFFER || p == TTPAR_RESGROUP;
    case RES_SPRITE:
    case RES_ANIMATION:
      // An animation takes these three and everything a sprite takes.
      if (type == RES_ANIMATION && (p == TTPAR_FRAMES || p == TTPAR_FPS || p == TTPAR_MODE)) return true;
      return p == TTPAR_RESGROUP || p == TTPAR_TEXTURE || p == TTPAR_RECT || p == TTPAR_HOTSPOT ||
             p == TTPAR_BLENDMODE || p == TTPAR_COLOR || p == TTPAR_ZORDER || p == TTPAR_FLIP;
    case RES_FONT:
      return p == TTPAR_FILENAME || p == TTPAR_RESGROUP || p == TTPAR_MIPMAP || p == TTPAR_BLENDMODE ||
             p == TTPAR_COLOR || p == TTPAR_ZORDER || p == TTPAR_SCALE || p == TTPAR_PROPORTION ||
             p == TTPAR_ROTATION || p == TTPAR_TRACKING || p == TTPAR_SPACING;
    case RES_PARTICLE: return p == TTPAR_FILENAME || p == TTPAR_RESGROUP || p == TTPAR_SPRITE;
    case RES_DISTORT:
      return p == TTPAR_RESGROUP || p == TTPAR_TEXTURE || p == TTPAR_RECT || p == TTPAR_MESH ||
             p == TTPAR_BLENDMODE || p == TTPAR_COLOR || p == TTPAR_ZORDER;
    case RES_BUTTON:
      return p == TTPAR_RESGROUP || p == TTPAR_ID || p == TTPAR_RECT || p == TTPAR_TEXTURE || p == TTPAR_POINT;
    case RES_CNFONT:
      return p == TTPAR_RESGROUP || p == TTPAR_FONTNAME || p == TTPAR_FACESIZE || p == TTPAR_BOLD ||
             p == TTPAR_ITALIC || p == TTPAR_ANTIALIAS;
    case RES_RECT: return p == TTPAR_RESGROUP || p == TTPAR_RECT;
    default: return false;
  }
}

// For "size=64,32" the first i() passes '=' and reads 64, the second passes ',' and reads 32. A
// true result means the last value is still the current token and the caller must read on.
bool ScriptParser::ParseParameter(CHgeScriptTokenizer& tz, int param, ResourceDesc& d) {
  // One token (the '=' or ',') is passed over before each value.
  auto next = [&tz]() {
    tz.NextToken();
    tz.NextToken();
  };
  auto f = [&]() { next(); return tz.TokenFloat(); };
  auto i = [&]() { next(); return tz.TokenInt(); };
  auto b = [&]() { next(); return tz.TokenBool(); };
  auto t = [&]() { next(); return Cut(tz.Text()); };
  switch (param) {
    case TTPAR_FILENAME: d.filename = t(); break;
    case TTPAR_RESGROUP: d.group = i(); break;
    case TTPAR_MIPMAP: d.mipmap = b(); break;
    case TTPAR_AMPLIFY: d.amplify = i(); break;
    case TTPAR_SIZE: d.width = i(); d.height = i(); break;
    case TTPAR_ZBUFFER: d.zbuffer = b(); break;
    case TTPAR_TEXTURE: d.texture = t(); break;
    case TTPAR_RECT: d.rectX = f(); d.rectY = f(); d.rectW = f(); d.rectH = f(); break;
    case TTPAR_HOTSPOT: d.hotX = f(); d.hotY = f(); break;
    // Read as hexadecimal text, so the token may come as a number or as a string.
    case TTPAR_COLOR: next(); d.color = tz.TokenHex(); break;
    case TTPAR_ZORDER: d.z = f(); break;
    case TTPAR_FLIP: d.flipX = b(); d.flipY = b(); break;
    case TTPAR_SCALE: d.scale = f(); break;
    case TTPAR_PROPORTION: d.proportion = f(); break;
    case TTPAR_ROTATION: d.rotation = f(); break;
    case TTPAR_FRAMES: d.frames = i(); break;
    case TTPAR_FPS: d.fps = f(); break;
    case TTPAR_TRACKING: d.tracking = f(); break;
    case TTPAR_SPACING: d.spacing = f(); break;
    case TTPAR_SPRITE: d.sprite = t(); break;
    case TTPAR_MESH: d.cols = i(); d.rows = i(); break;
    case TTPAR_ID: d.id = i(); break;
    case TTPAR_POINT: d.pointX = f(); d.pointY = f(); break;
    case TTPAR_FONTNAME: d.fontname = t(); break;
    case TTPAR_FACESIZE: d.facesize = i(); break;
    case TTPAR_BOLD: d.bold = i(); break;
    case TTPAR_ITALIC: d.italic = i(); break;
    case TTPAR_ANTIALIAS: d.antialias = i(); break;
    case TTPAR_BLENDMODE:
    case TTPAR_MODE: {
      // The words change single bits of what the record already holds, from the defaults or from
      // its base. Blend starts at 2, so "COLORADD,ZWRITE" gives 2 | 1 | 4 = 7.
      int& bits = param == TTPAR_BLENDMODE ? d.blend : d.mode;
      // The list has no fixed length; it ends at the first token that is neither '=' nor ','. That
      // token belongs to what follows, hence the false result.
      for (int code = tz.NextToken(); code == TTEQUALS || code == TTSEPARATOR; code = tz.NextToken()) {
        int word = tz.NextToken();
        bool blend = param == TTPAR_BLENDMODE;
        if (blend && word == TTCON_COLORMUL) bits &= ~1;
        else if (blend && word == TTCON_COLORADD) bits |= 1;
        else if (blend && word == TTCON_ALPHABLND) bits |= 2;
        else if (blend && word == TTCON_ALPHAADD) bits &= ~2;
        else if (blend && word == TTCON_ZWRITE) bits |= 4;
        else if (blend && word == TTCON_NOZWRITE) bits &= ~4;
        else if (!blend && word == TTCON_FORWARD) bits &= ~1;
        else if (!blend && word == TTCON_REVERSE) bits |= 1;
        else if (!blend && word == TTCON_PINGPONG) bits |= 2;
        else if (!blend && word == TTCON_NOPINGPONG) bits &= ~2;
        else if (!blend && word == TTCON_LOOP) bits |= 4;
        else if (!blend && word == TTCON_NOLOOP) bits &= ~4;
        else tz.ScriptError("Unsupported value ", ".");
        if (word == TTEND) break;
      }
      return false;
    }
    default: break;
  }
  return true;
}

// Returns the code that ended the block, so ParseScript knows whether to read on or to treat the
// current token as the start of the next item.
int ScriptParser::ParseBlock(CHgeScriptTokenizer& tz, ResourceDesc& desc) {
  int code = tz.NextToken();
  for (;;) {
    if (code == TTCLOSEBLOCK) return code;
    // A type word here means the block was not closed. Handing it back keeps the next item from
    // being lost.
    if (code == TTEND || IsTypeWord(code)) {
      tz.ScriptError("'}' missed, ", " encountered.");
      return code;
    }
    if (IsParamWord(code) && TypeTakes(desc.type, code)) {
      if (ParseParameter(tz, code, desc)) code = tz.NextToken();
      else code = tz.Code();
      continue;
    }
    tz.ScriptError("Unsupported resource parameter ", ".");
    // Passes over the unknown parameter's values. At least one token is read before the test, so a
    // known parameter that this type does not take cannot hold the loop in place.
    do {
      code = tz.NextToken();
    } while (code != TTEND && !IsTypeWord(code) && !IsParamWord(code) && code != TTCLOSEBLOCK);
  }
}

// A null caller marks the outermost script. With a caller, its current token is the script's name,
// which is what its error messages quote.
void ScriptParser::ParseScript(CHgeScriptTokenizer* caller, const std::string& name) {
  for (const std::string& p : parsed_) {
    if (p == name) {
      if (caller) caller->ScriptError("Script ", " already has been parsed.");
      return;
    }
  }
  std::string text;
  if (!sink_->LoadScript(name, &text)) {
    if (caller) caller->ScriptError("Script ", " not found.");
    else sink_->Log("Script '" + name + "' not found.");
    return;
  }
  // Bounds the recursion: up to 64 scripts can be open inside one another.
  if (depth_ >= 64) {
    if (caller) caller->ScriptError("Script ", " is included too deeply.");
    return;
  }
  // The text ends at its first zero byte, as a C string would.
  text = std::string(text.c_str());
  // Listed before its body is read, so a script that includes itself, directly or through others,
  // is refused.
  parsed_.push_back(name);
  ++depth_;
  // The tokenizer points into text, which must not change from here on.
  CHgeScriptTokenizer tz(name, text.c_str(), sink_);
  int code = tz.NextToken();
  while (code != TTEND) {
    if (code == TTRES_INCLUDE) {
      tz.NextToken();
      // The name passed refers to this tokenizer's own token. It stays valid because the included
      // script moves another tokenizer.
      ParseScript(&tz, tz.Text());
      code = tz.NextToken();
      continue;
    }
    if (!IsTypeWord(code)) {
      tz.ScriptError("Unrecognized resource specificator ", ".");
      code = SkipToNextItem(tz);
      continue;
    }
    // Token codes become type indices: Texture, 13, becomes 13 - 11 = 2, RES_TEXTURE.
    int type = code - TTRES__FIRST;
    tz.NextToken();
    std::string resName = Cut(tz.Text());
    // The first definition wins, and a repeated one is skipped up to the next type word.
    if (sink_->Find(type, resName)) {
      tz.ScriptError("Resource ", " of the same type already has been defined.");
      code = SkipToNextItem(tz);
      continue;
    }
    const ResourceDesc* base = nullptr;
    // A base must be of the same type and declared earlier. If it is not found, the item is still
    // read, starting from the defaults.
    if (tz.NextToken() == TTBASED) {
      tz.NextToken();
      base = sink_->Find(type, Cut(tz.Text()));
      if (!base) tz.ScriptError("Base resource ", " is not defined.");
      tz.NextToken();
    }
    if (tz.Code() != TTOPENBLOCK) {
      tz.ScriptError("Illegal resource syntax, ", " found; '{' expected.");
      // A type word found here already starts the next item, and SkipToNextItem would read past
      // it.
      code = (tz.Code() == TTEND || IsTypeWord(tz.Code())) ? tz.Code() : SkipToNextItem(tz);
      continue;
    }
    // A copy of the base brings its name along, so name and type are set again afterwards.
    ResourceDesc desc = base ? *base : ResourceDesc{};
    desc.type = type;
    desc.name = resName;
    int end = ParseBlock(tz, desc);
    // A block without its '}' is declared too, with the parameters read so far. From here on later
    // items can use the record as their base.
    sink_->Add(desc);
    code = end == TTCLOSEBLOCK ? tz.NextToken() : end;
  }
  --depth_;
}

}  // namespace hge
