/*
 * Tests a registry emulation that keeps each root key's hive in its own text file, named after the
 * key, inside a folder. The folder is set with QzSetRegistryFolder or, when that is unset, taken
 * from QZ_REGISTRY_DIR. The fixture points every test at its own temporary folder and clears the
 * setting afterwards. Create, SetString and Query wrap the A-suffixed calls, and Query turns a
 * failure into text such as "<error 2>". The tests cover value types and sizes, names that ignore
 * case, double-byte names, data read back by another process, many processes writing at once,
 * writers killed mid-write, leftover temporaries and a file without its END record.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "fw/WinReg.h"
#include "support/FileContent.h"
#include "support/Processes.h"
#include "support/TempDir.h"

namespace {

// Every test works on its own registry folder.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { QzSetRegistryFolder(folder.path().c_str()); }
    void TearDown() override { QzSetRegistryFolder(nullptr); }

    // Opens (creating) a key below HKEY_LOCAL_MACHINE; the test closes it.
    HKEY Create(const char* path, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, disposition),
                  ERROR_SUCCESS)
            << path;
        return key;
    }
    LONG SetString(HKEY key, const char* name, const std::string& text)
    {
        // The size counts the terminating zero, so "abc" stores 4 bytes.
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
    }
    // The value's bytes, or "<error N>".
    std::string Query(HKEY key, const char* name, DWORD* type = nullptr)
    {
        DWORD size = 0;
        // A first call with no buffer reports only the size, which then sizes the string for the
        // second call.
        LONG result = RegQueryValueExA(key, name, nullptr, type, nullptr, &size);
        if (result != ERROR_SUCCESS) return "<error " + std::to_string(result) + ">";
        std::string data(size, '\0');
        result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size);
        if (result != ERROR_SUCCESS) return "<error " + std::to_string(result) + ">";
        // The result is trimmed to the size the second call reports, so it holds exactly the
        // stored bytes, including the zero of a string.
        data.resize(size);
        return data;
    }
    // Each root key has its own file in the folder, named after the key.
    std::string HiveFile() const { return folder / "HKEY_LOCAL_MACHINE.reg"; }

    TempDir folder;
};

TEST_F(RegistryTest, StringsAndNumbersWithTheirSizes)
{
    HKEY key = Create("Software\\QZ");
    ASSERT_EQ(SetString(key, "Title", "abc"), ERROR_SUCCESS);
    const DWORD number = 0x12345678;
    ASSERT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "Title", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 4u);  // with its zero
    char small[2] = {'x', 'x'};
    size = sizeof small;
    // A 2-byte buffer is too small: the call fails with ERROR_MORE_DATA and puts the needed 4
    // bytes in size.
    EXPECT_EQ(RegQueryValueExA(key, "Title", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(small[0], 'x');  // nothing written
    char room[16] = {};
    size = sizeof room;
    // Value names ignore letter case, so "TITLE" finds "Title".
    EXPECT_EQ(RegQueryValueExA(key, "TITLE", nullptr, &type, reinterpret_cast<BYTE*>(room), &size), ERROR_SUCCESS);
    EXPECT_STREQ(room, "abc");
    EXPECT_EQ(size, 4u);

    DWORD read = 0;
    size = sizeof read;
    EXPECT_EQ(RegQueryValueExA(key, "count", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(read, number);

    EXPECT_EQ(Query(key, "missing"), "<error 2>");
    // A buffer with no size to bound it is refused.
    EXPECT_EQ(RegQueryValueExA(key, "Title", nullptr, nullptr, reinterpret_cast<BYTE*>(room), nullptr),
              ERROR_INVALID_PARAMETER);
    // Null and "" both name the default value.
    ASSERT_EQ(SetString(key, nullptr, "default"), ERROR_SUCCESS);
    // The default value holds "default" and its zero, 8 bytes.
    EXPECT_EQ(Query(key, ""), std::string("default", 8));
    EXPECT_EQ(RegDeleteValueA(key, "Title"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "Title"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Query(key, "Title"), "<error 2>");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A handle that is already closed is no longer valid.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    // Closing a predefined root key is accepted.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, KeysOpenCreateAndDelete)
{
    HKEY missing = nullptr;
    // Nothing exists yet in the fresh folder.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\QZ", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    DWORD disposition = 0;
    // Creating the deeper key also creates its missing parents, which the open below relies on.
    HKEY deep = Create("Software\\QZ\\Settings", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    HKEY again = Create("SOFTWARE\\qz\\settings", &disposition);  // names ignore the case of letters
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\QZ", 0, KEY_READ, &parent), ERROR_SUCCESS);
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyExA(parent, "Settings", 0, KEY_READ, &child), ERROR_SUCCESS);
    RegCloseKey(child);

    // The doubled backslash makes an empty path component, which is rejected as a bad path.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "a\\\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_BAD_PATHNAME);
    // A handle value that was never opened is rejected.
    EXPECT_EQ(RegOpenKeyExA(reinterpret_cast<HKEY>(0x1234), "x", 0, KEY_READ, &child), ERROR_INVALID_HANDLE);

    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\QZ"), ERROR_ACCESS_DENIED);  // has a subkey
    EXPECT_EQ(RegDeleteKeyA(parent, "Settings"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(parent, "Settings"), ERROR_FILE_NOT_FOUND);
    // A handle to a deleted key stays open but refuses writes with ERROR_KEY_DELETED.
    EXPECT_EQ(SetString(deep, "x", "y"), ERROR_KEY_DELETED);
    // The same error, 1018, reaches reads made through the second handle to that key.
    EXPECT_EQ(Query(again, "x"), "<error 1018>");
    // With its subkey gone, the key can now be deleted.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\QZ"), ERROR_SUCCESS);
    for (HKEY key : {deep, again, parent}) RegCloseKey(key);
}

TEST_F(RegistryTest, DoubleByteNamesKeepTheirTrailBytes)
{
    // 癆 (B0 41) and 癮 (B0 61): the trail bytes read as 'A' and 'a' but name different characters.
    HKEY upper = Create("\xB0\x41");
    // The trail bytes must not be case-folded, or this create would open the key just made.
    HKEY lower = Create("\xB0\x61");
    ASSERT_EQ(SetString(upper, "v", "upper"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(lower, "v", "lower"), ERROR_SUCCESS);
    EXPECT_EQ(Query(upper, "v"), std::string("upper", 6));
    EXPECT_EQ(Query(lower, "v"), std::string("lower", 6));
    RegCloseKey(upper);
    RegCloseKey(lower);
    // 昞 (95 5C): its trail byte reads as '\' but does not split the path.
    HKEY trailSlash = Create("Software\\\x95\x5C");
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\\x95\x5C", 0, KEY_READ, &opened), ERROR_SUCCESS);
    RegCloseKey(opened);
    // The lead byte alone names another key, which does not exist.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\\x95", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
    // Software still holds the double-byte key, so it cannot be deleted.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\\x95\x5C"), ERROR_SUCCESS);
    RegCloseKey(trailSlash);
}

TEST_F(RegistryTest, AnyBytesSurviveTheNextProcess)
{
    struct Case {
        std::string name, data;
    };
    // The names and data hold bytes that a file of one record per line must still carry: spaces,
    // percent signs, a leading colon, tabs, line breaks, a zero byte, 0xFF and empty data.
    const Case cases[] = {
        {"\xC5\xE4\xD6\xC3 \xCE\xC4\xBC\xFE", "\xD6\xD0\xCE\xC4"},  // 配置 文件 = 中文
        {"100% sure", "line one\nline two\r\n"},
        {":K V END", std::string("\0\xFF\x01 %", 5)},
        {"tab\there", ""},
    };
    // A child process writes the values and this process reads them back, so they must come
    // through the file; the child exits 1 on any failed write.
    ASSERT_EQ(RunProcessesAtOnce(1,
                                 [&](int) {
                                     HKEY key = Create("Software\\\xD6\xD0\xCE\xC4 key");  // 中文
                                     for (const Case& c : cases) {
                                         if (RegSetValueExA(key, c.name.c_str(), 0, REG_BINARY,
                                                            reinterpret_cast<const BYTE*>(c.data.data()),
                                                            static_cast<DWORD>(c.data.size())) != ERROR_SUCCESS)
                                             return 1;
                                     }
                                     return 0;
                                 }),
              std::vector<int>{0});
    HKEY key = nullptr;
    // The key is opened with different letter case from the path that created it.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\\xD6\xD0\xCE\xC4 KEY", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (const Case& c : cases) {
        DWORD type = 0;
        EXPECT_EQ(Query(key, c.name.c_str(), &type), c.data) << c.name;
        EXPECT_EQ(type, REG_BINARY);
    }
    RegCloseKey(key);
    // The file is text: one record a line, nothing else.
    const std::string text = ReadFile(HiveFile());
    // rfind at position 0 checks that the file starts with the header line.
    EXPECT_EQ(text.rfind("QZREG 1\n", 0), 0u);
    // No raw zero byte appears, even though the data of one case holds one.
    EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing)
{
    // Six processes each write 25 values into a shared key and 25 into a key of their own.
    constexpr int kWriters = 6, kValues = 25;
    const std::vector<int> statuses = RunProcessesAtOnce(kWriters, [&](int writer) {
        HKEY shared = Create("Software\\Shared");
        HKEY own = Create(("Software\\Writer" + std::to_string(writer)).c_str());
        for (int i = 0; i < kValues; ++i) {
            const std::string name = "w" + std::to_string(writer) + "v" + std::to_string(i);
            if (SetString(shared, name.c_str(), name) != ERROR_SUCCESS) return 1;
            if (SetString(own, name.c_str(), name) != ERROR_SUCCESS) return 1;
        }
        return 0;
    });
    // Every writer must exit 0.
    EXPECT_EQ(statuses, std::vector<int>(kWriters, 0));
    HKEY shared = Create("Software\\Shared");
    for (int writer = 0; writer < kWriters; ++writer) {
        HKEY own = Create(("Software\\Writer" + std::to_string(writer)).c_str());
        for (int i = 0; i < kValues; ++i) {
            const std::string name = "w" + std::to_string(writer) + "v" + std::to_string(i);
            // All 150 values must be in the shared key, each stored with its terminating zero.
            EXPECT_EQ(Query(shared, name.c_str()), name + '\0');
            EXPECT_EQ(Query(own, name.c_str()), name + '\0');
        }
        RegCloseKey(own);
    }
    RegCloseKey(shared);
}

TEST_F(RegistryTest, ALeftTemporaryNeverReplacesTheFile)
{
    HKEY key = Create("Software\\QZ");
    ASSERT_EQ(SetString(key, "kept", "old"), ERROR_SUCCESS);
    const std::string before = ReadFile(HiveFile());
    // What a writer that died halfway leaves: the start of a new file under a temporary name.
    const std::string torn = HiveFile() + ".99999.tmp";
    // Half of the hive's bytes go under the temporary name.
    WriteFile(torn, before.substr(0, before.size() / 2));
    // Reads ignore the leftover temporary and still see the hive as it was.
    EXPECT_EQ(Query(key, "kept"), std::string("old", 4));
    EXPECT_EQ(ReadFile(HiveFile()), before);
    // The next write goes through and removes the stale temporary.
    ASSERT_EQ(SetString(key, "next", "new"), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "kept"), std::string("old", 4));
    EXPECT_EQ(access(torn.c_str(), F_OK), -1);  // the next writer cleared it away
    RegCloseKey(key);
}

TEST_F(RegistryTest, AWriterKilledAtAnyMomentLeavesAWholeFile)
{
    HKEY key = Create("Software\\Killed");
    for (int round = 0; round < 5; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child writes 200-byte values without end until it is killed, so it never returns
            // to the test.
            for (int i = 0;; ++i) SetString(key, ("v" + std::to_string(i)).c_str(), std::string(200, 'x'));
        }
        // The kill comes at 20, 37, 54, 71 and 88 ms over the five rounds, so it lands at a
        // different moment each time.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 17 * round));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        // The values written form an unbroken run v0, v1, ... and the file reads whole.
        int present = 0;
        while (Query(key, ("v" + std::to_string(present)).c_str()) == std::string(200, 'x') + '\0') ++present;
        // The first name that is not whole must be missing outright; any other answer means a torn
        // value.
        EXPECT_EQ(Query(key, ("v" + std::to_string(present)).c_str()), "<error 2>") << "round " << round;
        // The file must still accept writes after the kill.
        EXPECT_EQ(SetString(key, "after", "kill"), ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, ACorruptFileIsReportedAndLeftAlone)
{
    // A header and two key records, with no END record after them.
    WriteFile(HiveFile(), "QZREG 1\nK :\nK :Software\n");  // no END: not whole
    HKEY key = nullptr;
    // Opening and creating both report ERROR_BADDB instead of starting a fresh file.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_BADDB);
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_BADDB);
    // The damaged file is left exactly as it was written.
    EXPECT_EQ(ReadFile(HiveFile()), "QZREG 1\nK :\nK :Software\n");
}

TEST_F(RegistryTest, TheFolderComesFromTheEnvironmentWhenNotSet)
{
    TempDir other;
    // With no folder set, the environment variable decides where the hive goes.
    QzSetRegistryFolder(nullptr);
    setenv("QZ_REGISTRY_DIR", other.path().c_str(), 1);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Env", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    unsetenv("QZ_REGISTRY_DIR");
    // The HKEY_CURRENT_USER hive appears in the folder named by the environment.
    EXPECT_EQ(access((other / "HKEY_CURRENT_USER.reg").c_str(), F_OK), 0);
}

}  // namespace
