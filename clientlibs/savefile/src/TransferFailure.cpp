// The transfers leave their failures in the thread's one last-failure channel; this is the
// transfer library's view of it.
#include "QZSaveFile.h"
#include "qzos/LastFailure.h"

std::string CQZSaveFileToDB::LastFailure()
{
    return qzos::LastFailure().Text();
}
