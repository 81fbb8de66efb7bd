#pragma once
// Arguments of an AT set command: "\"ME\",\"SM\"", "23,2", "\"26/12/12,22:10:00+32\"".
#include <string>
#include <vector>

namespace sim {

// Splits at commas outside quotes and removes the quotes of each field.
std::vector<std::string> SplitAtArgs(const std::string& args);
// A decimal number that fills the whole field; false for anything else (and outside min..max).
bool AtNumber(const std::string& field, long min, long max, long& value);

} // namespace sim
