// Resources under res/, client paths with '\' and GBK names, the shell's
// link opener, files.

#include <fstream>

#include "Fixture.h"
#include "win/afxgdi.h"
#include "win/textcodec.h"

namespace {

// Runs the Win32-style calls for resources, cursors, paths, files, links and libraries against
// real files and checks what they return. A test puts its input under the fixture's folder, either
// through Write or with direct filesystem calls, and then asks for it by the name a Windows client
// would use. That folder acts as the program folder: resources come from its res/ tree, and
// relative paths and library names are looked up in it. Effects that would reach the desktop, such
// as the cursor shape and opened links, are read back from the host.
class Files : public HeadlessTest {
 protected:
  // The parent folders come first because an ofstream does not create them. The stream is a
  // temporary, so it is closed, and the bytes are on disk, before the caller's next line.
  void Write(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
};

TEST_F(Files, ResourcesAreFoundByTypeAndIdOrName) {
  // The content is eight bytes long, the size checked below, and the mixed case of the name must
  // still match SOUND_OUT.
  Write(folder / "res/wave/Sound_Out.wav", "RIFFwave");
  Write(folder / "res/midi/201.mid", "MThd");
  gdi::Surface pic(6, 4, 0xFF112233u);
  std::filesystem::create_directories(folder / "res/bitmap");
  ASSERT_TRUE(gdi::SavePng(pic, (folder / "res/bitmap/130.png").c_str()));

  HMODULE self = GetModuleHandle(nullptr);
  HRSRC wave = FindResource(self, "SOUND_OUT", "WAVE");
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(SizeofResource(self, wave), 8u);
  HGLOBAL data = LoadResource(self, wave);
  // The length of 4 bounds the copy, since resource data carries no promise of a terminating zero.
  EXPECT_EQ(std::string(static_cast<const char*>(LockResource(data)), 4), "RIFF");
  EXPECT_NE(FindResource(self, MAKEINTRESOURCE(201), "MIDI"), nullptr);
  // "#201" is the string form of the integer id 201, and the type matches in lower case too.
  EXPECT_NE(FindResource(self, "#201", "midi"), nullptr);
  EXPECT_EQ(FindResource(self, MAKEINTRESOURCE(202), "MIDI"), nullptr);
  // Path parts in a name or a type must not work, even where, as here, the path would lead to a
  // resource that exists.
  EXPECT_EQ(FindResource(self, "../wave/Sound_Out", "WAVE"), nullptr);
  EXPECT_EQ(FindResource(self, "Sound_Out", "../wave"), nullptr);

  // Width and height 0 without LR_DEFAULTSIZE keep the picture's own size, so 6 by 4 comes back.
  auto bmp = static_cast<HBITMAP>(LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(130), IMAGE_BITMAP, 0, 0,
                                            LR_CREATEDIBSECTION));
  ASSERT_NE(bmp, nullptr);
  BITMAP info{};
  GetObject(bmp, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 6);
  EXPECT_EQ(info.bmHeight, 4);
  DeleteObject(bmp);
  CBitmap viaClass;
  EXPECT_TRUE(viaClass.LoadBitmap(130));
  EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(131)), nullptr);
}

TEST_F(Files, CursorsFromResourcesAndSystemAreRemembered) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR no = LoadCursor(nullptr, IDC_NO);
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(arrow, no);
  // The host reports the shape by its system number; 32648 is IDC_NO.
  SetCursor(no);
  EXPECT_EQ(host->CursorShape(), 32648u);
  EXPECT_EQ(GetCursor(), no);
  // A program cursor that is missing falls back to the arrow.
  EXPECT_EQ(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(147)), arrow);
}

TEST_F(Files, ClientPathsBecomeProgramRelativeUtf8WithoutCase) {
  Write(folder / "Sound/Quillby方言/girl/三.mp3", "mp3");
  // The result must carry the spelling on disk, whatever case was asked for, because a file system
  // that minds case would not open any other.
  std::string want = (folder / "Sound/Quillby方言/girl/三.mp3").string();
  EXPECT_EQ(ResolveProgramPath("Sound\\Quillby方言\\girl\\三.mp3"), want);
  EXPECT_EQ(ResolveProgramPath("SOUND\\quillby方言\\GIRL\\三.MP3"), want);
  std::string gbk = textcodec::Utf8ToGbk("Sound\\Quillby方言\\girl\\三.mp3");
  EXPECT_EQ(ResolveProgramPath(gbk.c_str()), want);
  // Missing files give the plain translation.
  EXPECT_EQ(ResolveProgramPath("Sound\\none.mp3"), (folder / "Sound/none.mp3").string());

  CFile f;
  ASSERT_TRUE(f.Open("Sound\\Quillby方言\\girl\\三.mp3", CFile::modeReadWrite));
  EXPECT_EQ(f.GetLength(), 3u);
  // Cuts "mp3" down to "m"; the size of 1 and the byte read through CreateFile below depend on it.
  f.SetLength(1);
  EXPECT_EQ(f.GetLength(), 1u);
  f.Close();
  HANDLE h = CreateFile("sound/QUILLBY方言/girl/三.mp3", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(h, nullptr), 1u);
  char c = 0;
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(h, &c, 1, &got, nullptr));
  EXPECT_EQ(c, 'm');
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(CreateFile("nope.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(Files, ShellOpensOnlyWebLinksAndHeadlessOnlyRecordsThem) {
  // ShellExecute returns a number dressed as an HINSTANCE, and values above 32 mean success.
  auto ok = [](HINSTANCE r) { return reinterpret_cast<std::intptr_t>(r) > 32; };
  EXPECT_TRUE(ok(ShellExecute(nullptr, "open", "https://example.org/help?a=1&b=2", nullptr, nullptr, SW_SHOW)));
  EXPECT_TRUE(ok(ShellExecute(nullptr, nullptr, "HTTP://example.org", nullptr, nullptr, SW_SHOW)));
  // Other schemes, a space, a line break, a leading dash and a missing scheme are each refused.
  const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "http://a b", "https://x\n--y",
                           "-http://x", "notes.txt"};
  for (const char* url : refused) EXPECT_FALSE(ok(ShellExecute(nullptr, "open", url, nullptr, nullptr, 0))) << url;
  EXPECT_FALSE(ok(ShellExecute(nullptr, "edit", "https://example.org", nullptr, nullptr, 0)));
  EXPECT_EQ(host->OpenedUrls(), (std::vector<std::string>{"https://example.org/help?a=1&b=2", "HTTP://example.org"}));
}

TEST_F(Files, LibrariesAreOpenedOnlyFromTheProgramFolder) {
  EXPECT_EQ(LoadLibrary("libm.so.6"), nullptr);  // on the search path, not beside the program
  EXPECT_EQ(LoadLibrary("wndtest_plugin.dll"), nullptr);
  std::filesystem::copy_file(WNDTEST_PLUGIN, folder / "libwndtest_plugin.so");
  HMODULE lib = LoadLibrary("wndtest_plugin.dll");  // the Windows name finds lib<name>.so beside the program
  ASSERT_NE(lib, nullptr);
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(lib, "WndTestAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(lib, "Missing"), nullptr);
  EXPECT_EQ(GetModuleHandle("wndtest_plugin.dll"), lib);
  // GetModuleHandle adds no reference, so this call gives back the only one, taken by LoadLibrary,
  // and the second call fails.
  EXPECT_TRUE(FreeLibrary(lib));
  EXPECT_FALSE(FreeLibrary(lib));
  EXPECT_EQ(GetProcAddress(nullptr, "x"), nullptr);
}

}  // namespace
