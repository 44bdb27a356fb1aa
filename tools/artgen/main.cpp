// artgen LIST OUTPUT_DIR: draws every picture of a list into PNG files.
// The whole list is checked before anything is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/artgen/ArtList.h"

// Reads the list into memory, parses it completely, and then draws and saves the pictures one by
// one in list order. A wrong argument count returns 2 and other failures return 1. The first
// picture that fails ends the run, and files already saved stay in place. An empty list is
// accepted and writes no picture.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: artgen LIST OUTPUT_DIR\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "artgen: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<artgen::Picture> pictures;
  std::string error;
  if (!artgen::ParseList(text.str(), &pictures, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::filesystem::path dir(argv[2]);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const artgen::Picture& p : pictures) {
    gdi::Surface s;
    std::filesystem::path out = dir / p.name;
    // A picture name may contain folders, so its parent is created as well as the output folder.
    std::filesystem::create_directories(out.parent_path(), ec);
    if (!artgen::DrawPicture(p, &s, &error) || !gdi::SavePng(s, out.c_str())) {
      std::fprintf(stderr, "%s:%d: cannot make %s\n", argv[1], p.line, out.c_str());
      return 1;
    }
  }
  return 0;
}
