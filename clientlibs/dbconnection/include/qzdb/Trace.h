// The statement trace. When QZ_TRACE_SQL names a file, QZTrace appends one line to it per
// call: the operation's name, a tab, and the statement in UTF-8 (a statement that is not
// valid GBK is written with its bytes as they are; a line break inside it as the two
// characters "\n" or "\r", so that every call stays one line). The file is opened for each
// line in append mode and the line written with one call, so several processes may trace
// to one file. A trace file that cannot be written is reported once on standard error and
// otherwise ignored.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"

QZ_VISIBLE void QZTrace(const char* operation, const CString& statement);
