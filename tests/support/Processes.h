// Several processes at once, for tests of what several computers or programs do together.
#pragma once

#include <functional>
#include <vector>

// Runs `body(index)` for index 0 to count-1, each in a child process of its own. The children
// wait at a gate until every one of them is forked, so they start together; each exits with
// what its body returns (0 for success). Returns every child's exit status in index order,
// -1 for a child that did not exit normally. Throws when processes cannot be started.
// Open database connections must not be shared across the fork: close them first and let
// each body open its own.
std::vector<int> RunProcessesAtOnce(int count, const std::function<int(int index)>& body);
