#pragma once
// The program's log: one line at a time, for what a user never sees but a developer needs (the
// phone's error codes). Lines go to stderr unless a sink is set. Callable from any thread.
#include <functional>
#include <string>

void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces where the lines go (tests read them); an empty sink restores stderr. Answers the old one.
std::function<void(const std::string&)> SetLogSink(std::function<void(const std::string&)> sink);
