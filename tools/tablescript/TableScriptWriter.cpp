/*
 * Expands a template into a finished table: Main reads the template, Writer::Write walks it line
 * by line, and the result goes to disk under a temporary name first. A line whose first visible
 * character is '@' is split into words; the first picks a step, the others become an Args. Args
 * records each key whose value the step takes, so leftovers can be refused once the step has run.
 * An Error from below carries just the reason; Write puts the template's name and line before it,
 * and Main prints it.
 */
#include "tools/tablescript/TableScriptWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tablescript {

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// One number of the value `whole` of `key`.
double ParseNumber(std::string_view key, const std::string& text, const std::string& whole) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "2x" leaves the end short of the text
  // and is refused. It also takes "nan" and "inf" and turns an overflow into infinity, which the
  // isfinite test catches.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
    throw Error(std::string(key) + "=" + whole + ": not a number");
  return value;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r", at);
    // A '#' starts a comment only where a word would begin; "text=a#b" stays one word.
    if (at == std::string_view::npos || line[at] == '#') break;
    const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace

Args::Args(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    const std::size_t eq = word.find('=');
    // The first '=' splits the word, so a value may hold more of them: "a=b=c" gives the key a and
    // the value "b=c". An empty value is accepted here, an empty key is not.
    if (eq == std::string::npos || eq == 0) throw Error(Quoted(word) + " is not key=value");
    if (!m_values.emplace(word.substr(0, eq), word.substr(eq + 1)).second)
      throw Error(word.substr(0, eq) + " is given twice");
  }
}

bool Args::Has(std::string_view key) const { return m_values.find(key) != m_values.end(); }

const std::string& Args::Value(std::string_view key) const {
  const auto it = m_values.find(key);
  if (it == m_values.end()) throw Error(std::string(key) + "= is missing");
  // Marks the key for CheckAllRead. Has leaves no mark, so a step that only asks whether a key is
  // there still gets it refused as unknown.
  m_read.emplace(key);
  return it->second;
}

std::string Args::Text(std::string_view key) const { return Value(key); }

std::string Args::Text(std::string_view key, std::string_view fallback) const {
  return Has(key) ? Value(key) : std::string(fallback);
}

long Args::Integer(std::string_view key, long low, long high) const {
  const std::string& text = Value(key);
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no leading blank or '+'. A number too large for long ends up here too, with
  // the same message.
  if (error != std::errc() || end != text.data() + text.size())
    throw Error(std::string(key) + "=" + text + ": not a whole number");
  if (value < low || value > high)
    throw Error(std::string(key) + "=" + text + ": outside " + std::to_string(low) + " to " + std::to_string(high));
  return value;
}

long Args::Integer(std::string_view key, long low, long high, long fallback) const {
  return Has(key) ? Integer(key, low, high) : fallback;
}

std::vector<double> Args::Numbers(std::string_view key, std::size_t count) const {
  const std::string& text = Value(key);
  std::vector<double> numbers;
  std::stringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) numbers.push_back(ParseNumber(key, part, text));
  // getline yields no empty part after a final comma, so "1,2," would pass as two numbers without
  // the second test. An empty part in the middle, as in "1,,2", already fails in ParseNumber.
  if (numbers.size() != count || (!text.empty() && text.back() == ','))
    throw Error(std::string(key) + "=" + text + ": " + std::to_string(count) + " numbers separated by commas");
  return numbers;
}

std::vector<double> Args::Numbers(std::string_view key, std::size_t count, std::vector<double> fallback) const {
  return Has(key) ? Numbers(key, count) : fallback;
}

void Args::CheckAllRead() const {
  for (const auto& [key, value] : m_values)
    if (m_read.find(key) == m_read.end()) throw Error("unknown key " + key + "=");
}

void Writer::AddStep(const std::string& name, Step step) { m_steps[name] = std::move(step); }

std::string Writer::Write(std::string_view text, std::string_view name) const {
  const std::string from(std::filesystem::path(name).filename().string());
  std::string out = "# Written by the table-script writer from " + from + ": edit that file, not this one.\n";
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    // Steps over the newline. If the last line has none, this lands one past the size and still
    // ends the loop; a text that ends in a newline gives no extra empty line.
    at = end + 1;
    ++number;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] != '@') {
      out.append(line).push_back('\n');
      continue;
    }
    try {
      std::vector<std::string> words = Words(line.substr(first + 1));
      if (words.empty()) throw Error("a step line names no step");
      const auto step = m_steps.find(words.front());
      if (step == m_steps.end()) throw Error("unknown step " + Quoted(words.front()));
      const Args args({words.begin() + 1, words.end()});
      const std::vector<std::string> lines = step->second(args);
      args.CheckAllRead();
      for (const std::string& written : lines) out.append(written).push_back('\n');
    } catch (const Error& e) {
      throw Error(std::string(name) + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return out;
}

std::string Hex(const void* data, std::size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  if (size == 0) return "-";
  std::string hex;
  hex.reserve(2 * size);
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<const unsigned char*>(data)[i];
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

int Main(int argc, char** argv, const Writer& writer) {
  const char* tool = argc > 0 ? argv[0] : "tablescript";
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TEMPLATE OUTPUT\n", tool);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that did not open leaves the stream failed but not at its end. The buffer iterators set
  // neither flag, so an empty file passes.
  if (!in && !in.eof()) {
    std::fprintf(stderr, "%s: cannot read %s\n", tool, argv[1]);
    return 1;
  }
  std::string table;
  try {
    table = writer.Write(text, argv[1]);
  } catch (const Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  const std::string partial = std::string(argv[2]) + ".partial";
  std::error_code ec;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!(out << table) || !out.flush()) {
      std::filesystem::remove(partial, ec);
      std::fprintf(stderr, "%s: cannot write %s\n", tool, argv[2]);
      return 1;
    }
  }
  // The stream was closed at the end of its block, so the whole table is in the file before it
  // takes the output's name. Until then an older output stays as it was.
  std::filesystem::rename(partial, argv[2], ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    std::fprintf(stderr, "%s: cannot write %s\n", tool, argv[2]);
    return 1;
  }
  return 0;
}

}  // namespace tablescript
