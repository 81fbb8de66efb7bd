#include "contacts/VProperty.h"

#include "host/CodePage.h"
#include "base/HexDigit.h"
#include "base/TextCompare.h"

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The two bytes after "=", read as far as they are hex digits ("=\r\n" gives 0).
int HexPair(char first, char second)
{
    const int hi = HexDigitValue(first);
    if (hi < 0) return 0;
    const int lo = HexDigitValue(second);
    return lo < 0 ? hi : hi * 16 + lo;
}

bool IsBase64(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// UTF-7 to GBK, one "+...-" run at a time: a run that does not convert loses only itself, and
// bytes outside runs pass as they are (phones write "~" or "\" directly, which strict decoders
// refuse for the whole value).
std::string DecodeUtf7(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '+') {
            out += text[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && IsBase64(text[end])) ++end;
        if (end == i + 1) {
            out += '+'; // "+-" is a plus sign
        } else {
            out += ConvertCodePage(text.substr(i, end - i) + "-", kCpUtf7, kCpAnsi);
        }
        i = (end < text.size() && text[end] == '-') ? end + 1 : end;
    }
    return out;
}

bool HasMultiByteChar(std::string_view v)
{
    for (size_t i = 0; i < v.size(); i += AnsiCharLength(v, i))
        if (AnsiCharLength(v, i) > 1) return true;
    return false;
}

void AppendHexEscape(std::string& out, unsigned char b)
{
    out += '=';
    AppendHexByte(out, b);
}

} // namespace

namespace {

std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = UpperAscii(c);
    return out;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits at `separator` outside double quotes.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view s, char separator)
{
    std::vector<std::string_view> parts;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (s[i] == separator && !quoted) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(s.substr(start));
    return parts;
}

bool IsEncodingWord(const std::string& word)
{
    return word == "QUOTED-PRINTABLE" || word == "BASE64" || word == "B" || word == "8BIT" || word == "7BIT";
}

void AddParameter(VPropertyLine& line, std::string_view parameter)
{
    parameter = Trim(parameter);
    if (parameter.empty()) return;
    const size_t eq = parameter.find('=');
    if (eq == std::string_view::npos) {
        const std::string word = Upper(parameter); // vCard 2.1: "CELL", "PREF", "QUOTED-PRINTABLE"
        if (IsEncodingWord(word)) line.encoding = word == "B" ? "BASE64" : word;
        else line.types.push_back(word);
        return;
    }
    const std::string key = Upper(Trim(parameter.substr(0, eq)));
    std::string_view value = Trim(parameter.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (key == "CHARSET") {
        line.charset = Upper(value);
    } else if (key == "ENCODING") {
        line.encoding = Upper(value);
        if (line.encoding == "B") line.encoding = "BASE64";
    } else if (key == "TYPE") {
        for (std::string_view word : SplitOutsideQuotes(value, ','))
            if (!Trim(word).empty()) line.types.push_back(Upper(Trim(word)));
    }
    // VALUE=, LANGUAGE= and others change nothing we read.
}

// Name and parameters of a logical line; the value starts after the first ":" outside quotes.
VPropertyLine ParseHeader(std::string_view logical)
{
    VPropertyLine line;
    size_t colon = std::string_view::npos;
    bool quoted = false;
    for (size_t i = 0; i < logical.size(); ++i) {
        if (logical[i] == '"') quoted = !quoted;
        else if (logical[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    const std::string_view head = logical.substr(0, colon);
    if (colon != std::string_view::npos) line.value = std::string(logical.substr(colon + 1));
    const std::vector<std::string_view> parts = SplitOutsideQuotes(head, ';');
    std::string_view name = Trim(parts[0]);
    if (const size_t dot = name.find('.'); dot != std::string_view::npos) name = name.substr(dot + 1);
    line.name = Upper(name);
    for (size_t i = 1; i < parts.size(); ++i) AddParameter(line, parts[i]);
    return line;
}

bool EndsInSoftBreak(const VPropertyLine& line)
{
    return line.encoding == "QUOTED-PRINTABLE" && !line.value.empty() && line.value.back() == '=';
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Characters outside the alphabet (white space of folded lines, "=" padding) are skipped.
std::string DecodeBase64(std::string_view text)
{
    std::string out;
    unsigned bits = 0, count = 0;
    for (char c : text) {
        const int v = Base64Value(c);
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

bool HasHighByte(const std::string& s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

bool IsValidUtf8(const std::string& s) { return s.empty() || !ConvertCodePage(s, kCpUtf8, kCpUtf8).empty(); }

// Bytes of one component in the line's charset, to the ANSI code page. Bytes that do not convert
// stay as they are rather than losing the value.
std::string ToAnsi(const std::string& bytes, const VPropertyLine& line)
{
    if (bytes.empty()) return bytes;
    std::string charset = line.charset;
    if (charset.empty() && line.version3 && IsValidUtf8(bytes)) charset = "UTF-8";
    // Sony Ericsson phones write quoted-printable UTF-8 and name no charset: UTF-8 when the bytes are
    // UTF-8 with something beyond ASCII, else the code page as before.
    if (charset.empty() && line.encoding == "QUOTED-PRINTABLE" && HasHighByte(bytes) && IsValidUtf8(bytes))
        charset = "UTF-8";
    if (charset == "UTF-7") return DecodeUtf7(bytes);
    if (charset.empty() || charset == "GBK" || charset == "GB2312" || charset == "GB18030" || charset == "CP936" ||
        charset == "US-ASCII" || charset == "ASCII")
        return bytes;
    const std::string converted = ConvertCharset(bytes, charset, kCpAnsi);
    return converted.empty() ? bytes : converted;
}

std::string Unescape3(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 'N') {
                out += "\r\n";
                ++i;
                continue;
            }
            if (next == ',' || next == '\\' || next == ':') {
                out += next;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

std::vector<VPropertyLine> ParseProperties(std::string_view text)
{
    text = text.substr(0, text.find('\0')); // the text is a zero-terminated string
    std::vector<VPropertyLine> lines;
    std::string logical;
    bool have = false;
    bool version3 = false;
    VPropertyLine head; // the logical line parsed, kept until the line grows
    bool parsed = false;
    auto current = [&]() -> VPropertyLine& {
        if (!parsed) head = ParseHeader(logical);
        parsed = true;
        return head;
    };
    auto flush = [&] {
        if (!have) return;
        VPropertyLine& line = current();
        if (line.name == "VERSION" && !line.value.empty() && (Trim(line.value)[0] == '3' || Trim(line.value)[0] == '4'))
            version3 = true;
        lines.push_back(std::move(line));
        have = parsed = false;
    };
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t lf = text.find('\n', pos);
        std::string_view physical = text.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
        pos = lf == std::string_view::npos ? text.size() + 1 : lf + 1;
        if (!physical.empty() && physical.back() == '\r') physical.remove_suffix(1);

        if (have && !physical.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
            logical.append(physical.substr(1)); // folded: the line break and one white space go
            parsed = false;
            continue;
        }
        if (have && EndsInSoftBreak(current())) {
            logical.pop_back(); // "=" at the end of a quoted-printable line: the value goes on
            logical.append(physical);
            parsed = false;
            continue;
        }
        flush();
        if (physical.empty()) continue;
        logical.assign(physical);
        have = true;
    }
    flush();
    for (VPropertyLine& line : lines) line.version3 = version3;
    return lines;
}

bool HasType(const VPropertyLine& line, std::string_view type)
{
    for (const std::string& t : line.types)
        if (EqualNoCase(t, type)) return true;
    return false;
}

std::string DecodeComponent(const VPropertyLine& line, int component)
{
    const bool base64 = line.encoding == "BASE64";
    const bool quotedPrintable = line.encoding == "QUOTED-PRINTABLE";
    std::string value = line.value;
    if (base64) {
        // Phones encode each component apart ("6ZmI;5aSn5paH"); a value encoded whole holds its ";".
        const std::vector<std::string_view> pieces = SplitOutsideQuotes(line.value, ';');
        if (pieces.size() > 1) {
            const std::string piece =
                component >= 0 && size_t(component) < pieces.size() ? DecodeBase64(pieces[size_t(component)]) : "";
            return ToAnsi(piece, line);
        }
        value = DecodeBase64(line.value);
    }

    std::string out;
    int counter = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        char b = value[i];
        if (b == ';') {
            if (++counter > component) break;
            continue;
        }
        if (b == '=' && quotedPrintable) {
            if (value.size() - i - 1 < 2) break;
            const int decoded = HexPair(value[i + 1], value[i + 2]);
            i += 2;
            if (decoded != 0 && counter == component) out += static_cast<char>(decoded);
            continue;
        }
        if (b == '\\' && i + 1 < value.size() && value[i + 1] == ';') {
            ++i;
            b = ';';
        }
        if (counter == component) out += b;
    }
    out = ToAnsi(out, line);
    return line.version3 ? Unescape3(out) : out;
}

bool ReadProperty(std::string_view text, std::string_view name, int component, std::string& out)
{
    out.clear();
    // "TEL;CELL": the name and the type words it must carry; "BEGIN:VCARD": the name and its value.
    std::string_view wantedValue;
    bool valueGiven = false;
    if (const size_t colon = name.find(':'); colon != std::string_view::npos) {
        wantedValue = name.substr(colon + 1);
        name = name.substr(0, colon);
        valueGiven = true;
    }
    const std::vector<std::string_view> parts = SplitOutsideQuotes(name, ';');
    for (const VPropertyLine& line : ParseProperties(text)) {
        if (!EqualNoCase(line.name, parts[0])) continue;
        bool all = true;
        for (size_t i = 1; i < parts.size() && all; ++i) all = HasType(line, parts[i]);
        if (!all || (valueGiven && !EqualNoCase(Trim(line.value), wantedValue))) continue;
        out = DecodeComponent(line, component);
        return true;
    }
    return false;
}

void WriteProperty(std::string_view name, std::optional<std::string_view> value, bool always, std::string& out)
{
    std::string line(name);
    if (value) {
        const std::string_view v = value->substr(0, value->find('\0'));
        if (v.empty() && !always) return;
        // In a UTF-7 value "+", "~" and "\" must be encoded too, or a UTF-7 reader misreads them.
        const bool utf7Value = HasMultiByteChar(v);
        bool utf7 = false;
        bool quotedPrintable = false;
        std::string encoded;
        size_t escapedEnd = 0; // a trailing "\;" is data, not a separator to drop
        for (size_t i = 0; i < v.size(); ++i) {
            const auto b = static_cast<unsigned char>(v[i]);
            const bool hasNext = i + 1 < v.size();
            if (b == 0x01) {
                encoded += ';';
            } else if (b == ';') {
                encoded += "\\;";
                escapedEnd = encoded.size();
            } else if (const size_t width = AnsiCharLength(v, i); width > 1) {
                // one UTF-7 run per character: "中" -> "+Ti0-"; beyond the basic plane a surrogate pair
                const std::string run = ConvertCodePage(std::string(v.substr(i, width)), kCpAnsi, kCpUtf7);
                if (run.empty()) {
                    for (size_t k = 0; k < width; ++k) // a code the converter does not know stays as bytes
                        AppendHexEscape(encoded, static_cast<unsigned char>(v[i + k]));
                } else {
                    encoded += run;
                }
                utf7 = quotedPrintable = true;
                i += width - 1;
            } else if (utf7Value && (b == '+' || b == '~' || b == '\\')) {
                encoded += ConvertCodePage(std::string(1, static_cast<char>(b)), kCpAnsi, kCpUtf7);
            } else if (b == '\\' && hasNext && v[i + 1] == 0x01) {
                AppendHexEscape(encoded, b); // "\" before a separator would escape it
                quotedPrintable = true;
            } else if (b >= 0x21 && b <= 0x7E && b != '=') {
                encoded += static_cast<char>(b);
            } else {
                AppendHexEscape(encoded, b);
                quotedPrintable = true;
            }
        }
        while (encoded.size() > escapedEnd && encoded.back() == ';') encoded.pop_back();
        if (utf7) line += ";CHARSET=UTF-7";
        if (quotedPrintable) line += ";ENCODING=QUOTED-PRINTABLE";
        line += ':';
        line += encoded;
    } else {
        while (!line.empty() && line.back() == ';') line.pop_back();
    }
    out += line;
    out += "\r\n";
}
