#pragma once
// Builds e-book archives for the tests from text given as GBK bytes or as code units.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ebook/BookArchive.h"
#include "ebook/BookText.h"

inline SystemTime At(int year, int month, int day, int hour, int minute, int second)
{
    SystemTime t;
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDay = static_cast<uint16_t>(day);
    t.wHour = static_cast<uint16_t>(hour);
    t.wMinute = static_cast<uint16_t>(minute);
    t.wSecond = static_cast<uint16_t>(second);
    return t;
}

inline std::vector<uint16_t> Units(const std::string& gbk)
{
    std::vector<uint16_t> units;
    BookTextToUtf16(gbk.data(), gbk.size(), units);
    return units;
}

// The archive's bytes; empty when it was not built.
inline std::string BuildBytes(const std::vector<uint16_t>& units, const std::string& name = "book",
                              const SystemTime& now = At(2024, 3, 9, 14, 25, 37))
{
    CBookArchive archive(name, now);
    if (archive.Build(units) != ArchiveResult::Built) return {};
    return std::string(reinterpret_cast<const char*>(archive.Region().Data()), archive.Size());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs a shell command; its standard output, and its exit status in status.
inline std::string RunCommand(const std::string& command, int& status)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}
