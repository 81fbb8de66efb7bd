#pragma once
#include <string>

// "<documents>/Calyxa for T610/" or, with a name, "<documents>/Calyxa for T610/<name>/", always
// ending with "/"; with create set the folders are made (an existing one is no error). Without a
// documents folder the program cannot keep its data: a warning, then the process ends with code 3.
std::string GetDataFolder(const std::string& name = std::string(), bool create = true);
