// The message commands of the AT side (PDU mode): storages, the service centre, listing, reading,
// deleting, sending and writing messages.
#include <algorithm>
#include <map>

#include "sim/AtArgs.h"
#include "sim/AtCommand.h"
#include "sim/FileUtil.h"
#include "sim/SmsPduWriter.h"

namespace sim {
namespace {

using Form = AtCommand::Form;
using Handler = AtResult (*)(const AtCommand&, AtContext&);

// Error numbers for +CMS ERROR; Frame prints them only while cmee is nonzero.
constexpr int kCmsNotAllowed = 302;
constexpr int kCmsNotSupported = 303;
constexpr int kCmsInvalidPdu = 304;
constexpr int kCmsInvalidIndex = 321;
constexpr int kCmsMemoryFull = 322;
constexpr int kCmsUnknown = 500;

// The PDU after its service-centre address is an SMS-SUBMIT (message type indicator 01).
bool IsSubmit(const std::string& pdu)
{
    if (pdu.empty()) return false;
    // pdu[0] is the length of the service-centre address, so the first TPDU octet is one past it:
    // with 7 it is pdu[8]. A PDU too short to reach it is not a SUBMIT.
    const size_t first = static_cast<uint8_t>(pdu[0]) + 1u;
    return first < pdu.size() && (static_cast<uint8_t>(pdu[first]) & 0x03) == 0x01;
}

bool Unsupported(const AtContext& ctx, const std::string& name)
{
    const auto& u = ctx.options.unsupportedStorages;
    return std::find(u.begin(), u.end(), name) != u.end();
}

// The storage as the PC sees it: an unsupported one holds nothing and has no room.
int Used(AtContext& ctx, const std::string& name)
{
    MessageStorage* s = ctx.state.FindStorage(name);
    // An unknown or unsupported storage reads as empty.
    return s && !Unsupported(ctx, name) ? s->Used() : 0;
}

bool Full(const AtContext& ctx, const std::string& name)
{
    const auto& f = ctx.options.fullStorages;
    return std::find(f.begin(), f.end(), name) != f.end();
}

int Capacity(AtContext& ctx, const std::string& name)
{
    MessageStorage* s = ctx.state.FindStorage(name);
    if (!s || Unsupported(ctx, name)) return 0;
    // A full storage reports its capacity as its use, so 9 messages of 150 read back as 9,9.
    return Full(ctx, name) ? s->Used() : s->Capacity();
}

// The refusal fault: the N-th message handed over for sending is not sent.
bool RefuseThisSend(AtContext& ctx)
{
    // Every call counts an attempt, refused or not, and only the attempt whose number equals
    // refuseSendNumber is refused.
    return ++ctx.state.sendAttempts == ctx.options.refuseSendNumber;
}

MessageStorage* Usable(AtContext& ctx, const std::string& name)
{
    // Null for a storage listed as unsupported, even when the state has it.
    return Unsupported(ctx, name) ? nullptr : ctx.state.FindStorage(name);
}

std::string UsedAndTotal(AtContext& ctx, const std::string& name)
{
    return std::to_string(Used(ctx, name)) + "," + std::to_string(Capacity(ctx, name));
}

AtResult Cpms(const AtCommand& c, AtContext& ctx)
{
    AtSession& s = ctx.session;
    if (c.form == Form::Test) return AtResult::Ok({"+CPMS: (\"ME\",\"SM\"),(\"ME\",\"SM\"),(\"ME\",\"SM\")"});
    if (c.form == Form::Read) {
        // example: +CPMS: "ME",9,150,"ME",9,150,"ME",9,150
        const std::string mem1 = "\"" + s.readStorage + "\"," + UsedAndTotal(ctx, s.readStorage);
        const std::string mem2 = "\"" + s.writeStorage + "\"," + UsedAndTotal(ctx, s.writeStorage);
        // The third memory is reported as the write storage, since the session keeps no separate
        // one.
        return AtResult::Ok({"+CPMS: " + mem1 + "," + mem2 + "," + mem2});
    }
    if (c.form != Form::Set) return AtResult::Error();
    const auto fields = SplitAtArgs(c.args);
    if (fields.size() > 3) return AtResult::Cms(kCmsNotSupported);
    // Each name must be one the state knows; a name listed as unsupported still passes here and
    // then reports 0,0.
    for (const auto& f : fields)
        if (!ctx.state.FindStorage(f)) return AtResult::Cms(kCmsNotSupported);
    s.readStorage = fields[0];
    // A third field is checked above but not kept.
    if (fields.size() > 1) s.writeStorage = fields[1];
    // example: +CPMS: 9,150,9,150,9,150
    return AtResult::Ok({"+CPMS: " + UsedAndTotal(ctx, s.readStorage) + "," + UsedAndTotal(ctx, s.writeStorage) +
                         "," + UsedAndTotal(ctx, s.writeStorage)});
}

AtResult Cmgf(const AtCommand& c, AtContext&)
{
    // PDU mode only.
    if (c.form == Form::Test) return AtResult::Ok({"+CMGF: (0)"});
    if (c.form == Form::Read) return AtResult::Ok({"+CMGF: 0"});
    // Only PDU mode, 0, is accepted; any other value answers CMS 303.
    if (c.form == Form::Set && c.args == "0") return AtResult::Ok();
    return AtResult::Cms(kCmsNotSupported);
}

AtResult Csca(const AtCommand& c, AtContext& ctx)
{
    PhoneSettings& s = ctx.state.Settings();
    if (c.form == Form::Test) return AtResult::Ok();
    if (c.form == Form::Read)
        return AtResult::Ok({"+CSCA: \"" + s.serviceCentre + "\"," + std::to_string(s.serviceCentreType)});
    if (c.form != Form::Set) return AtResult::Error();
    const auto fields = SplitAtArgs(c.args);
    // Unless a second field gives it, the type follows the number: "+4612345" gives 145, "012345"
    // gives 129; a given type must be 128 to 255.
    long type = fields[0].starts_with("+") ? 145 : 129;
    if (fields[0].empty() || fields[0].size() > 20 || fields.size() > 2 ||
        (fields.size() == 2 && !AtNumber(fields[1], 128, 255, type)))
        return AtResult::Cms(kCmsNotAllowed);
    s.serviceCentre = fields[0];
    s.serviceCentreType = static_cast<int>(type);
    // The new centre is saved before OK is answered.
    ctx.state.SaveSettings();
    return AtResult::Ok();
}

std::string ListLine(const char* prefix, const StoredMessage& m, bool withIndex)
{
    // example: +CMGL: 1,1,,23 (index, status, no alpha, TPDU length)
    const std::string head = withIndex ? std::to_string(m.index) + "," : "";
    return std::string(prefix) + head + std::to_string(m.status) + ",," + std::to_string(TpduLength(m.pdu));
}

AtResult Cmgl(const AtCommand& c, AtContext& ctx)
{
    if (c.form == Form::Test) return AtResult::Ok({"+CMGL: (0-4)"});
    long status = 0;
    // The Action form keeps status 0, so a bare AT+CMGL lists only unread messages; 4 lists every
    // status.
    if (c.form == Form::Set && !AtNumber(c.args, 0, 4, status)) return AtResult::Cms(kCmsNotSupported);
    if (c.form != Form::Set && c.form != Form::Action) return AtResult::Error();
    MessageStorage* storage = Usable(ctx, ctx.session.readStorage);
    if (!storage) return AtResult::Ok();
    AtResult r = AtResult::Ok();
    std::vector<int> unread;
    for (const auto& m : storage->Messages()) {
        if (status != 4 && m.status != status) continue;
        r.lines.push_back(ListLine("+CMGL: ", m, true));
        r.lines.push_back(ToHex(m.pdu));
        if (m.status == 0) unread.push_back(m.index);
    }
    // Status changes wait until the walk over Messages() is done, so this answer still shows those
    // messages with status 0.
    for (int index : unread) storage->SetStatus(index, 1); // listed means read
    return r;
}

AtResult Cmgr(const AtCommand& c, AtContext& ctx)
{
    long index = 0;
    if (c.form == Form::Test) return AtResult::Ok();
    if (c.form != Form::Set || !AtNumber(c.args, 0, 9999, index)) return AtResult::Cms(kCmsInvalidIndex);
    MessageStorage* storage = Usable(ctx, ctx.session.readStorage);
    StoredMessage* m = storage ? storage->Find(static_cast<int>(index)) : nullptr;
    if (!m) return AtResult::Cms(kCmsInvalidIndex);
    AtResult r = AtResult::Ok({ListLine("+CMGR: ", *m, false), ToHex(m->pdu)});
    // The answer is built first, so it shows status 0 for a message that this read turns to read.
    if (m->status == 0) storage->SetStatus(m->index, 1);
    return r;
}

AtResult Cmgd(const AtCommand& c, AtContext& ctx)
{
    if (c.form == Form::Test) return AtResult::Ok({"+CMGD: (1-150),(0-4)"});
    const auto fields = SplitAtArgs(c.args);
    long index = 0, flag = 0;
    if (c.form != Form::Set || fields.size() > 2 || !AtNumber(fields[0], 0, 9999, index) ||
        (fields.size() == 2 && !AtNumber(fields[1], 0, 4, flag)))
        return AtResult::Cms(kCmsInvalidIndex);
    MessageStorage* storage = Usable(ctx, ctx.session.readStorage);
    if (!storage) return AtResult::Cms(kCmsInvalidIndex);
    if (flag == 0) {
        // The drop-line fault is checked before deleting; since deletes then stays unchanged, each
        // later single delete hangs up as well.
        if (ctx.state.deletes == ctx.options.dropLineAfterDeletes) return {{}, AtResult::Final::HangUp, 0};
        if (!storage->Remove(static_cast<int>(index))) return AtResult::Cms(kCmsInvalidIndex);
        // Only single deletes that found their message are counted; deletes by flag are not.
        ++ctx.state.deletes;
        return AtResult::Ok();
    }
    // Flags 1 to 4 delete by status: read; read and sent; read, sent and unsent; all.
    std::vector<int> doomed;
    for (const auto& m : storage->Messages())
        if (flag == 4 || m.status == 1 || (flag >= 2 && m.status == 3) || (flag >= 3 && m.status == 2))
            doomed.push_back(m.index);
    // Indices are gathered first and removed afterwards, so the list is not changed while it is
    // walked; with a flag, the index field is checked but not used.
    for (int i : doomed) storage->Remove(i);
    return AtResult::Ok();
}

AtResult StartBody(const AtCommand& c, AtContext& ctx, AtSession::Body body)
{
    if (c.form == Form::Test) return AtResult::Ok();
    const auto fields = SplitAtArgs(c.args);
    long length = 0, status = 2;
    // Only AT+CMGW takes a second field, the status to store (0 to 3, default 2); the TPDU length
    // must be 1 to 164.
    const size_t maxFields = body == AtSession::Body::Write ? 2 : 1;
    if (c.form != Form::Set || fields.size() > maxFields || !AtNumber(fields[0], 1, 164, length) ||
        (fields.size() == 2 && !AtNumber(fields[1], 0, 3, status)))
        return AtResult::Cms(kCmsInvalidPdu);
    // Setting body makes the interpreter collect the hex body, and the Prompt result stops the
    // rest of the command line.
    ctx.session.body = body;
    ctx.session.bodyLength = static_cast<int>(length);
    ctx.session.bodyStatus = static_cast<int>(status);
    return {{}, AtResult::Final::Prompt, 0, {}};
}

AtResult Cmgs(const AtCommand& c, AtContext& ctx) { return StartBody(c, ctx, AtSession::Body::Send); }
AtResult Cmgw(const AtCommand& c, AtContext& ctx) { return StartBody(c, ctx, AtSession::Body::Write); }

AtResult Cmss(const AtCommand& c, AtContext& ctx)
{
    long index = 0;
    if (c.form == Form::Test) return AtResult::Ok();
    // Only the first field, the index, is read; any further fields are ignored.
    if (c.form != Form::Set || !AtNumber(SplitAtArgs(c.args)[0], 0, 9999, index)) return AtResult::Cms(kCmsInvalidIndex);
    MessageStorage* storage = Usable(ctx, ctx.session.writeStorage);
    StoredMessage* m = storage ? storage->Find(static_cast<int>(index)) : nullptr;
    if (!m) return AtResult::Cms(kCmsInvalidIndex);
    // A refused send leaves the message's status as it was; a sent one is marked 3.
    if (RefuseThisSend(ctx)) return AtResult::Cms(kCmsUnknown);
    const int reference = ctx.state.AddSent(m->pdu);
    storage->SetStatus(m->index, 3);
    return AtResult::Ok({"+CMSS: " + std::to_string(reference)});
}

AtResult Accepted(const AtCommand& c, AtContext&)
{
    // Set and Action forms of +CSMS and +CNMI, and the Test form of +CSMS, answer plain OK without
    // changing anything.
    if (c.name == "+CSMS" && c.form == Form::Read) return AtResult::Ok({"+CSMS: 0,1,1,1"});
    if (c.name == "+CNMI" && c.form == Form::Read) return AtResult::Ok({"+CNMI: 2,0,0,0,0"});
    if (c.name == "+CNMI" && c.form == Form::Test) return AtResult::Ok({"+CNMI: (2),(0-3),(0,2),(0),(0)"});
    return AtResult::Ok();
}

const std::map<std::string, Handler>& Table()
{
    // Built once on first use; lookups need the exact upper-case name with its prefix, as
    // ParseAtCommands produces it.
    static const std::map<std::string, Handler> table = {
        {"+CPMS", Cpms}, {"+CMGF", Cmgf}, {"+CSCA", Csca}, {"+CMGL", Cmgl},     {"+CMGR", Cmgr},
        {"+CMGD", Cmgd}, {"+CMGS", Cmgs}, {"+CMGW", Cmgw}, {"+CMSS", Cmss},     {"+CSMS", Accepted},
        {"+CNMI", Accepted},
    };
    return table;
}

} // namespace

bool RunMessageCommand(const AtCommand& cmd, AtContext& ctx, AtResult& result)
{
    const auto it = Table().find(cmd.name);
    // False leaves result untouched so the caller can try another table or answer ERROR.
    if (it == Table().end()) return false;
    result = it->second(cmd, ctx);
    return true;
}

AtResult RunMessageBody(const std::string& hex, AtContext& ctx)
{
    std::string pdu;
    // The hex must decode and its TPDU length must equal the length given with AT+CMGS or AT+CMGW;
    // anything else is CMS 304.
    if (!FromHex(hex, pdu) || TpduLength(pdu) != ctx.session.bodyLength) return AtResult::Cms(kCmsInvalidPdu);
    if (ctx.session.body == AtSession::Body::Send) {
        // The drop-line fault is compared with the number the next attempt will get and counts as
        // that attempt: from zero attempts with dropLineAtSend 2, the first send runs (attempts
        // becomes 1) and the second hangs up with attempts at 2.
        if (ctx.state.sendAttempts + 1 == ctx.options.dropLineAtSend) {
            ++ctx.state.sendAttempts;
            return {{}, AtResult::Final::HangUp, 0, {}};
        }
        if (RefuseThisSend(ctx)) return AtResult::Cms(kCmsUnknown);
        // example: +CMGS: 12
        return AtResult::Ok({"+CMGS: " + std::to_string(ctx.state.AddSent(pdu))});
    }
    MessageStorage* storage = Usable(ctx, ctx.session.writeStorage);
    // A storage listed as full refuses with CMS 322 before the PDU is looked at.
    if (!storage || Full(ctx, ctx.session.writeStorage)) return AtResult::Cms(kCmsMemoryFull);
    // The T610 family keeps messages to send in the SIM only.
    if (IsSubmit(pdu) && ctx.session.writeStorage == "ME" && !ctx.options.submitInPhoneMemory)
        return AtResult::Cms(kCmsNotAllowed);
    const int index = storage->Add(ctx.session.bodyStatus, pdu);
    // A negative index from Add also answers memory full.
    if (index < 0) return AtResult::Cms(kCmsMemoryFull);
    return AtResult::Ok({"+CMGW: " + std::to_string(index)});
}

} // namespace sim
