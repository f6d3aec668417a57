// The database name that every statement and transfer call takes as its last argument.
// "PDM" names the current connection; a call with any other name reaches no database and
// fails.
#pragma once

inline constexpr char QZ_DB_NAME[] = "PDM";
