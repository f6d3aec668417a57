#include "settings/Messages.h"

#include "fw/MessageBox.h"

namespace qzmodule {

namespace {

// 错误 (error)
constexpr const char kErrorCaption[] = "\xB4\xED\xCE\xF3";
// 操作提示 (operation prompt)
constexpr const char kPromptCaption[] = "\xB2\xD9\xD7\xF7\xCC\xE1\xCA\xBE";
// "配置文件 " (configuration file) and " 已经存在，是否覆盖？" (already exists; overwrite?)
constexpr const char kOverwriteBefore[] = "\xC5\xE4\xD6\xC3\xCE\xC4\xBC\xFE ";
constexpr const char kOverwriteAfter[] =
    " \xD2\xD1\xBE\xAD\xB4\xE6\xD4\xDA\xA3\xAC\xCA\xC7\xB7\xF1\xB8\xB2\xB8\xC7\xA3\xBF";
// "上传配置文件 " (uploading configuration file) and "失败！" (failed!)
constexpr const char kUploadBefore[] = "\xC9\xCF\xB4\xAB\xC5\xE4\xD6\xC3\xCE\xC4\xBC\xFE ";
constexpr const char kUploadAfter[] = "\xCA\xA7\xB0\xDC\xA3\xA1";
// 设置已下载标记失败！ (setting the downloaded mark failed)
constexpr const char kMarkSetFailed[] =
    "\xC9\xE8\xD6\xC3\xD2\xD1\xCF\xC2\xD4\xD8\xB1\xEA\xBC\xC7\xCA\xA7\xB0\xDC\xA3\xA1";
// 设置未下载标记失败！ (setting the not-downloaded mark failed)
constexpr const char kMarkClearFailed[] =
    "\xC9\xE8\xD6\xC3\xCE\xB4\xCF\xC2\xD4\xD8\xB1\xEA\xBC\xC7\xCA\xA7\xB0\xDC\xA3\xA1";

constexpr UINT kErrorStyle = MB_OK | MB_ICONEXCLAMATION;
constexpr UINT kQuestionStyle = MB_YESNO | MB_ICONEXCLAMATION;

}  // namespace

bool AskOverwrite(const CString& filePathName)
{
    CString text = kOverwriteBefore + filePathName + kOverwriteAfter;
    return MessageBoxA(nullptr, text, kPromptCaption, kQuestionStyle) != IDNO;
}

void ShowUploadFailed(const CString& filePathName)
{
    CString text = kUploadBefore + filePathName + kUploadAfter;
    MessageBoxA(nullptr, text, kErrorCaption, kErrorStyle);
}

void ShowMarkFailed(int flag)
{
    MessageBoxA(nullptr, flag != 0 ? kMarkSetFailed : kMarkClearFailed, kErrorCaption, kErrorStyle);
}

}  // namespace qzmodule
