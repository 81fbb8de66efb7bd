#pragma once
#include <optional>
#include <string>

// "<documents>/Calyxa for T610/" or, with a name, "<documents>/Calyxa for T610/<name>/", always
// ending with "/"; with create set the folders are made (an existing one is no error). Without a
// documents folder there is none: each caller fails its own operation (never a path relative to
// the current folder), and the programs check once at their start.
std::optional<std::string> GetDataFolder(const std::string& name = std::string(), bool create = true);

// What a program says at its start when there is no documents folder for its data.
inline constexpr char kNoDataFolderText[] = "程序碰到异常错误！";
