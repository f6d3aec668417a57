// list: the user's stored settings files, read through the connection library, as a table
// or as JSON.
#pragma once

namespace qzsettings {

struct Invocation;
class Session;

int RunList(const Invocation& invocation, Session& session);

}  // namespace qzsettings
