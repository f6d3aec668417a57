#include "DownloadCheck.h"

#include "Session.h"
#include "StoredRows.h"
#include "Text.h"
#include "qzcore/FilePathName.h"
#include "qzcore/LinksOnTheWay.h"

namespace qzsettings {

std::string WhyNotWritable(const Session& session, const std::string& localPath)
{
    const std::string link = qzcore::FirstLinkBelow(session.AppPath(), localPath, false);
    if (link.empty()) return "";
    return link + " inside the application folder is a link, and downloads never write through one";
}

std::vector<std::string> LeftOutOfFullDownload(const Session& session, const CString& logName,
                                               const std::vector<StoredFile>& rows)
{
    std::vector<std::string> leftOut;
    // The files of the user settings folder go into a new folder that the download builds:
    // links of the old one are not on their way.
    const std::string userFolder = "Settings\\" + ToUtf8(logName) + "\\";
    for (const StoredFile& row : rows) {
        const std::string name = qzcore::WithBackslashes(row.filePathName);
        std::string reason = qzcore::WhyNotStorable(name);
        if (reason.empty() && name.compare(0, userFolder.size(), userFolder) != 0)
            reason = WhyNotWritable(session, LocalCopyOf(session, row.filePathName));
        if (reason.empty() && !row.stored)
            reason = "its upload never finished, so nothing of it is stored (its next upload fills it)";
        if (!reason.empty()) leftOut.push_back("left out '" + row.filePathName + "': " + reason);
    }
    return leftOut;
}

}  // namespace qzsettings
