// Roams one settings file between two computers through the installed QZUserSettings
// library: "office" uploads it into a SQLite file, "laptop" (another machine name and
// application folder) downloads it, and the two copies are compared byte for byte.
//   roam WORK_FOLDER    exit status 0 when the laptop's copy equals the office's file
#include <QZUserSettings/QZUserSettingsManage.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The module asks the client's libraries for the computer's name and the application
// folder at every call; without a host they come from these variables.
void BecomeComputer(const char* machine, const fs::path& appFolder)
{
    fs::create_directories(appFolder);
    setenv("QZ_MACHINE", machine, 1);
    setenv("QZ_APP_PATH", appFolder.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: roam WORK_FOLDER\n";
        return 2;
    }
    const fs::path work = fs::absolute(argv[1]);
    setenv("QZ_DB", (work / "pdm.db").c_str(), 1);
    setenv("QZ_USER", "bob", 1);

    BecomeComputer("office", work / "office");
    const fs::path original = work / "office" / "editor.ini";
    // Text, a NUL and bytes that no text encoding holds: the copy must keep every one.
    const char content[] = "[colours]\ntext=#204080\n\0\xff\x80 and bytes that are no text\n";
    const std::string bytes(content, sizeof content - 1);
    std::ofstream(original, std::ios::binary) << bytes;

    CQZUserSettingsManage settings;
    if (!settings.SetSettings(original.c_str(), "Settings\\bob\\editor.ini", "editor colours", "")) {
        std::cerr << "roam: the office could not upload " << original << '\n';
        return 1;
    }

    BecomeComputer("laptop", work / "laptop");
    if (settings.SettingsIsLoaded("")) {
        std::cerr << "roam: the laptop says it holds settings it never downloaded\n";
        return 1;
    }
    if (!settings.LoadSettings("")) {
        std::cerr << "roam: the laptop could not download bob's settings\n";
        return 1;
    }
    const fs::path copy = work / "laptop" / "Settings" / "bob" / "editor.ini";
    if (ReadFile(copy) != bytes) {
        std::cerr << "roam: " << copy << " differs from the uploaded file\n";
        return 1;
    }
    std::cout << "the laptop holds the office's " << bytes.size() << " bytes\n";
    return 0;
}
