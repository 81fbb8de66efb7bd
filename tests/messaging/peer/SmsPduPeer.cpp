// Line tool that lets an independent codec (python3-gammu) check ours. One request per line,
// fields separated by tabs, texts as hexadecimal UTF-8:
//   encode <number> <class0 0|1> <text>   -> the PDUs of all parts, comma-separated
//   decode <pdu hex>                      -> ok|fail, address, text, time, concatenation
//                                            reference, total parts, part number, kind
//                                            (deliver, submit, report), delivered 0|1,
//                                            delivery time, readable 0|1
//   count <text>                          -> parts, part size, length, 7bit|ucs2
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/CodePage.h"
#include "messaging/SmsPdu.h"

namespace {
// Writes each byte as two upper-case hex digits, so the bytes 0x0A 0xFF give "0AFF" and an empty
// input gives an empty string.
std::string Hex(const std::string& bytes)
{
    std::string out;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02X", c);
        out += two;
    }
    return out;
}

// Reads the digits two at a time in base 16 with std::stoi, and drops a lone last digit, so
// "41424" gives "AB".
std::string Unhex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// std::getline keeps an empty field between two tabs but adds none for a trailing tab, and an
// empty line gives no fields at all.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream s(line);
    std::string f;
    while (std::getline(s, f, '\t')) fields.push_back(f);
    return fields;
}

// The text is converted to GBK before counting. Each part is encoded from the rest of the text,
// and pos advances by the count EncodeSubmit returns. Field 2 equal to "1" selects class 0, part
// numbers run from 1 to the count, and the PDUs are joined with commas.
std::string Encode(const std::vector<std::string>& f)
{
    const std::string text = Utf8ToGbk(Unhex(f[3]));
    const unsigned parts = CSmsPdu::CountParts(text);
    std::string out;
    size_t pos = 0;
    for (unsigned j = 1; j <= parts; ++j) {
        CSmsPdu pdu;
        pos += pdu.EncodeSubmit(f[1], text.substr(pos), false, f[2] == "1", 4, parts, j);
        if (j > 1) out += ",";
        out += pdu.ToHex();
    }
    return out;
}

// Each field is zero-padded, so month 3 prints as 03 and an all-zero time prints as 0000-00-00
// 00:00:00.
std::string FormatTime(const SystemTime& t)
{
    char time[64];
    std::snprintf(time, sizeof time, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return time;
}

std::string Decode(const std::vector<std::string>& f)
{
    CSmsPdu pdu;
    // A failed load is still answered in full: "fail" followed by whatever the accessors then
    // return.
    const bool ok = pdu.LoadHex(f[1], -1, -1);
    uint32_t reference = 0, total = 0, part = 0;
    std::vector<SmsHeaderElement> elements;
    pdu.ListHeaderElements(elements);
    // Header elements with id 0x00 or 0x08 supply reference, total and part. If more than one is
    // present the last one listed wins, and with none all three stay 0.
    for (const auto& e : elements)
        if (e.id == 0x00 || e.id == 0x08) {
            reference = e.value;
            total = e.second;
            part = e.third;
        }
    std::ostringstream out;
    // A status report is tested first, so it reads "report" whatever GetKind returns.
    const char* kind = pdu.IsStatusReport() ? "report" : pdu.GetKind() == SmsKind::Submit ? "submit" : "deliver";
    out << (ok ? "ok" : "fail") << '\t' << Hex(GbkToUtf8(pdu.GetAddress())) << '\t' << Hex(GbkToUtf8(pdu.GetText()))
        << '\t' << FormatTime(pdu.GetTime()) << '\t' << reference << '\t' << total << '\t' << part << '\t' << kind
        << '\t' << (pdu.IsDelivered() ? 1 : 0) << '\t' << FormatTime(pdu.GetDeliveryTime()) << '\t'
        << (pdu.IsTextReadable() ? 1 : 0);
    return out.str();
}

std::string Count(const std::vector<std::string>& f)
{
    // Counts the GBK form of the text, the same conversion Encode uses, so both commands agree on
    // the number of parts.
    const std::string text = Utf8ToGbk(Unhex(f[1]));
    unsigned size = 0, length = 0;
    const unsigned parts = CSmsPdu::CountParts(text, &size, &length);
    std::ostringstream out;
    out << parts << '\t' << size << '\t' << length << '\t' << (CSmsPdu::IsGsmText(text) ? "7bit" : "ucs2");
    return out.str();
}
} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> f = Fields(line);
        // A request is served only when its field count matches its command exactly. Anything else
        // answers "?", so every input line still gets exactly one output line and the caller stays
        // in step.
        if (f.size() == 4 && f[0] == "encode")
            std::cout << Encode(f) << '\n';
        else if (f.size() == 2 && f[0] == "decode")
            std::cout << Decode(f) << '\n';
        else if (f.size() == 2 && f[0] == "count")
            std::cout << Count(f) << '\n';
        else
            std::cout << "?\n";
        // Flushed on each line because the caller reads one answer before it sends the next
        // request.
        std::cout.flush();
    }
    return 0;
}
