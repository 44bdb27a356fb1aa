// The pack tool's entry list and password file: good lists give their
// entries, every malformed one is refused with the line and the reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/pack/PackList.h"

namespace {

using packlist::PackEntry;

TEST(PackList, EntriesKeepTheirNamesAndStartAtTheListsFolder) {
  std::vector<PackEntry> entries;
  std::string error;
  ASSERT_TRUE(packlist::ParsePackList("# pictures\n\n  script1.res   res/script.txt  \r\n"
                                      "cards/bottom.png /abs/My Cards.png\n",
                                      "/base", &entries, &error))
      << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].line, 3);
  EXPECT_EQ(entries[0].name, "script1.res");
  EXPECT_EQ(entries[0].path, "/base/res/script.txt");
  EXPECT_EQ(entries[1].name, "cards/bottom.png");
  EXPECT_EQ(entries[1].path, "/abs/My Cards.png") << "an absolute path with a space is kept whole";
}

TEST(PackList, MalformedListsAreRefusedWithTheLine) {
  struct Case {
    // A std::string and not a char pointer, because the last row holds a zero byte. Its length is
    // given by hand: 8 bytes for the first line and 9 for the second make 17.
    std::string list;
    const char* error;
  };
  const Case cases[] = {
      {"", "the list names no file"},
      {"# only a comment\n", "the list names no file"},
      {"a.png\n", "line 1: entry 'a.png' names no file"},
      {"ok.png x\nbad\\name.png x\n", "line 2: name 'bad\\name.png' has a '\\' (folders are separated by '/')"},
      {"../up.png x\n", "line 1: name '../up.png' has a '.' or '..' part"},
      {"a/./b.png x\n", "line 1: name 'a/./b.png' has a '.' or '..' part"},
      {"/root.png x\n", "line 1: name '/root.png' has an empty folder or file part"},
      {"dir//b.png x\n", "line 1: name 'dir//b.png' has an empty folder or file part"},
      {"dir/ x\n", "line 1: name 'dir/' has an empty folder or file part"},
      {"\xB1\xB3.png x\n", "line 1: name '\xB1\xB3.png' has a character that is not printable ASCII"},
      {"Card.PNG x\ncard.png y\n", "line 2: name 'card.png' is listed twice"},
      {std::string("a.png x\nb\0.png y\n", 17), "line 2: a zero byte"},
  };
  for (const Case& c : cases) {
    // Starts with one entry in it, so the empty check below shows that a refused list clears what
    // was there.
    std::vector<PackEntry> entries{PackEntry{}};
    std::string error;
    EXPECT_FALSE(packlist::ParsePackList(c.list, "", &entries, &error)) << c.list;
    EXPECT_EQ(error, c.error) << c.list;
    EXPECT_TRUE(entries.empty()) << c.list;
  }
  std::vector<PackEntry> entries;
  std::string error;
  // One character over the limit of 255, with a path after it so that the length is the one thing
  // wrong with the line.
  std::string tooLong(256, 'n');
  tooLong += " x\n";
  EXPECT_FALSE(packlist::ParsePackList(tooLong, "", &entries, &error));
  EXPECT_EQ(error, "line 1: name longer than 255 characters");
}

TEST(PackList, FilesAreReadWholeAndAMissingOneNamesItsLine) {
  // The process id keeps runs at the same time from sharing a folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pack_list_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The zero byte would cut the content to "A" if it were handled as a C string, so the length 3
  // is given.
  std::ofstream(dir / "a.bin", std::ios::binary) << std::string("A\0B", 3);
  std::vector<PackEntry> entries;
  std::string error;
  ASSERT_TRUE(packlist::ParsePackList("x/a.bin a.bin\n", dir.string(), &entries, &error)) << error;
  std::vector<std::pair<std::string, std::string>> files;
  ASSERT_TRUE(packlist::ReadPackFiles(entries, &files, &error)) << error;
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].first, "x/a.bin");
  EXPECT_EQ(files[0].second, std::string("A\0B", 3));

  // files still holds x/a.bin from above, and the first entry here can be read; neither may be
  // left once the second one fails.
  ASSERT_TRUE(packlist::ParsePackList("a a.bin\nb gone.bin\n", dir.string(), &entries, &error));
  EXPECT_FALSE(packlist::ReadPackFiles(entries, &files, &error));
  EXPECT_EQ(error, "line 2: cannot read " + (dir / "gone.bin").string());
  EXPECT_TRUE(files.empty());
  // The parser accepts "." as a path. It leads to the folder itself, and it is the reading that
  // refuses it.
  ASSERT_TRUE(packlist::ParsePackList("d .\n", dir.string(), &entries, &error));
  EXPECT_FALSE(packlist::ReadPackFiles(entries, &files, &error)) << "a folder is no file";
  std::filesystem::remove_all(dir);
}

TEST(PackList, ThePasswordIsTheFirstLineAndIsNeverRepeated) {
  std::string password, error;
  EXPECT_TRUE(packlist::ParsePassword("Pw3x9kQz\r\nignored\n", &password, &error));
  EXPECT_EQ(password, "Pw3x9kQz");
  // Two rows have an empty first line; the other two hold a tab and a two-byte UTF-8 letter.
  const char* bad[] = {"", "\n", "Pw\tword\n", "Pw\xC3\xA9rd\n"};
  for (const char* text : bad) {
    std::string kept = "kept";
    EXPECT_FALSE(packlist::ParsePassword(text, &kept, &error)) << text;
    EXPECT_EQ(kept, "kept");
    // Both rows with text begin with Pw, so finding it in the message would mean that the password
    // was echoed.
    EXPECT_EQ(error.find("Pw"), std::string::npos) << error;
  }
}

}  // namespace
