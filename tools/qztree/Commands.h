// What the commands of qztree do.
#pragma once

#include "Command.h"

int RunRender(const Arguments& arguments);
int RunPrint(const Arguments& arguments);
int RunView(const Arguments& arguments);
