// Loading the built QZUserSettings library joins the module chain with its resources;
// unloading it leaves the chain.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fw/CString.h"
#include "fw/ModuleChain.h"

namespace {

// "ZOVOD－产品数据管理系统" in GBK.
const char* const kAppTitle = "ZOVOD\xA3\xAD\xB2\xFA\xC6\xB7\xCA\xFD\xBE\xDD\xB9\xDC\xC0\xED\xCF\xB5\xCD\xB3";

class ModuleLoad : public ::testing::Test {
protected:
    // The test is skipped rather than failed when the library directory is not given or the
    // library is not built. The module must not already be in the chain, or the unload checks
    // could not tell anything.
    void SetUp() override
    {
        const char* libDir = std::getenv("QZ_TEST_LIB_DIR");
        if (libDir == nullptr) GTEST_SKIP() << "QZ_TEST_LIB_DIR is not set";
        m_path = std::string(libDir) + "/libQZUserSettings.so";
        if (!std::filesystem::exists(m_path)) GTEST_SKIP() << m_path << " has not been built";
        ASSERT_FALSE(AfxIsModuleInChain("QZUserSettings"));
    }

    std::string m_path;
};

TEST_F(ModuleLoad, LoadJoinsTheChainAndUnloadLeavesIt)
{
    // RTLD_NOW resolves every symbol at load time; opening the library is the only step before it
    // must be in the chain.
    void* library = dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();

    EXPECT_TRUE(AfxIsModuleInChain("QZUserSettings"));
    CString title;
    // AFX_IDS_APP_TITLE is found through the chain, and the loaded library now answers it.
    EXPECT_TRUE(title.LoadString(AFX_IDS_APP_TITLE));
    EXPECT_STREQ(title, kAppTitle);
    VersionInfoCopy version;
    ASSERT_TRUE(AfxLoadVersionResource("QZUserSettings", version));
    // Both version numbers are expected to read 1.0.0.1.
    const std::vector<WORD> v1001 = {1, 0, 0, 1};
    EXPECT_EQ(std::vector<WORD>(version.fileVersion, version.fileVersion + 4), v1001);
    EXPECT_EQ(std::vector<WORD>(version.productVersion, version.productVersion + 4), v1001);
    EXPECT_STREQ(version.fileDescription, "QZUserSettings DLL");
    EXPECT_STREQ(version.internalName, "QZUserSettings");
    EXPECT_STREQ(version.originalFilename, "QZUserSettings.DLL");
    EXPECT_STREQ(version.productName, "QZUserSettings Dynamic Link Library");

    // dlclose returns 0 on success; after it, the chain must no longer reach the library's
    // resources.
    ASSERT_EQ(dlclose(library), 0) << dlerror();
    EXPECT_FALSE(AfxIsModuleInChain("QZUserSettings"));
    CString after("<none>");
    // With the library gone, LoadString reports failure.
    EXPECT_FALSE(after.LoadString(AFX_IDS_APP_TITLE));
    EXPECT_FALSE(AfxLoadVersionResource("QZUserSettings", version));
    EXPECT_STREQ(version.productName, "QZUserSettings Dynamic Link Library") << "a copy outlives the module";
}

// The loaded text must be copied before the module can be unmapped: a reader that kept a
// pointer into the module's table would read unmapped memory once the module is closed.
TEST_F(ModuleLoad, LookupsRaceSafelyWithUnloading)
{
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    // A lookup may miss while the library is closed; only text that is found but wrong counts as
    // wrong.
    std::thread reader([&] {
        while (!stop) {
            CString title;
            VersionInfoCopy version;
            if (title.LoadString(AFX_IDS_APP_TITLE) && title != kAppTitle) ++wrong;
            if (AfxLoadVersionResource("QZUserSettings", version) && version.internalName != "QZUserSettings") ++wrong;
        }
    });
    // 100 open and close cycles race the reader; a failed open records the failure and ends the
    // loop early.
    for (int i = 0; i < 100; ++i) {
        void* library = dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            ADD_FAILURE() << dlerror();
            break;
        }
        // Yielding while the library is loaded gives the reader a chance to look up inside this
        // window.
        std::this_thread::yield();
        EXPECT_EQ(dlclose(library), 0) << dlerror();
    }
    stop = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
    // Every dlopen was matched by a dlclose, so the module is out of the chain at the end.
    EXPECT_FALSE(AfxIsModuleInChain("QZUserSettings"));
}

}  // namespace
