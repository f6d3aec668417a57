// One computer of the concurrency run. It lives in a process of its own (a child of the
// test), with its own application folder, machine name and database connection, and works
// through the settings manager only, as a client would.
#pragma once

#include <string>
#include <vector>

#include "QZUserSettings/QZUserSettingsManage.h"

namespace concurrency {

class Computer {
public:
    // Computer `number`, with its files below `folder`, on the database at `address`.
    Computer(int number, std::string folder, std::string address);

    // Names the machine, sets the application folder, answers every question with Yes and
    // connects. False (with a failure recorded) when it cannot connect.
    bool Start();
    // First phase: creates this computer's own row and races the others to create the shared
    // new row of its user.
    void CreateRows();
    // Second phase: rounds of upload, clearing this computer's mark with the load check after
    // it, and a sync: full download with a check of every local copy, then the mark, again
    // until the mark holds.
    void RunRounds();

    // Uploads the version of `path` for `round` of this computer.
    void Upload(const std::string& user, const std::string& path, int round);
    // Downloads every row of `user` and checks each local copy against the plan.
    void Download(const std::string& user);

    // What went wrong, one line each; empty when all went well.
    const std::vector<std::string>& Failures() const { return m_failures; }

private:
    void unmark(const std::string& user);
    void sync(const std::string& user);
    void fail(const std::string& what);

    int m_number;
    bool m_syncing = false;  // a refused mark's message is part of a sync, not a failure
    std::string m_folder;
    std::string m_app;
    std::string m_address;
    CQZUserSettingsManage m_manage;
    std::vector<std::string> m_failures;
};

}  // namespace concurrency
