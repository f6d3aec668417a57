/*
 * Derives the whole run from constants alone: who works on which user and path in each round, and
 * the exact bytes of every version. The content comes from a hash of path, computer and round, so
 * any process can regenerate a version to check a download. isPlanned limits CheckVersion to the
 * uploads that really happen.
 */
#include "concurrency/Plan.h"

#include <cstdint>
#include <cstdio>

namespace concurrency {

namespace {

// Spreads the bits of x by alternating xor-shifts and multiplications, so nearby inputs give
// unrelated outputs.
std::uint64_t mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    return x ^ (x >> 33);
}

std::uint64_t seedOf(const std::string& path, int computer, int round)
{
    std::uint64_t seed = 1469598103934665603ull;
    for (unsigned char ch : path) seed = (seed ^ ch) * 1099511628211ull;
    // The computer goes into the high 32 bits and the round into the low ones. For example,
    // computer 3 in round 2 XORs in 0x0000000300000002.
    return mix(seed ^ (static_cast<std::uint64_t>(computer) << 32) ^ static_cast<std::uint64_t>(round));
}

// True when the plan has `computer` upload `path` in `round`.
bool isPlanned(const std::string& path, int computer, int round)
{
    // The seeder uploads only round 0.
    if (computer == kSeeder) return round == 0;
    if (computer < 0 || computer >= kComputers) return false;
    // In the creating round, a computer uploads just the race row and its own private row of its
    // creating user.
    if (round == kCreatingRound) {
        std::string user = CreatingUser(computer);
        return path == RacePath(user) || path == PrivatePath(user, computer);
    }
    return round >= 0 && round < kRounds && path == RoundPath(computer, round);
}

}  // namespace

const std::vector<std::string>& Users()
{
    // 张伟 (a person's name)
    static const std::vector<std::string> users{"alice", "bob", "\xE5\xBC\xA0\xE4\xBC\x9F"};
    return users;
}

std::string MachineName(int computer)
{
    char name[16];
    // 7 gives "pc07" and 99 gives "pc99".
    std::snprintf(name, sizeof name, "pc%02d", computer);
    return name;
}

std::vector<std::string> SharedPaths(const std::string& user)
{
    std::string folder = "Settings\\" + user + "\\";
    return {folder + "a.ini", folder + "conf\\b.dat", folder + "conf\\deep\\c.xml"};
}

std::string RacePath(const std::string& user)
{
    return "Settings\\" + user + "\\new.ini";
}

std::string PrivatePath(const std::string& user, int computer)
{
    return "Settings\\" + user + "\\own\\" + MachineName(computer) + ".ini";
}

std::set<std::string> StoredPaths(const std::string& user)
{
    std::vector<std::string> shared = SharedPaths(user);
    std::set<std::string> paths(shared.begin(), shared.end());
    paths.insert(RacePath(user));
    for (int computer = 0; computer < kComputers; ++computer)
        if (CreatingUser(computer) == user) paths.insert(PrivatePath(user, computer));
    return paths;
}

std::string CreatingUser(int computer)
{
    // With 16 computers and 3 users, the first user gets computers 0, 3, …, 15 (six of them) and
    // each other user gets five.
    return Users()[computer % Users().size()];
}

std::string RoundUser(int computer, int round)
{
    // Adding the round rotates users, so over six rounds each computer visits every user twice.
    return Users()[(computer + round) % Users().size()];
}

std::string RoundPath(int computer, int round)
{
    std::vector<std::string> paths = SharedPaths(RoundUser(computer, round));
    // For example, computer 1 in round 2 works on user (1+2)%3=0 and path (1+4)%3=2, the deep
    // c.xml.
    return paths[(computer + 2 * round) % paths.size()];
}

std::set<std::string> MarkingMachines(const std::string& user)
{
    std::set<std::string> machines;
    // Six rounds cover every residue mod 3, so every computer ends up marking every user.
    for (int computer = 0; computer < kComputers; ++computer)
        for (int round = 0; round < kRounds; ++round)
            if (RoundUser(computer, round) == user) machines.insert(MachineName(computer));
    return machines;
}

std::string Version(const std::string& path, int computer, int round)
{
    std::uint64_t state = seedOf(path, computer, round);
    // Mostly small files, every fifth one a few MiB, now and then an empty body.
    std::size_t size = state % 5 == 0 ? 2 * 1024 * 1024 + state % 65536 : state % 7 == 0 ? 0 : state % 200000;
    std::string bytes = "QZVERSION|" + path + "|" + std::to_string(computer) + "|" + std::to_string(round) + "\n";
    bytes.reserve(bytes.size() + size);
    // Each 8-byte step remixes state with the offset, and the last step is cut short. For example,
    // a size of 10 gives 8 bytes and then 2.
    for (std::size_t i = 0; i < size; i += 8) {
        state = mix(state + i);
        for (std::size_t k = 0; k < 8 && i + k < size; ++k) bytes.push_back(static_cast<char>(state >> (8 * k)));
    }
    return bytes;
}

std::string CheckVersion(const std::string& path, const std::string& bytes)
{
    std::string prefix = "QZVERSION|" + path + "|";
    std::size_t end = bytes.find('\n');
    if (bytes.compare(0, prefix.size(), prefix) != 0 || end == std::string::npos)
        return "its header does not name " + path;
    int computer = -1;
    int round = -1;
    // The header gives computer and round; anything other than two integers is malformed.
    if (std::sscanf(bytes.c_str() + prefix.size(), "%d|%d\n", &computer, &round) != 2) return "its header is malformed";
    if (!isPlanned(path, computer, round))
        return "no computer uploaded the version it names (" + std::to_string(computer) + ", " + std::to_string(round) +
               ")";
    // Regenerating the whole version catches a truncated body or a mix of two uploads that share a
    // header.
    if (bytes != Version(path, computer, round))
        return "its bytes differ from the version it names (" + std::to_string(computer) + ", " +
               std::to_string(round) + ")";
    return "";
}

}  // namespace concurrency
