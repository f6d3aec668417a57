// What the commands of qztree do.
#pragma once

#include "Command.h"

namespace qztree {

int RunRender(const Arguments& arguments);
int RunPrint(const Arguments& arguments);
int RunView(const Arguments& arguments);

}  // namespace qztree
