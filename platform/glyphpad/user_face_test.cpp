#include "platform/glyphpad/UserFace.h"

#include <gtest/gtest.h>

#include "platform/frame/ComponentLoader.h"
#include "platform/frame/TableKernel.h"

namespace {

using tableframe::CComponentLoader;

// Loaded by its module name while linked: the face interface at a passing
// version only; released on close; a start without the module fails to load.
TEST(GlyphpadUserFace, LoadedByNameAtItsVersionAndReleased) {
  glyphpad::LinkUserFaceModule();
  const struct {
    tableframe::ComponentId id;
    std::uint32_t version;
    bool made;
  } cases[] = {{tableframe::IID_IUserFaceRes, 0x05010100, true},
               {tableframe::IID_IUserFaceRes, 0x05010000, true},
               {tableframe::IID_IUserFaceRes, 0x05010200, false},
               {tableframe::IID_IUserFaceRes, 0x05020100, false},
               {tableframe::IID_ITableKernel, 0x05010100, false}};
  for (const auto& c : cases) {
    CComponentLoader loader(c.id, c.version, glyphpad::kUserFaceFactory, glyphpad::kModuleName);
    EXPECT_EQ(loader.CreateInstance(), c.made) << std::hex << c.version;
    EXPECT_EQ(glyphpad::LiveUserFaces(), c.made ? 1 : 0);
    loader.CloseInstance();
    EXPECT_EQ(glyphpad::LiveUserFaces(), 0);
  }
  glyphpad::LinkUserFaceModule(false);
  CComponentLoader missing(tableframe::IID_IUserFaceRes, tableframe::VER_IUserFaceRes, glyphpad::kUserFaceFactory,
                           glyphpad::kModuleName);
  EXPECT_FALSE(missing.CreateInstance());
  EXPECT_STREQ(missing.GetErrorText(), "“Glyphpad.dll”模块加载失败");
}

}  // namespace
