// The plan of the concurrency run: which computers work on which users and files, and the
// content of every version of a file that any of them uploads. Every process derives the same
// plan, so a downloaded file can be checked against the versions that were really uploaded
// without the processes sharing anything but the database.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace concurrency {

constexpr int kComputers = 16;
constexpr int kRounds = 6;
// The computer number of the versions that the test itself uploads before the computers start.
constexpr int kSeeder = 99;
// The round number of the uploads of the first phase, which create rows.
constexpr int kCreatingRound = 100;

// The shared users (UTF-8), one of them with a Chinese log name.
const std::vector<std::string>& Users();
// The machine name of computer `computer` (UTF-8), e.g. "pc07".
std::string MachineName(int computer);

// File path names (UTF-8, backslash-separated) of a user's rows.
// Rows the test creates before the computers start; the computers overwrite them.
std::vector<std::string> SharedPaths(const std::string& user);
// The row that every computer of the user tries to create at once.
std::string RacePath(const std::string& user);
// The row that only `computer` creates.
std::string PrivatePath(const std::string& user, int computer);

// Every file path name of the user's rows once the first phase is over.
std::set<std::string> StoredPaths(const std::string& user);

// The user of `computer` in the first phase, and in round `round` of the second.
std::string CreatingUser(int computer);
std::string RoundUser(int computer, int round);
// The shared file that `computer` uploads in round `round`.
std::string RoundPath(int computer, int round);

// The computers that mark `user` in the second phase (their final mark stays set).
std::set<std::string> MarkingMachines(const std::string& user);

// The content of the version of `path` that `computer` uploads in `round`: a header that
// names all three, then bytes derived from them (from none to a few MiB).
std::string Version(const std::string& path, int computer, int round);

// Empty when `bytes` is exactly a version of `path` that the plan uploads; else why not.
std::string CheckVersion(const std::string& path, const std::string& bytes);

}  // namespace concurrency
