// Writes qzsettings(1) to standard output; the build runs it to make the installed page.
#include <iostream>

#include "ManPage.h"

int main()
{
    WriteManPage(std::cout);
    return std::cout.good() ? 0 : 1;
}
