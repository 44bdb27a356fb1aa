/*
 * Checks that CPlatformResource loads the picture component, passes its skins to Camstrip and
 * keeps the chat colours in the profile. The fixture gives each test a headless host, an empty
 * profile and the component's folder. Camstrip's manager is one instance shared by the whole
 * process, so it is reset before and after each test.
 */
#include "mabrel/app/PlatformResource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/camstrip/VideoService.h"
#include "platform/host/HeadlessHost.h"

namespace mabrel::test {
namespace {

class PlatformResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<host::HeadlessHost>();
    wnd::SetHost(host.get());
    profile = ::testing::TempDir() + "mabrel_platform_resource.ini";
    // A profile left by an earlier run would replace the defaults that the chat option test
    // expects.
    std::remove(profile.c_str());
    wnd::SetProfilePath(profile);
    app = std::make_unique<CWinApp>("mabrel_platform_resource_test");
    // Set anew for each test, because one of them points the program folder elsewhere and does not
    // put it back.
    SetProgramFolder(ARTCRATE_DIR);
    camstrip::CVideoServiceManager::GetInstance()->Reset();
  }
  void TearDown() override {
    camstrip::CVideoServiceManager::GetInstance()->Reset();
    // The application goes while the host is still set, and the host is unset before the fixture's
    // member destroys it.
    app.reset();
    wnd::SetProfilePath("");
    wnd::SetHost(nullptr);
  }
  std::unique_ptr<host::HeadlessHost> host;
  std::unique_ptr<CWinApp> app;
  std::string profile;
};

// Create fills the four records from the component and hands Camstrip the
// video skins with the component's resource module, whose pictures load.
TEST_F(PlatformResourceTest, CreateFillsTheRecordsAndHandsCamstripTheSkins) {
  CPlatformResource res;
  ASSERT_TRUE(res.Create()) << res.GetErrorText();
  ASSERT_NE(res.GetInterface(), nullptr);
  for (int i : {0, 7, 16, 23, 27, 28, 29, 30, 31}) EXPECT_NE(res.m_ChatBarImage.uIds[i], 0u) << i;
  EXPECT_NE(res.m_VideoFrameImage.uFrame[0], 0u);
  EXPECT_NE(res.m_PropertyMenuImage.uMenuBack, 0u);
  EXPECT_NE(res.m_PropertyViewImage.uBack, 0u);

  const HINSTANCE module = res.GetInterface()->GetResInstance();
  // GetModuleHandle finds only a library that is already loaded, so a match shows that the
  // interface reports the module that is in the process.
  EXPECT_EQ(module, ::GetModuleHandle(artcrate::kLibrary));
  const auto& manager = *camstrip::CVideoServiceManager::GetInstance();
  EXPECT_EQ(manager.GetSkinModule(), module);
  EXPECT_EQ(manager.GetFrameImage().uFrame[3], res.m_VideoFrameImage.uFrame[3]);
  EXPECT_EQ(manager.GetMenuImage().uItemHover, res.m_PropertyMenuImage.uItemHover);
  HANDLE send = ::LoadImage(module, MAKEINTRESOURCE(res.m_ChatBarImage.uIds[artcrate::kSendButton]), IMAGE_BITMAP,
                            0, 0, LR_CREATEDIBSECTION);
  EXPECT_NE(send, nullptr);
  if (send) ::DeleteObject(send);
}

TEST_F(PlatformResourceTest, NoComponentNoResource) {
  // The temporary folder stands for an installation without the component: Create must fail with
  // its message and leave Camstrip without a skin module.
  SetProgramFolder(::testing::TempDir());
  CPlatformResource res;
  EXPECT_FALSE(res.Create());
  EXPECT_EQ(res.GetInterface(), nullptr);
  EXPECT_STREQ(res.GetErrorText(), "“Artcrate.dll”模块加载失败");
  EXPECT_EQ(camstrip::CVideoServiceManager::GetInstance()->GetSkinModule(), nullptr);
}

// Without "ExGlobalOption" the defaults stay; saving writes all five keys.
TEST_F(PlatformResourceTest, ChatOptionsKeepDefaultsAndSaveAllFive) {
  CPlatformResource res;
  // The same key in another section must not be read as the chat colour.
  app->WriteProfileInt("Other", "ChatTX", 7);
  res.LoadChatOptions();
  EXPECT_EQ(res.m_crChatText, 0u);
  // Colours are stored as 0x00BBGGRR, so this is blue 200 and 0x000000C8 is red 200.
  EXPECT_EQ(res.m_crMsgName, 0x00C80000u);
  EXPECT_EQ(res.m_crMsgNormal, 0u);
  EXPECT_EQ(res.m_crMsgSysHead, 0x000000C8u);
  EXPECT_EQ(res.m_crMsgSysString, 0x00C80000u);

  res.SetChatTextColour(RGB(1, 2, 3));
  res.SaveChatOptions();
  const struct {
    const char* key;
    UINT value;
  } saved[] = {{"ChatTX", RGB(1, 2, 3)}, {"MsgName", 0x00C80000}, {"MsgNormal", 0},
               {"MsgSysHead", 0x000000C8}, {"MsgSysString", 0x00C80000}};
  // The fallback 12345 equals none of the saved values, so a key that was not written fails the
  // check, even MsgNormal, whose value is 0.
  for (const auto& s : saved) EXPECT_EQ(app->GetProfileInt("ExGlobalOption", s.key, 12345), s.value) << s.key;

  // A profile's values replace the defaults.
  app->WriteProfileInt("ExGlobalOption", "MsgSysHead", 0x00112233);
  // A second object has only its defaults, so the colours it shows after loading must come from
  // the profile.
  CPlatformResource again;
  again.LoadChatOptions();
  EXPECT_EQ(again.GetChatTextColour(), RGB(1, 2, 3));
  EXPECT_EQ(again.m_crMsgSysHead, 0x00112233u);
}

}  // namespace
}  // namespace mabrel::test
