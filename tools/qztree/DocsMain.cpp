// Writes the manual page qztree(1) to standard output; the build runs it to make the page.
#include <iostream>

#include "ManPage.h"

int main()
{
    using namespace qztree;
    WriteManPage(std::cout);
    return std::cout.good() ? 0 : 1;
}
