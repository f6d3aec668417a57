/*
 * Tests CRegistry with the registry redirected by QzSetRegistryFolder into a temporary folder. The
 * fixture turns the redirection on before each test and off after it. The first test checks that
 * the default root is HKEY_LOCAL_MACHINE and that a DWORD written through CRegistry can be read
 * back with the raw registry API. The second test writes values in a child process and reads them
 * in the parent, so the values must last beyond the process that wrote them.
 */
#include <gtest/gtest.h>

#include "pdmfc/Registry.h"
#include "support/Processes.h"
#include "support/TempDir.h"

namespace {

class RegistryHelperTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each test gets its own TempDir and does not see
    // keys written by another test.
    void SetUp() override { QzSetRegistryFolder(folder.path().c_str()); }
    // Passing nullptr ends the redirection; TearDown runs before the TempDir member is destroyed.
    void TearDown() override { QzSetRegistryFolder(nullptr); }
    TempDir folder;
};

TEST_F(RegistryHelperTest, DefaultRootIsTheLocalMachine)
{
    CRegistry registry;
    EXPECT_EQ(registry.GetRootKey(), HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.CreateKey("Software\\QZ"));
    ASSERT_TRUE(registry.Write("Mode", DWORD{3}));
    HKEY key = nullptr;
    // Reading the value back with the raw API, not CRegistry, checks that CRegistry wrote under
    // the root it reports.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\QZ", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(key, "Mode", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 3u);
    RegCloseKey(key);
    EXPECT_EQ(CRegistry(HKEY_CURRENT_USER).GetRootKey(), HKEY_CURRENT_USER);
}

TEST_F(RegistryHelperTest, ValuesWrittenByOneProcessAreReadByTheNext)
{
    const std::string path = "\xD3\xC3\xBB\xA7\xC5\xE4\xD6\xC3";  // 用户配置
    const std::string text = "\xD7\xC0\xC3\xE6 \\ % \xB0\x41";    // 桌面 \ % 癆
    // One process runs the lambda, which exits with 0 only if every step succeeds, so the result
    // must be the single code {0}. The key path and text hold multibyte bytes, a backslash and a
    // percent sign, all of which must come back unchanged.
    ASSERT_EQ(RunProcessesAtOnce(1,
                                 [&](int) {
                                     CRegistry writer;
                                     return writer.CreateKey(path.c_str()) && writer.Write("Folder", text.c_str()) &&
                                                    writer.Write("Width", DWORD{1024})
                                                ? 0
                                                : 1;
                                 }),
              std::vector<int>{0});
    CRegistry reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    CString folderText;
    DWORD width = 0;
    EXPECT_TRUE(reader.Read("Folder", folderText));
    EXPECT_EQ(folderText, text.c_str());
    EXPECT_TRUE(reader.Read("Width", width));
    EXPECT_EQ(width, 1024u);
    // A value of another type, or none, leaves the target as it was.
    EXPECT_FALSE(reader.Read("Width", folderText));
    EXPECT_FALSE(reader.Read("Folder", width));
    EXPECT_FALSE(reader.Read("Missing", width));
    EXPECT_EQ(width, 1024u);
    EXPECT_TRUE(reader.DeleteValue("Width"));
    EXPECT_FALSE(reader.Read("Width", width));
    reader.Close();
    // After Close no key is open, so a write fails.
    EXPECT_FALSE(reader.Write("x", "y"));  // no key open
    EXPECT_TRUE(reader.DeleteKey(path.c_str()));
    // Open fails here, which shows DeleteKey removed the key.
    EXPECT_FALSE(reader.Open(path.c_str()));
}

}  // namespace
