// pack_make LIST OUT.paq PASSWORD_FILE: stores the files of an entry list
// (PackList.h) in a ZIP pack, each entry encrypted with the password. The
// whole list is checked and read before the pack is written; a failed run
// leaves no pack behind.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/hgecore/testing.h"
#include "tools/pack/PackList.h"

namespace {

bool ReadFile(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: pack_make LIST OUT.paq PASSWORD_FILE\n");
    return 2;
  }
  std::string list, secret, error;
  if (!ReadFile(argv[1], &list)) {
    std::fprintf(stderr, "pack_make: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!ReadFile(argv[3], &secret)) {
    std::fprintf(stderr, "pack_make: cannot read the password file %s\n", argv[3]);
    return 1;
  }
  std::string password;
  if (!packlist::ParsePassword(secret, &password, &error)) {
    std::fprintf(stderr, "pack_make: %s: %s\n", argv[3], error.c_str());
    return 1;
  }
  std::vector<packlist::PackEntry> entries;
  const std::string base = std::filesystem::path(argv[1]).parent_path().string();
  if (!packlist::ParsePackList(list, base, &entries, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> files;
  if (!packlist::ReadPackFiles(entries, &files, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path(), ec);
  if (!hgecore::WritePack(argv[2], password, files)) {
    std::fprintf(stderr, "pack_make: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
