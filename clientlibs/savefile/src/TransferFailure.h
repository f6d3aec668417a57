// The reason of the last failed transfer of each thread, kept for CQZSaveFileToDB::LastFailure.
#pragma once

#include <string>

// Keeps `reason` (UTF-8, "<what failed>: <why>") as this thread's last transfer failure.
void RecordTransferFailure(std::string reason);
