// A header with one member that has no comment, for the test that sees such a member reported.
#pragma once

// A class with a comment and one member without.
class CUndocumentedFixture {
public:
    int Undocumented();
};
