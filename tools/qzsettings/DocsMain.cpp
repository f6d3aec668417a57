// Writes what the build makes from the tool's own tables to standard output: the manual page
// qzsettings(1), or with --completion the bash completion.
#include <cstring>
#include <iostream>

#include "Completion.h"
#include "ManPage.h"

int main(int argc, char** argv)
{
    using namespace qzsettings;
    if (argc > 1 && std::strcmp(argv[1], "--completion") == 0)
        WriteCompletion(std::cout);
    else
        WriteManPage(std::cout);
    return std::cout.good() ? 0 : 1;
}
