// The client skeleton with the smallest dialog over it, on the headless host:
// window fitting, title, the tune and its option, the option round trip,
// voice paths and the sound teardown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/mixer.h"
#include "common/client/ClientDlgBase.h"
#include "common/client/ClientSound.h"
#include "common/client/OptionDialogBase.h"
#include "common/tests/Headless.h"

namespace {

namespace fs = std::filesystem;
using common::ClientLook;
using common::ProfileKey;

constexpr UINT kTunes[] = {1007};
// The last value is the fallback Read gives while nothing is stored, so music starts out switched
// off.
constexpr ProfileKey kMusic{"GameOption", "Music", 0};
constexpr UINT kOptionTemplate = 901;

// The least a table view can be: it overrides the layout and drawing calls with nothing, leaving
// the tests to look at the frame alone.
class EmptyView : public CGameFrameView {
 public:
  EmptyView() : CGameFrameView(true, 16, nullptr) {}
  void ResetTableView() override {}
  void LayoutTableView(int, int) override {}
  void DrawTableView(CDC*, int, int) override {}
};

// The smallest client over the skeleton: its start-up shows the title and starts the tune, and it
// takes no command or scene message.
class SkeletonDlg : public common::CClientDlgBase {
 public:
  // Shared by all the dialogs and read when one is opened, so a test changes it before Open and
  // must put it back for the tests that follow.
  static inline ClientLook look{"Skeleton", 128, 1440, 900};

  // The base class is built before m_view, so its constructor receives the address of a view that
  // does not exist yet and can do no more than keep it.
  SkeletonDlg() : CClientDlgBase(&m_view, look) {}
  bool InitGameClient() override {
    ShowTitleAndIcon();
    StartMusic(kTunes, kMusic);
    return true;
  }
  void ResetGameClient() override {}
  bool OnGameCommand(WORD, const void*, WORD) override { return false; }
  bool OnGameScene(BYTE, bool, const void*, WORD) override { return false; }

  EmptyView m_view;
};

const DialogTemplate kOptions = {
    kOptionTemplate, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 120, 60, "", "宋体", 9,
    {
        {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 40, 40, 14, "确定"},
        {IDCANCEL, "button", BS_PUSHBUTTON | WS_TABSTOP, 60, 40, 40, 14, "取消"},
    }};

class ClientSkeleton : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    // SetUp runs for each test, but the static's initialiser runs once in the process, so the
    // template is registered a single time.
    static const bool registered = (RegisterDialogTemplate(&kOptions), true);
    (void)registered;
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
    // The process id keeps the folders of test processes running at the same time apart.
    m_dir = fs::temp_directory_path() / ("tc_client_skeleton_" + std::to_string(::getpid()));
    fs::create_directories(m_dir / "res" / "midi");
    // The file carries the number in kTunes, which is how the tune started by InitGameClient finds
    // it.
    fs::copy_file(fs::path(AUDIO_TEST_SOUNDS) / "tune.mid", m_dir / "res" / "midi" / "1007.mid");
    SetResourceRoot((m_dir / "res").string());
    // A profile inside the test's own folder: it starts with nothing stored, so keys read their
    // fallbacks, and it lasts across Close and a second Open within one test.
    wnd::SetProfilePath((m_dir / "client.ini").string());
  }
  // The dialog closes first, while its files and host still exist; the folder is deleted once
  // nothing uses it, and the base class drops the host last.
  void TearDown() override {
    Close();
    SetResourceRoot("");
    fs::remove_all(m_dir);
    HeadlessFixture::TearDown();
  }

  // Starts the client as on a screen of this size. Screen and work area must be set before
  // CreateFrame, which fits the window to them; the work area is 40 pixels shorter than the
  // screen. InitGameClient is called by hand here. The dialog stays owned by the fixture until
  // Close.
  SkeletonDlg& Open(int screenWidth, int screenHeight) {
    host->SetScreen(screenWidth, screenHeight);
    host->SetWorkArea(RECT{0, 0, screenWidth, screenHeight - 40});
    m_app = std::make_unique<common::TGameClientApp<SkeletonDlg>>();
    m_dlg = static_cast<SkeletonDlg*>(m_app->CreateGameDialog());
    m_app->m_pMainWnd = m_dlg;
    EXPECT_TRUE(m_dlg->CreateFrame());
    m_dlg->InitGameClient();
    return *m_dlg;
  }
  // Ends the client and may be called twice, as the second call finds no dialog. The application
  // lets go of its main window first. The pump comes before the delete so messages left from the
  // destruction are handled while the object still exists. The handle is checked because a test
  // may have destroyed the window itself.
  void Close() {
    if (!m_dlg) return;
    m_app->m_pMainWnd = nullptr;
    if (m_dlg->GetSafeHwnd()) m_dlg->DestroyWindow();
    host->Pump();
    delete m_dlg;
    m_dlg = nullptr;
    m_app.reset();
  }

  fs::path m_dir;
  std::unique_ptr<common::TGameClientApp<SkeletonDlg>> m_app;
  SkeletonDlg* m_dlg = nullptr;
};

// Gender 1 is the boy's folder and anything else tried, 2 or 0, the girl's. A null word gives the
// folder alone, ending in its backslash.
TEST(VoicePath, FolderDialectGenderAndWord) {
  struct Case {
    const char* dialect;
    BYTE gender;
    const char* word;
    const char* path;
  } cases[] = {
      {"Tarnholm方言", 1, "三", "Sound\\Tarnholm方言\\boy\\三.mp3"},
      {"Quillby方言", 2, "藏", "Sound\\Quillby方言\\girl\\藏.mp3"},
      {"Quillby方言", 0, nullptr, "Sound\\Quillby方言\\girl\\"},
      {"", 1, "胡", "Sound\\boy\\胡.mp3"},
  };
  for (const Case& c : cases) EXPECT_EQ(common::VoicePath("Sound", c.dialect, c.gender, c.word), c.path) << c.path;
}

TEST_F(ClientSkeleton, WindowFitsTheLookOnWiderScreensOnly) {
  struct Case {
    int screenWidth, screenHeight, maxWidth;
    bool maximised;
    CRect rect;
  } cases[] = {
      {1920, 1080, 1440, false, CRect(240, 70, 240 + 1440, 70 + 900)},
      {1440, 900, 1440, true, CRect(0, 0, 1440, 860)},
      {1920, 1080, 0, true, CRect(0, 0, 1920, 1040)},
  };
  for (const Case& c : cases) {
    SkeletonDlg::look.maxWidth = c.maxWidth;
    SkeletonDlg& dlg = Open(c.screenWidth, c.screenHeight);
    CRect rc;
    dlg.GetWindowRect(&rc);
    EXPECT_EQ(dlg.IsMaxSize(), c.maximised) << c.screenWidth << " " << c.maxWidth;
    EXPECT_EQ(rc, c.rect) << c.screenWidth << " " << c.maxWidth;
    Close();
  }
  SkeletonDlg::look.maxWidth = 1440;
}

TEST_F(ClientSkeleton, StartUpShowsTheTitleAndFollowsTheStoredMusicOption) {
  {
    SkeletonDlg& dlg = Open(1920, 1080);
    CString title;
    dlg.GetWindowText(title);
    EXPECT_STREQ(title, "Skeleton");
    EXPECT_EQ(dlg.m_nTune, 1007u);
    EXPECT_EQ(dlg.m_nBackMusic, 0) << "nothing stored: the key's fallback";
    EXPECT_FALSE(dlg.IsMusicPlaying());
    // Written straight to the profile, so the open dialog is not told; the switch takes effect at
    // the next start below.
    kMusic.Write(1);
    Close();
  }
  SkeletonDlg& dlg = Open(1920, 1080);
  EXPECT_EQ(kMusic.Read(), 1);
  EXPECT_EQ(dlg.m_nBackMusic, 1);
  EXPECT_TRUE(dlg.IsMusicPlaying());
}

TEST_F(ClientSkeleton, OptionRoundTripCarriesSoundAndMusic) {
  SkeletonDlg& dlg = Open(1920, 1080);
  common::COptionDialogBase options(kOptionTemplate, &dlg);

  // The answer has to be queued before RunOptionDialog, which does not return until the modal
  // dialog has ended.
  host->AnswerNextModal(IDCANCEL);
  EXPECT_FALSE(dlg.RunOptionDialog(options));
  EXPECT_TRUE(dlg.IsEnableSound());
  EXPECT_FALSE(dlg.IsMusicPlaying());

  // What a client's OnOK would have read from its boxes.
  host->AnswerNextModal([&](HWND) {
    EXPECT_EQ(options.m_bEnableSound, 1) << "the frame's switch goes in";
    options.m_bEnableSound = 0;
    options.m_nBackMusic = 1;
    return IDOK;
  });
  EXPECT_TRUE(dlg.RunOptionDialog(options));
  EXPECT_FALSE(dlg.IsEnableSound());
  EXPECT_EQ(dlg.m_nBackMusic, 1);
  EXPECT_TRUE(dlg.IsMusicPlaying());

  host->AnswerNextModal([&](HWND) {
    EXPECT_EQ(options.m_nBackMusic, 1) << "the music option goes in";
    options.m_nBackMusic = 0;
    return IDOK;
  });
  EXPECT_TRUE(dlg.RunOptionDialog(options));
  EXPECT_FALSE(dlg.IsMusicPlaying());
}

TEST_F(ClientSkeleton, OptionRoundTripStoresTheMusicAndTheBoundOptions) {
  SkeletonDlg& dlg = Open(1920, 1080);
  common::COptionDialogBase options(kOptionTemplate, &dlg);
  constexpr ProfileKey kVoice{"GameOption", "Voice", 1};
  BYTE voice = 1;      // the client's value
  // Starts at 7, a value neither the client nor the key has, so finding 1 in the dialog proves
  // that it was copied in.
  BYTE voiceBox = 7;   // the dialog's field

  host->AnswerNextModal([&](HWND) {
    EXPECT_EQ(voiceBox, 1) << "the client's value goes in";
    // The fields are changed and the dialog then cancelled, so the checks below would catch a copy
    // back or a store that ignored the answer.
    voiceBox = 0;
    options.m_nBackMusic = 1;
    return IDCANCEL;
  });
  EXPECT_FALSE(dlg.RunOptionDialog(options, {{voice, voiceBox, kVoice}}));
  EXPECT_EQ(voice, 1) << "Cancel changes nothing";
  EXPECT_EQ(kVoice.Read(), 1);
  EXPECT_EQ(kMusic.Read(), 0);

  host->AnswerNextModal([&](HWND) {
    voiceBox = 0;
    options.m_nBackMusic = 1;
    return IDOK;
  });
  // Each binding joins the client's value, the dialog's field and the profile key: the value goes
  // into the field before the dialog, and on OK the field goes back to the value and into the
  // profile.
  EXPECT_TRUE(dlg.RunOptionDialog(options, {{voice, voiceBox, kVoice}}));
  EXPECT_EQ(voice, 0);
  EXPECT_EQ(kVoice.Read(), 0);
  EXPECT_EQ(kMusic.Read(), 1) << "the music option is stored under the key it was read from";
}

TEST_F(ClientSkeleton, SoundMusicDialogShowsAndReadsItsBoxesUnderEachProgramsIds) {
  SkeletonDlg& dlg = Open(1920, 1080);
  // Two programs' layouts under one template id: the last one made is shown.
  const common::SoundMusicIds layouts[] = {{902, 1005, 1006, -1}, {902, 1005, 1009, 1004}};
  for (const common::SoundMusicIds& ids : layouts) {
    // The first round leaves sound off and music on, so both are reset to give each layout the
    // same start.
    dlg.EnableSound(true);
    dlg.SetBackMusic(0);
    common::CSoundMusicDialog options(ids, &dlg);
    host->AnswerNextModal([&](HWND box) {
      EXPECT_EQ(IsDlgButtonChecked(box, ids.soundBox), BST_CHECKED) << ids.musicBox;
      EXPECT_EQ(IsDlgButtonChecked(box, ids.musicBox), BST_UNCHECKED) << ids.musicBox;
      if (ids.groupBox != -1) {
        EXPECT_NE(::GetDlgItem(box, ids.groupBox), nullptr);
      }
      CheckDlgButton(box, ids.soundBox, BST_UNCHECKED);
      CheckDlgButton(box, ids.musicBox, BST_CHECKED);
      return IDOK;
    });
    EXPECT_TRUE(dlg.RunOptionDialog(options));
    EXPECT_FALSE(dlg.IsEnableSound()) << ids.musicBox;
    EXPECT_EQ(kMusic.Read(), 1) << ids.musicBox;
    // Opens the same dialog object again: it must show the state just accepted, not the one it was
    // made with. Unticking music and cancelling must then change nothing.
    host->AnswerNextModal([&](HWND box) {
      EXPECT_EQ(IsDlgButtonChecked(box, ids.soundBox), BST_UNCHECKED) << ids.musicBox;
      EXPECT_EQ(IsDlgButtonChecked(box, ids.musicBox), BST_CHECKED) << ids.musicBox;
      CheckDlgButton(box, ids.musicBox, BST_UNCHECKED);
      return IDCANCEL;
    });
    EXPECT_FALSE(dlg.RunOptionDialog(options));
    EXPECT_EQ(dlg.m_nBackMusic, 1) << "Cancel reads no box";
  }
}

TEST_F(ClientSkeleton, SoundsAreLoggedAndGoWithTheWindow) {
  SkeletonDlg& dlg = Open(1920, 1080);
  // Music is switched on so that its silence after DestroyWindow shows the window's end stopped
  // it.
  dlg.SetBackMusic(1);
  const std::string tone = (std::filesystem::path(AUDIO_TEST_SOUNDS) / "tone.mp3").string();
  dlg.PlaySoundFile("missing.mp3");
  EXPECT_EQ(dlg.Sound()->LastSample(), 0u) << "a missing file plays nothing";
  dlg.PlaySoundFile(tone);
  ASSERT_TRUE(dlg.Sound()->m_BassSound.IsLoaded());
  const HSAMPLE decoded = dlg.Sound()->LastSample();
  EXPECT_NE(decoded, 0u);
  dlg.PlaySoundFile(tone);
  EXPECT_EQ(dlg.Sound()->LastSample(), decoded) << "a file is decoded once";
  // The log records requests, not successes: the missing file and the repeat are both in it.
  EXPECT_EQ(dlg.m_PlayedFiles, (std::vector<std::string>{"missing.mp3", tone, tone}));

  // Only the window goes here; the dialog object lives until Close, so its sound object can still
  // be asked what was released.
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.Sound()->LastSample(), 0u);
  EXPECT_FALSE(dlg.Sound()->m_BassSound.IsLoaded());
  EXPECT_FALSE(dlg.IsMusicPlaying());
}

TEST_F(ClientSkeleton, FileTuneLoopsAtTheStoredVolumeAndFollowsItsSwitch) {
  SkeletonDlg& dlg = Open(1920, 1080);
  const ProfileKey volume{"GameOption", "MusicVolume", 60};
  kMusic.Write(1);
  // The pair of keys tells the frame where this tune's switch and volume are kept. The switch was
  // stored as 1 above, so the tune starts at once.
  dlg.StartMusicFile(std::string(AUDIO_TEST_SOUNDS) + "/tone.mp3", {kMusic, volume});
  EXPECT_EQ(dlg.MusicVolume(), 60) << "nothing stored: the key's fallback";
  ASSERT_NE(dlg.Sound()->TuneChannel(), 0u);
  EXPECT_TRUE(dlg.IsMusicPlaying());

  // A volume change is stored straight away, with no option dialog involved.
  dlg.SetMusicVolume(25);
  EXPECT_EQ(volume.Read(), 25);
  dlg.SetBackMusic(0);
  EXPECT_FALSE(dlg.IsMusicPlaying());
  dlg.SetBackMusic(1);
  EXPECT_TRUE(dlg.IsMusicPlaying());

  // The next start reads the stored volume; a missing file plays nothing.
  dlg.StartMusicFile("missing.mp3", {kMusic, volume});
  EXPECT_EQ(dlg.MusicVolume(), 25);
  EXPECT_FALSE(dlg.IsMusicPlaying());
  EXPECT_EQ(dlg.m_nBackMusic, 1);
}

TEST_F(ClientSkeleton, LookWithoutSoundsLoadsNoSoundLibrary) {
  // Off just while Open builds the dialog, then put back at once so that later tests get sounds
  // even if a check below fails.
  SkeletonDlg::look.sounds = false;
  SkeletonDlg& dlg = Open(1920, 1080);
  SkeletonDlg::look.sounds = true;
  EXPECT_EQ(dlg.Sound(), nullptr);
  kMusic.Write(1);
  dlg.StartMusic(kTunes, kMusic);
  EXPECT_EQ(dlg.m_nBackMusic, 1) << "the switch is still kept";
  EXPECT_FALSE(dlg.IsMusicPlaying());
  // Without a sound object the request is still logged, so a client's choice of sounds can be
  // tested with no library loaded.
  dlg.PlaySoundFile(std::string(AUDIO_TEST_SOUNDS) + "/tone.mp3");
  EXPECT_EQ(dlg.m_PlayedFiles.size(), 1u);
}

}  // namespace
