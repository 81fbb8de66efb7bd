/*
 * Small helpers shared by the transfer tasks: joining and trimming paths, the count lines of the
 * progress dialog, the copy-failure text, and the test of whether the last error means the line to
 * the phone is gone.
 */
#include "filemanager/TransferTask.h"

#include <cstdio>

#include "host/LastError.h"
#include "link/LinkErrors.h"

namespace transfer {

std::string WithSlash(const std::string& folder)
{
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string BaseName(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const size_t slash = trimmed.find_last_of('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string CountLine(uint32_t total, uint32_t done)
{
    char text[128];
    std::snprintf(text, sizeof text, "共 %u 个文件，已完成 %u 个文件", total, done);
    return text;
}

std::string TotalLine(uint32_t total)
{
    char text[64];
    std::snprintf(text, sizeof text, "共 %u 个文件", total);
    return text;
}

std::string CopyFailedText(const std::string& what) { return "拷贝文件失败\r\n" + what; }

bool LineLost(uint32_t error)
{
    // A timeout, a broken pipe or an invalid handle counts as a lost line; callers stop offering a
    // retry when this is true.
    return error == kErrorTimeout || error == kErrorBrokenPipe || error == kErrorInvalidHandle;
}

} // namespace transfer
