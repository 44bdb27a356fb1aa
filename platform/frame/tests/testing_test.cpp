// The test-support layer on the sample client: a table of any number of
// chairs, the requests its link records, and the temporary folders that go
// with the harness.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/frame/testing/TableHarness.h"
#include "platform/frame/testing/TempDir.h"
#include "platform/frame/tests/sample/SampleClient.h"

namespace {

namespace fs = std::filesystem;
using Harness = tctest::TableHarness<sample::CGameClientApp, sample::CGameClientDlg>;

TEST(TableHarness, SeatsEveryChairItIsGivenAndRemovesItsProfileFolder) {
  // Declared before the harnesses, so the program folder outlives each of them.
  tctest::TempDir program("sample_program");
  const tctest::ClientFolders client{"sample", program.path().string(), ""};
  struct Case {
    std::vector<std::string> names;
    WORD meChair;
  } cases[] = {{{"east", "south"}, 0}, {{"east", "south", "west", "north"}, 3}, {{"a", "b", "c", "d", "e", "f"}, 4}};
  for (const auto& c : cases) {
    // Kept outside the inner block so that the path can still be checked after the harness is
    // destroyed.
    fs::path folder;
    {
      // Only chair 0 is given a gender, which lets the loop below check the default for the
      // others.
      Harness t(client, tctest::TableOptions{.meChair = c.meChair, .names = c.names, .genders = {2}});
      EXPECT_EQ(t.dlg->GetChairCount(), c.names.size());
      EXPECT_EQ(t.dlg->GetMeChairID(), c.meChair);
      for (WORD chair = 0; chair < c.names.size(); ++chair) {
        const tagUserData* user = t.dlg->GetUserData(chair);
        ASSERT_NE(user, nullptr) << chair;
        EXPECT_STREQ(user->szName, c.names[chair].c_str());
        EXPECT_EQ(user->cbGender, chair == 0 ? 2 : 1) << "a chair without a gender given is 1";
      }
      folder = fs::path(t.profile).parent_path();
      EXPECT_EQ(fs::path(t.profile).filename(), "sample.ini");
      EXPECT_TRUE(fs::is_directory(folder));
      EXPECT_NE(folder.string().find("sample_profile"), std::string::npos);
      // Leaves a file in the folder, so its removal is tested on a folder that is not empty.
      std::ofstream(t.profile) << "[GameOption]\n";
    }
    // The harness was destroyed at the end of the block above.
    EXPECT_FALSE(fs::exists(folder)) << "the profile folder goes with the harness, files and all";
  }
}

TEST(TableHarness, RecordsRequestsUntilTaken) {
  tctest::TempDir program("sample_program");
  Harness t({"sample", program.path().string(), ""}, {});
  const std::uint8_t card = 0x15;
  EXPECT_TRUE(t.dlg->SendData(1, &card, 1));
  EXPECT_TRUE(t.dlg->SendData(7));
  // Both requests come back in the order sent, the second with no bytes.
  EXPECT_EQ(t.TakeRequests(), (std::vector<tctest::SentRequest>{tctest::Data(1, {0x15}), tctest::Data(7, {})}));
  // Taking the requests also clears the record, so a second call finds nothing.
  EXPECT_TRUE(t.TakeRequests().empty());
}

}  // namespace
