/*
 * Formats the local time as twelve digits, each field taken modulo 100, then ".jar".
 */
#include "ebook/BookUploadName.h"

#include <cstdio>

std::string BookUploadName(const SystemTime& now)
{
    char name[32];
    std::snprintf(name, sizeof name, "%02u%02u%02u%02u%02u%02u.jar", now.wYear % 100u, now.wMonth % 100u,
                  now.wDay % 100u, now.wHour % 100u, now.wMinute % 100u, now.wSecond % 100u);
    return name;
}
