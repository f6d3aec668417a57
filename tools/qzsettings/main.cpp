// qzsettings: runs the settings manager's operations from the command line, for
// administrators who inspect and repair a user's stored settings and for scripts that sync
// settings at log-on.
#include <csignal>
#include <cstdio>
#include <exception>

#include "AccessCheck.h"
#include "Command.h"
#include "CommandLine.h"
#include "Help.h"
#include "Invocation.h"
#include "Session.h"
#include "StartError.h"

int main(int argc, char** argv)
{
    using namespace qzsettings;
    // A file that may grow no further (a file size limit) fails its write with EFBIG, so that
    // the transfer cleans up and says why, rather than ending the program mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        const CommandLine line = ParseCommandLine(argc, argv);
        if (line.help) {
            PrintHelp(line.command);
            return 0;
        }
        const Invocation invocation = MakeInvocation(line);
        Session session(line);
        RefuseOthersSettings(*line.command, session);
        return line.command->run(invocation, session);
    } catch (const StartError& error) {
        std::fprintf(stderr, "qzsettings: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qzsettings: failed: %s\n", error.what());
        return 1;
    }
}
