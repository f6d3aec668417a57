// The statement trace. When QZ_TRACE_SQL names a file, QZTrace appends one line to it per
// call: the operation's name, a tab, and the statement in UTF-8 (a statement that is not
// valid GBK is written with its bytes as they are). The file is opened for each line in
// append mode, so several processes may trace to one file.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"

QZ_VISIBLE void QZTrace(const char* operation, const CString& statement);
