#pragma once
// A name the phone lists becomes a local file name only when it cannot leave the chosen folder.
#include <string>

// False for "", ".", "..", and names holding "/", "\" or a control character.
bool IsSafeLocalName(const std::string& name);
