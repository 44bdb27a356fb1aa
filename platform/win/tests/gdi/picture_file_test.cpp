// Picture files decoded once per process: an unchanged file gives the kept
// pixels, a changed or replaced one is decoded again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "GdiFixture.h"

namespace {

gdi::Surface Filled(int w, int h, std::uint32_t pixel) { return gdi::Surface(w, h, pixel); }

// File times move in coarse steps: a rewrite just after a write may keep its
// time, so each rewrite here is dated `seconds` on.
void Date(const std::string& path, int seconds) {
  struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) + seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(GdiPictureFile, UnchangedFileIsKeptAndAChangedOneReadAgain) {
  const std::string path = testing::TempDir() + "picture_file_test.png";
  const std::string other = testing::TempDir() + "picture_file_test_other.png";
  ASSERT_TRUE(gdi::SavePng(Filled(3, 2, 0xFF102030u), path.c_str()));

  gdi::Surface first;
  ASSERT_TRUE(gdi::LoadPicture(path.c_str(), &first));
  EXPECT_EQ(first.width, 3);
  EXPECT_EQ(first.pixels.front(), 0xFF102030u);
  first.pixels.assign(first.pixels.size(), 0u);  // the caller's copy, not the kept one
  gdi::Surface again;
  ASSERT_TRUE(gdi::LoadPicture(path.c_str(), &again));
  EXPECT_EQ(again.pixels.front(), 0xFF102030u);

  // Rewritten in place at the same size, with a later time: read again.
  ASSERT_TRUE(gdi::SavePng(Filled(3, 2, 0xFF405060u), path.c_str()));
  Date(path, 10);
  ASSERT_TRUE(gdi::LoadPicture(path.c_str(), &again));
  EXPECT_EQ(again.pixels.front(), 0xFF405060u);

  // Another file renamed over it: a new inode, read again.
  ASSERT_TRUE(gdi::SavePng(Filled(5, 1, 0xFF708090u), other.c_str()));
  ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
  ASSERT_TRUE(gdi::LoadPicture(path.c_str(), &again));
  EXPECT_EQ(again.width, 5);
  EXPECT_EQ(again.pixels.front(), 0xFF708090u);

  // Damaged, gone, or not a file: no picture.
  FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  std::fputs("damaged", f);
  std::fclose(f);
  Date(path, 20);
  EXPECT_FALSE(gdi::LoadPicture(path.c_str(), &again));
  std::remove(path.c_str());
  EXPECT_FALSE(gdi::LoadPicture(path.c_str(), &again));
  EXPECT_FALSE(gdi::LoadPicture(testing::TempDir().c_str(), &again));
}

}  // namespace
