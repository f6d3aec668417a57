// status: how this computer's copies of the user's settings compare with what is stored,
// found by hashing the local files; nothing is downloaded.
#pragma once

#include <string>
#include <vector>

struct Invocation;
class Session;

int RunStatus(const Invocation& invocation, Session& session);

// The file path names of the user's stored files whose local copy does not hold the stored
// content (another hash). Files stored without a hash are not checked. False
// when the database could not answer.
bool StaleLocalCopies(Session& session, std::vector<std::string>& stale);
