/*
 * Formats the printf-style arguments into a string and hands it to the host's status pane; a null
 * format or an encoding error sends empty text.
 */
#include "shell/StatusText.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/Host.h"

void SetStatusText(const char* format, ...)
{
    std::string text;
    if (format) {
        char buffer[512];
        va_list args;
        va_start(args, format);
        va_list again;
        // The copy lets a second vsnprintf pass reuse the arguments when the text exceeds 512
        // bytes: a length of 600 resizes to 601, then drops the terminator.
        va_copy(again, args);
        const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
        if (length >= static_cast<int>(sizeof buffer)) {
            text.resize(static_cast<size_t>(length) + 1);
            std::vsnprintf(text.data(), text.size(), format, again);
            text.resize(static_cast<size_t>(length));
        } else if (length > 0) {
            text.assign(buffer, static_cast<size_t>(length));
        }
        va_end(again);
        va_end(args);
    }
    TheHost().SetStatusText(text);
}
