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

} // namespace sim
