// The profile: written by one run, read by the next; a bad file gives the
// defaults and never stops the program.

#include <fstream>

#include "Fixture.h"

namespace {

class Profiles : public HeadlessTest {};

TEST_F(Profiles, WhatOneRunWritesTheNextReads) {
  {
    CWinApp first("Fenrow");
    EXPECT_TRUE(first.WriteProfileInt("GameOption", "SoundOn", 0));
    EXPECT_TRUE(first.WriteProfileInt("GlobalOption", "Volume", -7));
    EXPECT_TRUE(first.WriteProfileString("GameOption", "Dialect", "方言"));
    EXPECT_TRUE(first.WriteProfileInt("gameoption", "soundon", 1));  // names without case
  }
  CWinApp second("Fenrow");
  EXPECT_EQ(second.GetProfileInt("GameOption", "SoundOn", 5), 1u);
  EXPECT_EQ(static_cast<int>(second.GetProfileInt("GlobalOption", "Volume", 5)), -7);
  EXPECT_EQ(second.GetProfileString("GameOption", "Dialect", "x"), "方言");
  EXPECT_EQ(second.GetProfileInt("ExGlobalOption", "Missing", 42), 42u);
  EXPECT_EQ(second.GetProfileString("GameOption", "Missing", "dflt"), "dflt");
  // A value that would break the file's lines is refused.
  EXPECT_FALSE(second.WriteProfileString("GameOption", "Name", "a\n[Evil]\nx=1"));
  EXPECT_FALSE(second.WriteProfileString("Game]Option", "Name", "a"));
  EXPECT_EQ(second.GetProfileString("Evil", "x", "none"), "none");
}

TEST_F(Profiles, BadFilesGiveDefaults) {
  std::string path = wnd::ProfilePath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  struct Case {
    const char* name;
    std::string content;
    int expected;  // GameOption/Level, default 3
  };
  const Case cases[] = {
      {"garbage", std::string("\x01\x02\x00\xff[[[", 8), 3},
      {"no sections", "Level=9\n", 3},
      {"cut header", "[GameOption\nLevel=9\n", 3},
      {"not a number", "[GameOption]\nLevel=abc\n", 3},
      {"too big", "[GameOption]\nLevel=99999999999999999999\n", 3},
      {"good after bad", "junk line\n[GameOption]\r\nLevel = 9\r\n=5\n", 9},
  };
  for (const Case& c : cases) {
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.content;
    }
    CWinApp app("Fenrow");
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("GameOption", "Level", 3)), c.expected) << c.name;
  }
  // Unreadable: a folder where the file should be. Reads give defaults, writes fail.
  std::filesystem::remove(path);
  std::filesystem::create_directories(path);
  CWinApp app("Fenrow");
  EXPECT_EQ(app.GetProfileInt("GameOption", "Level", 3), 3u);
  EXPECT_FALSE(app.WriteProfileInt("GameOption", "Level", 4));
}

TEST_F(Profiles, DefaultFileIsPerProgramInTheConfigFolder) {
  wnd::SetProfilePath("");
  std::string old = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  {
    CWinApp app("Fenrow");
    app.m_pszProfileName = "fenrow";
    EXPECT_EQ(wnd::ProfilePath(), (folder / "tableclients" / "fenrow.ini").string());
    EXPECT_TRUE(app.WriteProfileInt("GameOption", "A", 1));
    EXPECT_TRUE(std::filesystem::exists(folder / "tableclients" / "fenrow.ini"));
  }
  if (old.empty()) {
    unsetenv("XDG_CONFIG_HOME");
  } else {
    setenv("XDG_CONFIG_HOME", old.c_str(), 1);
  }
}

}  // namespace
