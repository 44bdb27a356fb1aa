// The table-script writer: copies a template table script line by line and
// hands each `@step key=value ...` line to a step that writes the lines in
// its place (records worked out by a game's own model, say). The steps and
// what they know of a game are the game's; this part knows only the lines.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tablescript {

// A step's refusal; the writer puts the template's name and line before it.
struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The `key=value` words of one step line.
class Args {
 public:
  // Throws Error on a word with no '=' or a key given twice.
  explicit Args(const std::vector<std::string>& words);

  bool Has(std::string_view key) const;
  std::string Text(std::string_view key) const;
  std::string Text(std::string_view key, std::string_view fallback) const;
  // A whole number within [low, high].
  long Integer(std::string_view key, long low, long high) const;
  long Integer(std::string_view key, long low, long high, long fallback) const;
  // `count` finite numbers separated by commas ("535,186").
  std::vector<double> Numbers(std::string_view key, std::size_t count) const;
  std::vector<double> Numbers(std::string_view key, std::size_t count, std::vector<double> fallback) const;
  // Throws Error naming a key no step read.
  void CheckAllRead() const;

 private:
  const std::string& Value(std::string_view key) const;

  std::map<std::string, std::string, std::less<>> m_values;
  mutable std::set<std::string, std::less<>> m_read;
};

// The lines a step writes in place of its line.
using Step = std::function<std::vector<std::string>(const Args&)>;

class Writer {
 public:
  void AddStep(const std::string& name, Step step);
  // The table written from the template text `text` read from `name`; its
  // first line says so. Throws Error "name:line: reason" at the first bad line.
  std::string Write(std::string_view text, std::string_view name) const;

 private:
  std::map<std::string, Step, std::less<>> m_steps;
};

// A record as the table script writes it: two hex digits a byte.
std::string Hex(const void* data, std::size_t size);
template <class T>
std::string Hex(const T& record) {
  return Hex(&record, sizeof(record));
}

// The program: `<tool> TEMPLATE OUTPUT`. OUTPUT is written whole or not at
// all; exit 1 when a file cannot be read or written, 2 for a bad template.
int Main(int argc, char** argv, const Writer& writer);

}  // namespace tablescript
