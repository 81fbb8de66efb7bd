#pragma once
#include <string>

// Creates a new empty file with a unique name starting "clx" in the temporary folder and answers
// its full path; empty when none could be made.
std::string MakeTempFileName();
