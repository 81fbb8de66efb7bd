#pragma once
// Reading and writing one property line of vCard / vNote text (GBK inside, UTF-7 and
// quoted-printable on the wire).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One property line of a card, unfolded (a line that starts with a space or tab continues the one
// before; a quoted-printable value ending in "=" continues on the next line), its parameters read
// in any order: "TEL;PREF;CELL:", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:", "TEL;TYPE=cell,voice:".
struct VPropertyLine {
    std::string name;                // upper case, without a group prefix ("item1.")
    std::vector<std::string> types;  // upper case: bare type words and the words of TYPE= lists
    std::string charset;             // upper case; empty when not given
    std::string encoding;            // upper case: QUOTED-PRINTABLE, BASE64 (B is BASE64), 8BIT...
    std::string value;               // still encoded
    bool version3 = false;           // in a vCard 3.0/4.0 text: UTF-8 by default, "\n" "\," escapes
};

// Every property line of the text (up to its first NUL).
std::vector<VPropertyLine> ParseProperties(std::string_view text);
bool HasType(const VPropertyLine& line, std::string_view type);
// Component `component` of the value (separated by ";", "\;" is a literal ";"), decoded into the
// ANSI code page: quoted-printable or base64, then CHARSET= (UTF-7, UTF-8 or any charset iconv
// knows; none is the ANSI code page, or UTF-8 in a vCard 3.0 text).
std::string DecodeComponent(const VPropertyLine& line, int component);

// Finds the first property line called name (ASCII case ignored) that carries every type word
// given after it ("TEL;CELL" matches "TEL;PREF;CELL" and "TEL;TYPE=CELL"; "BEGIN:VCARD" matches
// the value too) and decodes component `component` of its value into out. False only when no
// line matches; a line without a value gives true and an empty out.
//   "TEL;CELL;PREF:+8613900000000"              -> "+8613900000000"
//   "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+XKA-;+Vgk-"  component 1 -> "三" (GBK)
bool ReadProperty(std::string_view text, std::string_view name, int component, std::string& out);

// Appends one encoded line with CR LF to out. A value that is absent writes the name alone
// ("BEGIN:VCARD"); an empty value writes nothing unless always is set. Byte 0x01 in the value
// is the component separator.
void WriteProperty(std::string_view name, std::optional<std::string_view> value, bool always, std::string& out);
