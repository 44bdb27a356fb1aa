// The resource-script parser on arbitrary text: the input is the main script;
// "inc.res" is the input's second half, so Include chains are reached too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hge/parse/ResourceScript.h"

namespace {

class Sink : public hge::ScriptSink {
 public:
  std::string main, include;
  std::vector<hge::ResourceDesc> records;
  bool LoadScript(const std::string& name, std::string* text) override {
    if (name == "main.res") *text = main;
    else if (name == "inc.res") *text = include;
    else return false;
    return true;
  }
  void Log(const std::string&) override {}
  // The returned pointer leads into records, so it holds only until the next Add, which may move
  // the vector's elements.
  const hge::ResourceDesc* Find(int type, const std::string& name) const override {
    for (const auto& r : records)
      if (r.type == type && r.name == name) return &r;
    return nullptr;
  }
  void Add(const hge::ResourceDesc& d) override {
    // Traps when the parser hands over a type outside 1 to RES_TYPE_COUNT - 1 or a name longer
    // than kMaxText.
    if (d.type <= 0 || d.type >= hge::RES_TYPE_COUNT || d.name.size() > hge::ResourceDesc::kMaxText) __builtin_trap();
    records.push_back(d);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Sink sink;
  std::string text(reinterpret_cast<const char*>(data), size);
  // The main script gets size / 2 + 1 bytes, capped at size: ten bytes split into six and four, a
  // single byte goes wholly to main, and empty input leaves both texts empty.
  sink.main = text.substr(0, size / 2 + 1 > size ? size : size / 2 + 1);
  sink.include = text.substr(sink.main.size());
  hge::ScriptParser parser(&sink);
  parser.ParseScript(nullptr, "main.res");
  return 0;
}
