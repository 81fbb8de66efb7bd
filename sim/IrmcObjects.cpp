/*
 * Renders the IrMC text objects of a store (information log, change counter, change log and whole
 * store) and parses the names and PUT parameters that address them. Every rendered object is CR LF
 * text built from IrmcStore state on each call. ParseIrmcName maps a "telecom/..." name to a store
 * and an object kind, and ParseIrmcPutParams reads tag-length-value parameters. The IrMC service
 * uses these to pick which object to serve or change.
 */
#include "sim/IrmcObjects.h"

#include "sim/ByteReader.h"
#include "sim/VObjectText.h"

namespace sim {
namespace {

// Only these three stores are known. Any other store name gives null, and the name parsers reject
// it.
const char* ExtensionOf(const std::string& store)
{
    if (store == "pb") return ".vcf";
    if (store == "cal") return ".vcs";
    if (store == "nt") return ".vnt";
    return nullptr;
}

bool Digits(const std::string& s, uint32_t& v)
{
    // At most nine digits, so the value stays below 10^9 and cannot overflow 32 bits.
    if (s.empty() || s.size() > 9) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    return true;
}

} // namespace

std::string IrmcInfoLog(const IrmcStore& s)
{
    const size_t total = s.Records().size();
    // Last-Used-Index repeats the record count; it is not the highest LUID.
    return "Total-Records:" + std::to_string(total) + "\r\n" +
           "Last-Used-Index:" + std::to_string(total) + "\r\n" +
           "Maximum-Records:" + std::to_string(s.MaxRecords()) + "\r\n" +
           "Free-Records:" + std::to_string(s.MaxRecords() - total) + "\r\n" +
           "DID:" + s.DatabaseId() + "\r\n" +
           "IEL:0x02\r\n"
           "HD:YES\r\n";
}

std::string IrmcChangeCounter(const IrmcStore& s) { return std::to_string(s.ChangeCounter()); }

std::string IrmcChangeLog(const IrmcStore& s, uint32_t since, const std::string& serial, bool overflow)
{
    std::string text = "SN:" + serial + "\r\nDID:" + s.DatabaseId() + "\r\nTotal-Records:" +
                       std::to_string(s.Records().size()) + "\r\nMaximum-Records:" + std::to_string(s.MaxRecords()) +
                       "\r\n";
    // The "*" line comes right after the header. For example, if changes 1 to 6 were dropped, a
    // request since 5 gets it, while a request since 6 does not.
    if (overflow || s.LostChangesSince(since)) text += "*\r\n";
    for (const auto& c : s.ChangeLog())
        if (c.counter > since) text += std::string(1, c.kind) + ":" + std::to_string(c.counter) + "::" + c.luid + "\r\n";
    return text;
}

std::string IrmcWholeStore(const IrmcStore& s, int withoutLuid)
{
    std::string text;
    int n = 0;
    // The first withoutLuid records go out as stored and the rest carry their LUID. Passing the
    // record count leaves every LUID out; passing 0 or less puts it on every record.
    for (const auto& r : s.Records()) text += n++ < withoutLuid ? r.text : WithLuid(r.text, r.luid);
    return text;
}

bool ParseIrmcName(const std::string& name, IrmcName& out)
{
    // The output is reset first, and kind may already be set when the function returns false.
    out = IrmcName{};
    if (!name.starts_with("telecom/")) return false;
    const std::string rest = name.substr(8);
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) {
        // telecom/pb.vcf
        const size_t dot = rest.find('.');
        if (dot == std::string::npos) return false;
        out.store = rest.substr(0, dot);
        const char* ext = ExtensionOf(out.store);
        out.kind = IrmcName::Kind::WholeStore;
        return ext && rest.substr(dot) == ext;
    }
    out.store = rest.substr(0, slash);
    const char* ext = ExtensionOf(out.store);
    if (!ext) return false;
    const std::string object = rest.substr(slash + 1);
    if (object == "info.log") {
        out.kind = IrmcName::Kind::Info;
        return true;
    }
    if (!object.starts_with("luid/")) return false;
    const std::string leaf = object.substr(5);
    if (leaf == "cc.log") {
        out.kind = IrmcName::Kind::Counter;
        return true;
    }
    if (leaf.ends_with(".log")) {
        out.kind = IrmcName::Kind::ChangeLog;
        // For example, "30.log" gives a change log since 30. A stem that is not digits, such as
        // "cc2.log", is rejected.
        return Digits(leaf.substr(0, leaf.size() - 4), out.since);
    }
    if (!leaf.ends_with(ext)) return false;
    // The four characters cut off are the extension; each of the three known extensions is four
    // characters long. An empty stem, as in "luid/.vcf", asks for a new record.
    out.luid = leaf.substr(0, leaf.size() - 4);
    out.kind = out.luid.empty() ? IrmcName::Kind::NewRecord : IrmcName::Kind::Record;
    // A LUID may contain neither kind of slash and may be at most 32 characters long.
    return out.luid.find_first_of("/\\") == std::string::npos && out.luid.size() <= 32;
}

bool ParseIrmcPutParams(const std::string& bytes, IrmcPutParams& out)
{
    // example: 11 02 33 34 12 00 (expected counter 34, hard delete)
    out = IrmcPutParams{};
    ByteReader r(bytes);
    while (r.Remaining() > 0) {
        uint8_t tag = 0, length = 0;
        std::string value;
        // Each parameter is a tag byte, a length byte and that many value bytes; a parameter cut
        // short makes the whole set fail.
        if (!r.TakeByte(tag) || !r.TakeByte(length) || !r.TakeBytes(length, value)) return false;
        if (tag == 0x11) {
            // A value that is not digits leaves hasExpected false, so the request is treated like
            // one without an expected counter.
            out.hasExpected = Digits(value, out.expected);
        } else if (tag == 0x12) {
            // Any value marks a hard delete. Tags other than these two are skipped.
            out.hardDelete = true;
        }
    }
    return true;
}

} // namespace sim
