#pragma once
// vObject lines as the phone writes them: a value with characters outside ASCII goes out as
// CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE, the way the T610 writes Chinese names.
#include <string>
#include <vector>

namespace sim {

// One property line with CR LF. `components` are UTF-8 and joined by ";" (a ";" inside one is
// escaped as "\;").
std::string VObjectLine(const std::string& name, const std::vector<std::string>& components);

// The text with "X-IRMC-LUID:<luid>" put before its last "END:" line (at the end when there is none).
std::string WithLuid(const std::string& text, const std::string& luid);

// The components of the first line of `property` in a vObject, in UTF-8: property is the name
// with its type parameters and without CHARSET and ENCODING ("N", "TEL;CELL", "EMAIL;INTERNET").
// Reads quoted-printable (with soft line breaks) and UTF-7 or UTF-8 values; false when no line is
// of that property.
bool ReadVObjectProperty(const std::string& text, const std::string& property, std::vector<std::string>& components);

} // namespace sim
