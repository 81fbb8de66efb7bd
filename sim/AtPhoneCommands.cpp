// The phone's own AT commands: identity, echo and error modes, battery, signal, clock, date format,
// the OBEX switch, and the set-up commands that other clients send.
#include <algorithm>
#include <cstdio>
#include <map>

#include "sim/AtArgs.h"
#include "sim/AtCommand.h"

namespace sim {
namespace {

using Form = AtCommand::Form;
using Handler = AtResult (*)(const AtCommand&, AtContext&);

// The +CME ERROR code used when a value is out of range or a character set is not offered; +CMEE,
// +CSDF and +CSCS answer with it.
constexpr int kCmeNotSupported = 4;
// The +CME ERROR code for a clock value that does not parse, or that arrives as neither one field
// nor two.
constexpr int kCmeInvalidText = 25; // "invalid characters in text string"

// Wraps one text line as the single line of an OK result; most Read and Test answers below are
// built this way.
AtResult Value(const std::string& line) { return AtResult::Ok({line}); }

// Test gives a bare OK and any form other than Action gives ERROR. The name then picks one
// settings field. Each identity has a +CG form and a short form, and both read the same value. Any
// other name routed here reads the IMSI, and the table routes only +CIMI here.
AtResult Identity(const AtCommand& c, AtContext& ctx)
{
    if (c.form == Form::Test) return AtResult::Ok();
    if (c.form != Form::Action) return AtResult::Error();
    const PhoneSettings& s = ctx.state.Settings();
    if (c.name == "+CGMI" || c.name == "+GMI") return Value(s.manufacturer);
    if (c.name == "+CGMM" || c.name == "+GMM") return Value(s.modelCode);
    if (c.name == "+CGMR" || c.name == "+GMR") return Value(s.revision);
    if (c.name == "+CGSN" || c.name == "+GSN") return Value(s.imei);
    return Value(s.imsi); // +CIMI
}

// The form is not checked, so an E, Z, V or S command in any form reaches the same branches. Any
// name not matched below gets OK and changes nothing.
AtResult Basic(const AtCommand& c, AtContext& ctx)
{
    if (c.name == "E") {
        // Only an empty argument, 0 or 1 is taken. An empty argument counts as 0 and turns echo
        // off, because only "1" sets it.
        if (c.args != "" && c.args != "0" && c.args != "1") return AtResult::Error();
        ctx.session.echo = c.args == "1";
    } else if (c.name == "Z" || c.name == "&F") {
        // Replaces the whole session with a default one. Echo, the +CMEE mode and the *EBCA report
        // switch all go back to their defaults together.
        ctx.session = AtSession{};
    } else if (c.name == "V" && c.args == "0") {
        return AtResult::Error(); // numeric result codes are not offered
    }
    return AtResult::Ok(); // Q, V1, X, &C, &D, S registers: accepted as they are
}

// The mode set here is kept in the session, so Z or &F resets it. A Set argument that AtNumber
// rejects for 0-2 gets +CME ERROR 4, not ERROR, and the stored mode is left unchanged.
AtResult Cmee(const AtCommand& c, AtContext& ctx)
{
    long n = 0;
    switch (c.form) {
    case Form::Test: return Value("+CMEE: (0-2)");
    case Form::Read: return Value("+CMEE: " + std::to_string(ctx.session.cmee));
    case Form::Set:
        if (!AtNumber(c.args, 0, 2, n)) return AtResult::Cme(kCmeNotSupported);
        ctx.session.cmee = static_cast<int>(n);
        return AtResult::Ok();
    default: return AtResult::Error();
    }
}

// Reads the battery status and level from the settings on every Action. Read and Set get ERROR.
AtResult Cbc(const AtCommand& c, AtContext& ctx)
{
    // example: "+CBC: 0,80"
    if (c.form == Form::Test) return Value("+CBC: (0,2),(0-100)");
    if (c.form != Form::Action) return AtResult::Error();
    const PhoneSettings& s = ctx.state.Settings();
    return Value("+CBC: " + std::to_string(s.batteryStatus) + "," + std::to_string(s.batteryLevel));
}

// Reports the stored RSSI and bit error rate as they are, with no check against the 0-31/99 and
// 0-7/99 ranges that Test announces.
AtResult Csq(const AtCommand& c, AtContext& ctx)
{
    if (c.form == Form::Test) return Value("+CSQ: (0-31,99),(0-7,99)");
    if (c.form != Form::Action) return AtResult::Error();
    const PhoneSettings& s = ctx.state.Settings();
    return Value("+CSQ: " + std::to_string(s.signalRssi) + "," + std::to_string(s.signalBer));
}

AtResult Ebca(const AtCommand& c, AtContext& ctx)
{
    // AT*EBCA=1 switches the battery report on: "*EBCA: 380,382,...,0" with 27 values (16 on the
    // oldest firmware, 14 on later phones), as an unsolicited line after OK or before it.
    long n = 0;
    if (c.form == Form::Test) return Value("*EBCA: (0,1)");
    if (c.form == Form::Read) return Value("*EBCA: " + std::string(ctx.session.batteryReports ? "1" : "0"));
    // Action, and a Set value outside 0-1, both get ERROR, and the switch keeps its old state.
    if (c.form != Form::Set || !AtNumber(c.args, 0, 1, n)) return AtResult::Error();
    ctx.session.batteryReports = n == 1;
    // Switching off sends no report. Switching on sends one straight away, built from the stored
    // details.
    if (n == 0) return AtResult::Ok();
    std::string line = "*EBCA: ";
    const auto& d = ctx.state.Settings().batteryDetails;
    // The report holds the smaller of the stored value count and the configured field count. With
    // 27 stored values and 14 configured, only the first 14 are joined by commas.
    const size_t fields = std::min(d.size(), static_cast<size_t>(ctx.options.batteryDetailFields));
    for (size_t i = 0; i < fields; ++i) line += (i ? "," : "") + std::to_string(d[i]);
    // By default the line travels in result.after, so it follows OK as an unasked line. With
    // batteryReportAfterOk off, it is an ordinary value line before OK.
    if (!ctx.options.batteryReportAfterOk) return Value(line);
    AtResult result = AtResult::Ok();
    result.after.push_back(line);
    return result;
}

std::string ClockText(AtContext& ctx)
{
    // example: "+CCLK: \"26/12/12,22:10:00\"" without a zone (a T610), "+CCLK: \"26/12/12,22:10:00+32\""
    // with one; two-digit years unless the date format or the firmware asks for four.
    const SystemTime t = ctx.state.Clock();
    const PhoneSettings& s = ctx.state.Settings();
    const PhoneOptions& o = ctx.options;
    const int zone = s.timeZone;
    // A four-digit year is chosen either by the +CSDF year format 2 or by the firmware option.
    // Otherwise 2026 is printed as 26.
    const bool fourDigits = s.dateFormatYear == 2 || o.clockFourDigitYear;
    const char sep = o.clockDateSeparator;
    char text[64];
    int n = std::snprintf(text, sizeof text, "+CCLK: \"%02d%c%02d%c%02d,%02d:%02d:%02d", fourDigits ? t.wYear : t.wYear % 100,
                          sep, t.wMonth, sep, t.wDay, t.wHour, t.wMinute, t.wSecond);
    // With zones on, the sign comes from the stored value and the digits from its magnitude. A
    // zone of -8 prints as "-08" and a zone of 32 prints as "+32".
    if (o.clockZone)
        n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%c%02d", zone < 0 ? '-' : '+',
                           zone < 0 ? -zone : zone);
    // The closing quote is written last, after the optional zone, so the quotes always enclose the
    // zone as well.
    std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "\"");
    return text;
}

// Returns true only when every field is in range. zone changes only when a zone is present, so the
// caller's value stays for a time without one. hasZone is set before validation, so on a false
// return it may already be true.
bool ParseClock(const std::string& value, SystemTime& t, int& zone, bool& hasZone)
{
    // "yy/MM/dd,hh:mm:ss±zz" or with a four-digit year; the zone may be left out.
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int consumed = 0;
    // %n does not count toward the return value of sscanf, so 6 means all six numbers parsed.
    // consumed is the offset just past the seconds.
    if (std::sscanf(value.c_str(), "%u/%u/%u,%u:%u:%u%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6) return false;
    // Everything after the seconds must be the zone. A sign followed by AtNumber's 0-96 is
    // accepted, so "+32" gives 32 and "-04" gives -4. Any other trailing text fails the parse.
    const std::string rest = value.substr(static_cast<size_t>(consumed));
    hasZone = !rest.empty();
    if (!rest.empty()) {
        long z = 0;
        if ((rest[0] != '+' && rest[0] != '-') || !AtNumber(rest.substr(1), 0, 96, z)) return false;
        zone = static_cast<int>(rest[0] == '-' ? -z : z);
    }
    // A two-digit year is placed in the 2000s, so 26 becomes 2026. Four-digit years pass through
    // and must then fall between 1980 and 2099.
    if (y < 100) y += 2000;
    // Day 31 is accepted for every month. Only the plain ranges shown here are checked.
    if (y > 2099 || y < 1980 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
    t = SystemTime{};
    t.wYear = static_cast<uint16_t>(y);
    t.wMonth = static_cast<uint16_t>(mo);
    t.wDay = static_cast<uint16_t>(d);
    t.wHour = static_cast<uint16_t>(h);
    t.wMinute = static_cast<uint16_t>(mi);
    t.wSecond = static_cast<uint16_t>(s);
    return true;
}

// Test gives a bare OK. Read formats the current clock through ClockText. Set parses the value,
// stores the zone and then sets the clock. Any failure leaves both untouched.
AtResult Cclk(const AtCommand& c, AtContext& ctx)
{
    if (c.form == Form::Test) return AtResult::Ok();
    if (c.form == Form::Read) return Value(ClockText(ctx));
    if (c.form != Form::Set) return AtResult::Error();
    const auto fields = SplitAtArgs(c.args);
    if (fields.size() != 1 && fields.size() != 2) return AtResult::Cme(kCmeInvalidText);
    SystemTime t;
    // Starts from the stored zone. A time given without a zone then writes the same zone back, so
    // it stays unchanged.
    int zone = ctx.state.Settings().timeZone;
    bool hasZone = false;
    // The quotes were removed, so the date and the time arrive as two fields.
    const std::string value = fields.size() == 2 ? fields[0] + "," + fields[1] : fields[0];
    if (!ParseClock(value, t, zone, hasZone)) return AtResult::Cme(kCmeInvalidText);
    // A phone without time zones takes no time that carries one.
    if (hasZone && !ctx.options.clockZone) return AtResult::Cme(ctx.options.clockZoneRefusal);
    // The zone is written into the settings before the clock is set. Unlike +CSDF and *ESDF, this
    // path does not call SaveSettings.
    ctx.state.Settings().timeZone = zone;
    ctx.state.SetClock(t);
    return AtResult::Ok();
}

// Without answersCsdf, every form gets ERROR, even before the form is looked at. The mode and year
// set here are the same settings that *ESDF and ClockText read.
AtResult Csdf(const AtCommand& c, AtContext& ctx)
{
    // The T610 does not know the command; later firmware does.
    if (!ctx.options.answersCsdf) return AtResult::Error();
    PhoneSettings& s = ctx.state.Settings();
    if (c.form == Form::Test) return Value("+CSDF: (1-6),(1-2)");
    if (c.form == Form::Read)
        return Value("+CSDF: " + std::to_string(s.dateFormat) + "," + std::to_string(s.dateFormatYear));
    if (c.form != Form::Set) return AtResult::Error();
    const auto fields = SplitAtArgs(c.args);
    // year starts at the stored value, so "AT+CSDF=3" changes only the mode. A second field
    // replaces the year only after it passes the 1-2 check.
    long mode = 0, year = s.dateFormatYear;
    if (fields.size() > 2 || !AtNumber(fields[0], 1, 6, mode) ||
        (fields.size() == 2 && !AtNumber(fields[1], 1, 2, year)))
        return AtResult::Cme(kCmeNotSupported);
    s.dateFormat = static_cast<int>(mode);
    s.dateFormatYear = static_cast<int>(year);
    // Both values are stored before the settings are saved, and a refused Set saves nothing.
    ctx.state.SaveSettings();
    return AtResult::Ok();
}

// The date and time formats of the maker's own commands, 0-7 and 1-2.
AtResult Esdf(const AtCommand& c, AtContext& ctx)
{
    // Shares dateFormat with +CSDF, but accepts 0-7 where +CSDF takes 1-6. A 0 or 7 set here then
    // shows up in +CSDF? as it is.
    PhoneSettings& s = ctx.state.Settings();
    long n = 0;
    if (c.form == Form::Read) return Value("*ESDF: " + std::to_string(s.dateFormat));
    if (c.form == Form::Test) return Value("*ESDF: (0-7)");
    // Action and any out-of-range value get plain ERROR, not a +CME code.
    if (c.form != Form::Set || !AtNumber(c.args, 0, 7, n)) return AtResult::Error();
    s.dateFormat = static_cast<int>(n);
    ctx.state.SaveSettings();
    return AtResult::Ok();
}

// Read always reports format 1. Set and Action get OK and store nothing.
AtResult Estf(const AtCommand& c, AtContext&)
{
    if (c.form == Form::Read) return Value("*ESTF: 1");
    return c.form == Form::Test ? Value("*ESTF: (1-2)") : AtResult::Ok();
}

// Test gives OK and Action switches the line to OBEX. Every other form gets ERROR.
AtResult Eobex(const AtCommand& c, AtContext&)
{
    if (c.form == Form::Test) return AtResult::Ok();
    if (c.form != Form::Action) return AtResult::Error();
    // Builds the result directly, with Connect as its final result and no lines, instead of going
    // through Ok or Error.
    return {{}, AtResult::Final::Connect, 0, {}};
}

// Read always reports GSM, and a Set that matches changes nothing.
AtResult Cscs(const AtCommand& c, AtContext&)
{
    if (c.form == Form::Test) return Value("+CSCS: (\"GSM\",\"IRA\",\"8859-1\",\"UTF-8\",\"UCS2\")");
    if (c.form == Form::Read) return Value("+CSCS: \"GSM\"");
    if (c.form == Form::Set) {
        const auto f = SplitAtArgs(c.args);
        // Only exactly one field that equals one of the five names is accepted. "UTF-8,GSM" and
        // "utf-8" are both refused with +CME ERROR 4.
        for (const char* set : {"GSM", "IRA", "8859-1", "UTF-8", "UCS2"})
            if (f.size() == 1 && f[0] == set) return AtResult::Ok();
        return AtResult::Cme(kCmeNotSupported);
    }
    return AtResult::Error();
}

// Read always answers 1. A Set whose first field passes AtNumber for 0-4 gets OK and nothing is
// stored.
AtResult Cfun(const AtCommand& c, AtContext&)
{
    long n = 0;
    if (c.form == Form::Read) return Value("+CFUN: 1");
    if (c.form == Form::Test) return Value("+CFUN: (1,4)");
    if (c.form == Form::Set && AtNumber(SplitAtArgs(c.args)[0], 0, 4, n)) return AtResult::Ok();
    return AtResult::Error();
}

// Fixed answers that do not depend on the phone's state. Any other form of these four names gets
// ERROR.
AtResult Fixed(const AtCommand& c, AtContext&)
{
    if (c.name == "+CPIN" && c.form == Form::Read) return Value("+CPIN: READY");
    if (c.name == "+CREG" && c.form == Form::Read) return Value("+CREG: 0,1");
    if (c.name == "+COPS" && c.form == Form::Read) return Value("+COPS: 0,0,\"CHINA MOBILE\"");
    if (c.name == "+CHUP" && (c.form == Form::Test || c.form == Form::Action)) return AtResult::Ok();
    return AtResult::Error();
}

// The table is built once, on first use, as a function-local static. Each command name maps to the
// handler that deals with it, and several names share a handler.
const std::map<std::string, Handler>& Table()
{
    static const std::map<std::string, Handler> table = {
        {"+CGMI", Identity}, {"+GMI", Identity}, {"+CGMM", Identity}, {"+GMM", Identity},
        {"+CGMR", Identity}, {"+GMR", Identity}, {"+CGSN", Identity}, {"+GSN", Identity},
        {"+CIMI", Identity}, {"E", Basic},       {"Z", Basic},        {"&F", Basic},
        {"V", Basic},        {"Q", Basic},       {"X", Basic},        {"&C", Basic},
        {"&D", Basic},       {"S", Basic},       {"+CMEE", Cmee},     {"+CBC", Cbc},
        {"+CSQ", Csq},       {"*EBCA", Ebca},    {"+CCLK", Cclk},     {"+CSDF", Csdf},
        {"*ESDF", Esdf},     {"*ESTF", Estf},    {"*EOBEX", Eobex},   {"+CSCS", Cscs},
        {"+CFUN", Cfun},     {"+CPIN", Fixed},   {"+CREG", Fixed},    {"+COPS", Fixed},
        {"+CHUP", Fixed},
    };
    return table;
}

} // namespace

// An exact, case-sensitive lookup of cmd.name. For a name not in the table, the function returns
// false and leaves result untouched.
bool RunPhoneCommand(const AtCommand& cmd, AtContext& ctx, AtResult& result)
{
    const auto it = Table().find(cmd.name);
    if (it == Table().end()) return false;
    result = it->second(cmd, ctx);
    return true;
}

} // namespace sim
