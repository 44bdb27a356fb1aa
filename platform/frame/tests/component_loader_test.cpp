#include "platform/frame/ComponentLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace tableframe::test {
namespace {

constexpr ComponentId kId{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr uint32_t kVersion = 0x01020300;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

class ComponentLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"LOADER_LOADS", "LOADER_UNLOADS", "LOADER_LIVE", "LOADER_SEEN", "LOADER_THROW"})
      ::unsetenv(n);
  }
};

// Each failing step: its own text naming the library or the factory, no
// interface; success hands one out with no text.
TEST_F(ComponentLoaderTest, EachStepsResultAndText) {
  const std::string long31(31, 'F');
  const struct {
    const char* library;
    std::string factory;
    ComponentId id;
    uint32_t version;
    bool created;
    std::string text;
  } cases[] = {
      {"NoSuchPart.dll", "CreateCounted", kId, kVersion, false, "“NoSuchPart.dll”模块加载失败"},
      {LOADER_PLUGIN, "CreateMissing", kId, kVersion, false, "找不到组件创建函数“CreateMissing”"},
      {LOADER_PLUGIN, "CreateNothing", kId, kVersion, false, "调用函数“CreateNothing”生成对象失败"},
      {LOADER_PLUGIN, "ThrowText", kId, kVersion, false, "由于“磁盘已满”，组件创建失败"},
      {LOADER_PLUGIN, "ThrowOther", kId, kVersion, false, "组件创建函数“ThrowOther”产生未知异常错误，组件创建失败"},
      {LOADER_PLUGIN, "CreateCounted", kId, kVersion + 1, false, "调用函数“CreateCounted”生成对象失败"},
      {LOADER_PLUGIN, "CreateCounted", ComponentId{1}, kVersion, false, "调用函数“CreateCounted”生成对象失败"},
      {LOADER_PLUGIN, "CreateCounted", kId, kVersion, true, ""},
      {LOADER_PLUGIN, long31 + "tail", kId, kVersion, false, "找不到组件创建函数“" + long31 + "”"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factory);
    CComponentLoader loader(c.id, c.version, c.factory.c_str(), c.library);
    EXPECT_EQ(loader.CreateInstance(), c.created);
    EXPECT_EQ(loader.GetInterface() != nullptr, c.created);
    EXPECT_EQ(std::string(loader.GetErrorText()), c.text);
  }
  // Every object made was released by the loaders' ends.
  EXPECT_EQ(Env("LOADER_LIVE"), "0");
}

// A long thrown text is cut to the 128-byte buffer, terminated, with no
// character split.
TEST_F(ComponentLoaderTest, LongTextsAreCutAndTerminated) {
  std::string thrown;
  for (int i = 0; i < 100; ++i) thrown += "错";
  ::setenv("LOADER_THROW", thrown.c_str(), 1);
  CComponentLoader loader(kId, kVersion, "ThrowText", LOADER_PLUGIN);
  EXPECT_FALSE(loader.CreateInstance());
  const std::string text = loader.GetErrorText();
  EXPECT_LE(text.size(), CComponentLoader::kErrorSize - 1);
  EXPECT_GE(text.size(), CComponentLoader::kErrorSize - 3);
  EXPECT_EQ(text.rfind("由于“错错", 0), 0u);
  EXPECT_EQ(text.size() % 3, 0u);  // whole three-byte characters only

  std::string longName = std::string("/no/such/") + std::string(300, 'd');
  CComponentLoader missing(kId, kVersion, "CreateCounted", longName.c_str());
  EXPECT_FALSE(missing.CreateInstance());
  EXPECT_EQ(std::strlen(missing.GetErrorText()), CComponentLoader::kErrorSize - 1);
}

// A second CreateInstance releases the first interface and frees the library
// before loading again: the factory then sees no object alive and one copy of
// its library loaded.
TEST_F(ComponentLoaderTest, SecondCreateReleasesTheFirst) {
  CComponentLoader loader(kId, kVersion, "CreateCounted", LOADER_PLUGIN);
  ASSERT_TRUE(loader.CreateInstance());
  EXPECT_EQ(Env("LOADER_SEEN"), "0 1");
  ASSERT_TRUE(loader.CreateInstance());
  EXPECT_EQ(Env("LOADER_SEEN"), "0 1");
  EXPECT_EQ(Env("LOADER_LIVE"), "1");
  EXPECT_EQ(Env("LOADER_LOADS"), "2");
  EXPECT_EQ(Env("LOADER_UNLOADS"), "1");

  // A failing step leaves the library loaded until the next call or the end.
  CComponentLoader failing(kId, kVersion, "CreateNothing", LOADER_PLUGIN);
  EXPECT_FALSE(failing.CreateInstance());
  loader.CloseInstance();
  EXPECT_EQ(loader.GetInterface(), nullptr);
  EXPECT_EQ(Env("LOADER_LIVE"), "0");
  EXPECT_EQ(Env("LOADER_UNLOADS"), "1");  // the failing loader still holds the library
  failing.CloseInstance();
  EXPECT_EQ(Env("LOADER_UNLOADS"), "2");
  EXPECT_STREQ(failing.GetErrorText(), "");
}

// A module linked into the program: found by its name in any case, its one
// export by name; its object released on close; gone once taken away.
struct Linked final : IOutsideComponent {
  void Release() override { ++released; }
  int released = 0;
};
Linked g_linked;

TEST_F(ComponentLoaderTest, ALinkedModuleIsFoundByNameBeforeAnyFile) {
  const ComponentFactory factory = [](const ComponentId* id, uint32_t version) -> IOutsideComponent* {
    return *id == kId && version == kVersion ? &g_linked : nullptr;
  };
  RegisterLinkedModule("Linked.dll", "CreateLinked", factory);
  CComponentLoader loader(kId, kVersion, "CreateLinked", "LINKED.DLL");
  ASSERT_TRUE(loader.CreateInstance());
  EXPECT_EQ(loader.GetInterface(), &g_linked);
  loader.CloseInstance();
  EXPECT_EQ(g_linked.released, 1);

  CComponentLoader other(kId, kVersion, "CreateOther", "Linked.dll");
  EXPECT_FALSE(other.CreateInstance());
  EXPECT_STREQ(other.GetErrorText(), "找不到组件创建函数“CreateOther”");
  CComponentLoader older(kId, kVersion + 0x100, "CreateLinked", "Linked.dll");
  EXPECT_FALSE(older.CreateInstance());
  EXPECT_STREQ(older.GetErrorText(), "调用函数“CreateLinked”生成对象失败");

  RegisterLinkedModule("Linked.dll", nullptr, nullptr);
  EXPECT_FALSE(loader.CreateInstance());
  EXPECT_STREQ(loader.GetErrorText(), "“LINKED.DLL”模块加载失败");
}

}  // namespace
}  // namespace tableframe::test
