// Loading the built QZUserSettings library joins the module chain with its resources;
// unloading it leaves the chain.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fw/CString.h"
#include "fw/ModuleChain.h"

namespace {

// "ZOVOD－产品数据管理系统" in GBK.
const char* const kAppTitle = "ZOVOD\xA3\xAD\xB2\xFA\xC6\xB7\xCA\xFD\xBE\xDD\xB9\xDC\xC0\xED\xCF\xB5\xCD\xB3";

TEST(ModuleLoad, LoadJoinsTheChainAndUnloadLeavesIt)
{
    const char* libDir = std::getenv("QZ_TEST_LIB_DIR");
    if (libDir == nullptr) GTEST_SKIP() << "QZ_TEST_LIB_DIR is not set";
    std::string path = std::string(libDir) + "/libQZUserSettings.so";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " has not been built";

    ASSERT_FALSE(AfxIsModuleInChain("QZUserSettings"));
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();

    EXPECT_TRUE(AfxIsModuleInChain("QZUserSettings"));
    CString title;
    EXPECT_TRUE(title.LoadString(AFX_IDS_APP_TITLE));
    EXPECT_STREQ(title, kAppTitle);
    const VersionInfo* version = AfxFindVersionResource("QZUserSettings");
    ASSERT_NE(version, nullptr);
    const std::vector<WORD> v1001 = {1, 0, 0, 1};
    EXPECT_EQ(std::vector<WORD>(version->fileVersion, version->fileVersion + 4), v1001);
    EXPECT_EQ(std::vector<WORD>(version->productVersion, version->productVersion + 4), v1001);
    EXPECT_STREQ(version->fileDescription, "QZUserSettings DLL");
    EXPECT_STREQ(version->internalName, "QZUserSettings");
    EXPECT_STREQ(version->originalFilename, "QZUserSettings.DLL");
    EXPECT_STREQ(version->productName, "QZUserSettings Dynamic Link Library");

    ASSERT_EQ(dlclose(library), 0) << dlerror();
    EXPECT_FALSE(AfxIsModuleInChain("QZUserSettings"));
    EXPECT_EQ(AfxFindStringResource(AFX_IDS_APP_TITLE), nullptr);
}

}  // namespace
