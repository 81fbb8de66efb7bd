#include "contacts/VProperty.h"

#include "host/CodePage.h"
#include "shell/HexDigit.h"

namespace {

// A forward-only cursor over the text; every read checks the end first.
class TextCursor {
public:
    TextCursor(std::string_view text, size_t pos) : m_text(text), m_pos(pos) {}
    bool AtEnd() const { return m_pos >= m_text.size(); }
    size_t Remaining() const { return AtEnd() ? 0 : m_text.size() - m_pos; }
    char Peek() const { return m_text[m_pos]; }
    char Take() { return m_text[m_pos++]; }
    void Skip(size_t n) { m_pos = n > Remaining() ? m_text.size() : m_pos + n; }
    // Skips word when the text continues with it (ASCII case ignored).
    bool SkipWord(std::string_view word);
    // Moves to the next ch; false (cursor unchanged) when there is none.
    bool SeekTo(char ch);

private:
    std::string_view m_text;
    size_t m_pos;
};

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

bool TextCursor::SkipWord(std::string_view word)
{
    if (Remaining() < word.size() || !EqualNoCase(m_text.substr(m_pos, word.size()), word)) return false;
    m_pos += word.size();
    return true;
}

bool TextCursor::SeekTo(char ch)
{
    const size_t at = m_text.find(ch, m_pos);
    if (at == std::string_view::npos) return false;
    m_pos = at;
    return true;
}

// Lines start at the beginning of the text and after every LF.
size_t FindLine(std::string_view text, std::string_view name)
{
    size_t pos = 0;
    for (;;) {
        if (text.size() - pos >= name.size() && EqualNoCase(text.substr(pos, name.size()), name)) return pos;
        const size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) return std::string_view::npos;
        pos = lf + 1;
    }
}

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

bool HasDoubleByteChar(std::string_view v)
{
    for (size_t i = 0; i + 1 < v.size(); ++i)
        if (IsDoubleByteChar(static_cast<unsigned char>(v[i]), static_cast<unsigned char>(v[i + 1]))) return true;
    return false;
}

void AppendHexEscape(std::string& out, unsigned char b)
{
    out += '=';
    AppendHexByte(out, b);
}

} // namespace

bool ReadProperty(std::string_view text, std::string_view name, int component, std::string& out)
{
    out.clear();
    text = text.substr(0, text.find('\0')); // the text is a zero-terminated string
    const size_t line = FindLine(text, name);
    if (line == std::string_view::npos) return false;

    // Parameters: "TEL;CELL;PREF:..." or "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:..."
    TextCursor cursor(text, line + name.size());
    bool utf7 = false;
    bool quotedPrintable = false;
    for (;;) {
        if (cursor.AtEnd()) return true;
        const char b = cursor.Peek();
        if (b == ':') {
            cursor.Skip(1);
            break;
        }
        if (b != ';') return true;
        cursor.Skip(1);
        if (cursor.SkipWord("CHARSET=UTF-7")) utf7 = true;
        else if (cursor.SkipWord("ENCODING=QUOTED-PRINTABLE")) quotedPrintable = true;
        else if (cursor.SkipWord("PREF")) continue;
        else if (!cursor.SeekTo(':')) return true; // another parameter: its value runs to the ":"
    }

    int counter = 0;
    while (!cursor.AtEnd()) {
        char b = cursor.Take();
        if (b == '\r' || b == '\n') break;
        if (b == ';') {
            if (++counter > component) break;
            continue;
        }
        if (b == '=' && quotedPrintable) {
            if (cursor.Remaining() < 2) break;
            const char first = cursor.Take();
            const int value = HexPair(first, cursor.Take());
            if (value != 0 && counter == component) out += static_cast<char>(value);
            continue; // "=" CR LF, the soft line break, adds nothing
        }
        if (b == '\\' && !cursor.AtEnd() && cursor.Peek() == ';') {
            cursor.Skip(1);
            b = ';';
        }
        if (counter == component) out += b;
    }
    if (utf7) out = DecodeUtf7(out);
    return true;
}

void WriteProperty(std::string_view name, std::optional<std::string_view> value, bool always, std::string& out)
{
    std::string line(name);
    if (value) {
        const std::string_view v = value->substr(0, value->find('\0'));
        if (v.empty() && !always) return;
        // In a UTF-7 value "+", "~" and "\" must be encoded too, or a UTF-7 reader misreads them.
        const bool utf7Value = HasDoubleByteChar(v);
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
            } else if (hasNext && IsDoubleByteChar(b, static_cast<unsigned char>(v[i + 1]))) {
                // one UTF-7 run per character: "中" -> "+Ti0-"
                const std::string run = ConvertCodePage(std::string(v.substr(i, 2)), kCpAnsi, kCpUtf7);
                if (run.empty()) {
                    AppendHexEscape(encoded, b); // a code the converter does not know stays as bytes
                    AppendHexEscape(encoded, static_cast<unsigned char>(v[i + 1]));
                } else {
                    encoded += run;
                }
                utf7 = quotedPrintable = true;
                ++i;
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
