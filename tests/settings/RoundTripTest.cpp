// Upload and download keep every byte, whatever the content and the names.
#include <algorithm>
#include <filesystem>

#include "settings/SettingsFixture.h"

namespace {

using RoundTripTest = SettingsTest;
INSTANTIATE_ON_BACKENDS(RoundTripTest);

// Every byte value, zero bytes included, over several transfer chunks.
std::string binaryContent()
{
    std::string bytes;
    for (int i = 0; bytes.size() < (3u << 20) + 17; ++i) bytes += static_cast<char>((i * 7) % 256);
    return bytes;
}

// The local copy of a file path name, as a POSIX path below the application folder.
std::string posix(std::string filePathName)
{
    std::replace(filePathName.begin(), filePathName.end(), '\\', '/');
    return filePathName;
}

struct RoundTrip {
    const char* filePathName;
    const char* logName;
    std::string content;
};

TEST_P(RoundTripTest, EveryDownloadGivesBackTheUploadedBytes)
{
    const RoundTrip cases[] = {
        {"Settings\\zhang\\binary.dat", "zhang", binaryContent()},
        {"Settings\\zhang\\empty.ini", "zhang", ""},
        {"Settings\\用户\\配置.ini", "zhang", "[窗口]\r\n宽度=800\r\n"},
        {"Settings\\o'brien\\it's.ini", "o'brien", "name='x'\n"},
        {"top%_level.ini", "zhang", std::string("a\0b", 3)},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.filePathName);
        ASSERT_EQ(Upload(c.filePathName, c.content, c.logName, "it's a remark"), 1);

        ASSERT_EQ(m_manage.LoadSettings(Gbk(c.logName)), 1);
        EXPECT_EQ(ReadFile(app(posix(c.filePathName))), c.content);

        std::string named = outside("named.out");
        ASSERT_EQ(m_manage.LoadSettings(Gbk(c.filePathName), Gbk(c.logName), Gbk(named)), 1);
        EXPECT_EQ(ReadFile(named), c.content);

        std::filesystem::remove(app(posix(c.filePathName)));
        ASSERT_EQ(m_manage.LoadSettings(Gbk(c.filePathName), Gbk(c.logName)), 1);
        EXPECT_EQ(ReadFile(app(posix(c.filePathName))), c.content);
    }
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
