#pragma once
// Reading and writing one property line of vCard / vNote text (GBK inside, UTF-7 and
// quoted-printable on the wire).
#include <optional>
#include <string>
#include <string_view>

// Finds the first line that begins with name (ASCII case ignored) and decodes component
// `component` of its value (components are separated by ";", "\;" is a literal ";") into out.
// False only when no line begins with name; a line whose value cannot be reached gives true
// and an empty out.
//   "TEL;CELL;PREF:+8613900000000"              -> "+8613900000000"
//   "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+XKA-;+Vgk-"  component 1 -> "三" (GBK)
bool ReadProperty(std::string_view text, std::string_view name, int component, std::string& out);

// Appends one encoded line with CR LF to out. A value that is absent writes the name alone
// ("BEGIN:VCARD"); an empty value writes nothing unless always is set. Byte 0x01 in the value
// is the component separator.
void WriteProperty(std::string_view name, std::optional<std::string_view> value, bool always, std::string& out);
