/*
 * Splits and checks the arguments of AT set commands for the handlers; each function answers only
 * with its fields or a yes or no.
 */
#include "sim/AtArgs.h"

#include <cctype>

namespace sim {

std::vector<std::string> SplitAtArgs(const std::string& args)
{
    // Starts with one empty field, so an empty argument text still gives one field and fields[0]
    // always exists.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : args) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else fields.back() += c;
    }
    for (auto& f : fields) {
        while (!f.empty() && f.front() == ' ') f.erase(f.begin());
        while (!f.empty() && f.back() == ' ') f.pop_back();
    }
    return fields;
}

bool AtNumber(const std::string& field, long min, long max, long& value)
{
    // Nine digits at most keep v within long; signs and spaces fail, and on any failure value is
    // left as it was.
    if (field.empty() || field.size() > 9) return false;
    long v = 0;
    for (char c : field) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + (c - '0');
    }
    if (v < min || v > max) return false;
    value = v;
    return true;
}

} // namespace sim
