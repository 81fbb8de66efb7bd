#include "host/FileSystemPath.h"

#include "host/CodePage.h"

std::string FileSystemPath(const std::string& path)
{
    const std::string utf8 = GbkToUtf8(path);
    return utf8.empty() ? path : utf8;
}

std::string CorePath(const std::string& path)
{
    const std::string core = Utf8ToGbk(path);
    return core.empty() ? path : core;
}
