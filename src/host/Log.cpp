/*
 * Formats each log line into a fixed buffer and hands it, under one mutex, to the sink or to
 * stderr; the same mutex guards sink swaps.
 */
#include "host/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::mutex g_logMutex;
std::function<void(const std::string&)> g_logSink;
} // namespace

void LogLine(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return;
    // vsnprintf answers the untruncated length, so a 600-character line is cut to the 511 bytes
    // the buffer holds.
    const std::string line(buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
    std::lock_guard lock(g_logMutex);
    if (g_logSink) g_logSink(line);
    else std::fprintf(stderr, "calyxa: %s\n", line.c_str());
}

std::function<void(const std::string&)> SetLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(g_logMutex);
    // The swap leaves the old sink in the parameter, which is then returned.
    std::swap(g_logSink, sink);
    return sink;
}
