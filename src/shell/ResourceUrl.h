#pragma once
#include <string>

// "res://<executable path>/<number>": the address of a page resource; bare numbers inside a page
// resolve against it.
std::string ResourceUrl(int number);
