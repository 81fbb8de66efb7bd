/*
 * Converts a GBK path to UTF-8 for the file system, and falls back to the original bytes when the
 * conversion gives an empty result.
 */
#include "shell/FileSystemPath.h"

#include "host/CodePage.h"

std::string FileSystemPath(const std::string& path)
{
    const std::string utf8 = GbkToUtf8(path);
    return utf8.empty() ? path : utf8;
}
