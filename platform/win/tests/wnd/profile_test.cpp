// The profile: written by one run, read by the next; a bad file gives the
// defaults, never stops the program and is never written over.

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "Fixture.h"

namespace {

// Checks the settings file from both sides: through CWinApp's profile calls and by reading the
// bytes, mode and kind of the file on disk. Most tests take the path from wnd::ProfilePath, put
// some content there, then create a CWinApp and compare what it reads and writes. The last two
// instead look at how the default path is worked out from environment variables and the password
// database. Those variables belong to the whole process, so a test that changes them has to put
// them back.
class Profiles : public HeadlessTest {};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// lstat looks at a link itself and not at its target. The struct starts zeroed, so a failed call
// gives mode 0.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied before the change, since the pointer from getenv may not outlive it. A
  // null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // m_had tells a variable that was unset from one that was set but empty.
  ~ScopedEnv() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

 private:
  // Kept as a pointer and not copied, so the name must outlive the object; the string literals
  // used here do.
  const char* m_name;
  std::string m_old;
  bool m_had = false;
};

TEST_F(Profiles, WhatOneRunWritesTheNextReads) {
  {
    CWinApp first("Fenrow");
    EXPECT_TRUE(first.WriteProfileInt("GameOption", "SoundOn", 0));
    EXPECT_TRUE(first.WriteProfileInt("GlobalOption", "Volume", -7));
    EXPECT_TRUE(first.WriteProfileString("GameOption", "Dialect", "方言"));
    // Replaces the 0 written to SoundOn above instead of adding a second key, so the next reader
    // gets 1.
    EXPECT_TRUE(first.WriteProfileInt("gameoption", "soundon", 1));  // names without case
  }
  CWinApp second("Fenrow");
  EXPECT_EQ(second.GetProfileInt("GameOption", "SoundOn", 5), 1u);
  // GetProfileInt returns an unsigned number; the cast brings the -7 back.
  EXPECT_EQ(static_cast<int>(second.GetProfileInt("GlobalOption", "Volume", 5)), -7);
  EXPECT_EQ(second.GetProfileString("GameOption", "Dialect", "x"), "方言");
  EXPECT_EQ(second.GetProfileInt("ExGlobalOption", "Missing", 42), 42u);
  EXPECT_EQ(second.GetProfileString("GameOption", "Missing", "dflt"), "dflt");
  // A value that would break the file's lines is refused.
  EXPECT_FALSE(second.WriteProfileString("GameOption", "Name", "a\n[Evil]\nx=1"));
  // A bracket in the section name would end its header line too early.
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
  // A header without its closing bracket opens no section, so the Level below it is not found. A
  // number too big for an int gives the default and is neither wrapped nor cut to a limit. In the
  // last case the spaces around '=' and the carriage return are dropped, and the bad lines before
  // and after do no harm.
  const Case cases[] = {
      {"binary", "\x01\x02\xff[[[", 3},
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
}

TEST_F(Profiles, LinesItDoesNotReadAreWrittenBackInTheirPlaces) {
  const std::string path = wnd::ProfilePath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  {
    std::ofstream(path, std::ios::binary) << "; my settings\n"
                                             "junk before sections\r\r\n"  // stray CRs end with the line
                                             "[GameOption]\r\n"
                                             "Level = 9\n"
                                             "=5\n"
                                             "# note\n"
                                             "\n"
                                             "[Broken\n"
                                             "Level=7\n"
                                             "[Other]\n"
                                             "A=1";
  }
  CWinApp app("Fenrow");
  EXPECT_EQ(app.GetProfileInt("GameOption", "Level", 3), 9u);
  EXPECT_EQ(app.GetProfileInt("Broken", "Level", 3), 3u);  // under a damaged header: kept, not read
  ASSERT_TRUE(app.WriteProfileInt("GameOption", "Level", 4));
  // A new key goes after the last line of its section that is not blank, here "# note", so the
  // blank line still separates the sections.
  ASSERT_TRUE(app.WriteProfileInt("GameOption", "Sound", 1));
  // A new section goes to the end after a blank line; the last line "A=1", which had no line end,
  // gets one first.
  ASSERT_TRUE(app.WriteProfileInt("New", "B", 2));
  // Line ends become plain "\n" and the changed key loses the spaces around '=', while its place
  // and the unread lines stay as they were.
  const std::string expected =
      "; my settings\n"
      "junk before sections\n"
      "[GameOption]\n"
      "Level=4\n"
      "=5\n"
      "# note\n"
      "Sound=1\n"
      "\n"
      "[Broken\n"
      "Level=7\n"
      "[Other]\n"
      "A=1\n"
      "\n"
      "[New]\n"
      "B=2\n";
  EXPECT_EQ(Slurp(path), expected);
  // Saving again changes nothing; removing a key or a section leaves the rest.
  ASSERT_TRUE(app.WriteProfileInt("New", "B", 2));
  EXPECT_EQ(Slurp(path), expected);
  // A null value removes one key; a null key, in the next call, removes the whole section.
  ASSERT_TRUE(app.WriteProfileString("GameOption", "Sound", nullptr));
  ASSERT_TRUE(app.WriteProfileString("New", nullptr, nullptr));
  // The blank line that was put in before [New] stays behind, hence the two line ends at the
  // close.
  EXPECT_EQ(Slurp(path), expected.substr(0, expected.find("Sound=1\n")) + "\n[Broken\nLevel=7\n[Other]\nA=1\n\n");
}

TEST_F(Profiles, OneThatCannotBeReadIsKeptAsItWas) {
  const std::string path = wnd::ProfilePath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  auto plainFile = [&](const std::string& text, mode_t mode) {
    // Captures by value because the text passed in is a temporary that is gone when the case runs.
    // The mode is set after writing, as mode 0 could keep the file from being opened.
    return [=] {
      {
        std::ofstream out(path, std::ios::binary);
        out << text;
      }
      ::chmod(path.c_str(), mode);
    };
  };
  struct Case {
    const char* name;
    // A function and not just content, since some cases are a folder, a FIFO or a link.
    std::function<void()> make;
  };
  // The length 24 carries the NUL into the string, which would otherwise end after 21 bytes. The
  // second case is 21 bytes over 1 MiB. A plain open of a FIFO for reading waits for a writer, and
  // /dev/zero never ends, so a reader that does not check the kind of file would hang here.
  const Case cases[] = {
      {"NUL byte", plainFile(std::string("[GameOption]\nLevel=9\n\0x=1\n", 24), 0644)},
      {"over the cap", plainFile("[GameOption]\nLevel=9\n" + std::string(1 << 20, ';'), 0644)},
      {"unreadable", plainFile("[GameOption]\nLevel=9\n", 0)},
      {"folder", [&] { std::filesystem::create_directory(path); }},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"link to a device", [&] { std::filesystem::create_symlink("/dev/zero", path); }},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) == "unreadable" && ::geteuid() == 0) continue;  // root reads it all the same
    // Clears the object of the previous case; for a link this removes the link and not its target.
    std::filesystem::remove_all(path);
    c.make();
    // Slurp runs only on regular files: on the FIFO or the device it would not return.
    const std::string before = std::filesystem::is_regular_file(path) ? Slurp(path) : "";
    const mode_t mode = ModeOf(path);
    CWinApp app("Fenrow");
    // Several of these files hold a good "Level=9", yet the answer is the default 3: the file is
    // turned down as a whole.
    EXPECT_EQ(app.GetProfileInt("GameOption", "Level", 3), 3u) << c.name;
    EXPECT_FALSE(app.WriteProfileInt("GameOption", "Level", 4)) << c.name;
    EXPECT_FALSE(app.WriteProfileString("GameOption", nullptr, nullptr)) << c.name;
    EXPECT_EQ(ModeOf(path), mode) << c.name;
    if (std::filesystem::is_regular_file(path)) {
      EXPECT_EQ(Slurp(path), before) << c.name;
    }
    EXPECT_EQ(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())->path(), path)
        << c.name << ": nothing left beside it";
  }
}

TEST_F(Profiles, WrittenThroughANewFileThatKeepsTheProfilesMode) {
  const std::string path = wnd::ProfilePath();
  CWinApp app("Fenrow");
  ASSERT_TRUE(app.WriteProfileInt("GameOption", "Level", 4));
  EXPECT_EQ(ModeOf(path), 0600u);  // a new profile is the user's alone
  ::chmod(path.c_str(), 0640);
  // Another user's link where the temporary file would go is left alone.
  const std::string victim = (folder / "victim.txt").string();
  {
    std::ofstream(victim) << "mine";
  }
  // Occupies the name made of the path, ".tmp" and the process id. The save must succeed without
  // it; had it followed the link, the profile text would have replaced "mine".
  const std::string planted = path + ".tmp" + std::to_string(::getpid());
  std::filesystem::create_symlink(victim, planted);
  ASSERT_TRUE(app.WriteProfileInt("GameOption", "Level", 5));
  EXPECT_EQ(Slurp(victim), "mine");
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(app.GetProfileInt("GameOption", "Level", 3), 5u);
}

TEST_F(Profiles, WithoutHomeInTheEnvironmentTheFolderComesFromThePasswordDatabase) {
  wnd::SetProfilePath("");
  ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  const struct passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  CWinApp app("Fenrow");
  // The file is named after this field, not after the name given to the constructor.
  app.m_pszProfileName = "fenrow";
  EXPECT_EQ(wnd::ProfilePath(), std::string(pw->pw_dir) + "/.config/tableclients/fenrow.ini");
  EXPECT_EQ(wnd::UserFolder("XDG_STATE_HOME", ".local/state"), std::string(pw->pw_dir) + "/.local/state");
  // A relative HOME counts as none, so the password database answers again. The guards unwind in
  // reverse: this one unsets HOME, then noHome restores the first value.
  ScopedEnv relativeHome("HOME", "here");
  EXPECT_EQ(wnd::HomeFolder(), pw->pw_dir);
}

TEST_F(Profiles, DefaultFileIsPerProgramInTheConfigFolder) {
  wnd::SetProfilePath("");
  // Copied before setenv, which may invalidate the pointer from getenv.
  std::string old = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  {
    CWinApp app("Fenrow");
    app.m_pszProfileName = "fenrow";
    EXPECT_EQ(wnd::ProfilePath(), (folder / "tableclients" / "fenrow.ini").string());
    // Nothing has made the tableclients folder so far, so the write has to create it.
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
