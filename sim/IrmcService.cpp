#include "sim/IrmcObjects.h"
#include "sim/ObexServices.h"
#include "sim/VObjectText.h"

namespace sim {
namespace {

std::string AppParam(uint8_t tag, const std::string& value)
{
    return std::string{static_cast<char>(tag), static_cast<char>(value.size())} + value;
}

// The objects with LUIDs, and the store information with them, belong to the IRMC-SYNC target.
bool SyncTargetOnly(const ObexContext& ctx, const IrmcName& name)
{
    if (ctx.irmcTarget || ctx.options.irmcObjectsOnDefaultTarget) return false;
    return name.kind != IrmcName::Kind::WholeStore;
}

} // namespace

uint8_t IrmcGet(ObexContext& ctx, const ObexHeaders& h, std::string& object)
{
    IrmcName name;
    if (!ParseIrmcName(h.name, name)) {
        // Anything else under telecom/ (the device information) is a file of the phone.
        if (!h.name.starts_with("telecom/") || !PhoneFileSystem::IsSafePath(h.name)) return obex::kNotFound;
        return ctx.state.Files().ReadFile(h.name, object) ? obex::kSuccess : obex::kNotFound;
    }
    IrmcStore* store = ctx.state.FindStore(name.store);
    if (!store) return obex::kNotFound;
    if (SyncTargetOnly(ctx, name)) return obex::kForbidden;
    switch (name.kind) {
    case IrmcName::Kind::Info: object = IrmcInfoLog(*store); break;
    case IrmcName::Kind::Counter: object = IrmcChangeCounter(*store); break;
    case IrmcName::Kind::ChangeLog:
        object = IrmcChangeLog(*store, name.since, ctx.state.Settings().imei, ctx.options.changeLogOverflow);
        break;
    case IrmcName::Kind::WholeStore:
        if (!ctx.irmcTarget && !ctx.options.irmcObjectsOnDefaultTarget) {
            object = IrmcWholeStore(*store, static_cast<int>(store->Records().size())); // no LUIDs here
        } else {
            object = IrmcWholeStore(*store, name.store == "pb" ? ctx.options.cardsWithoutLuid : 0);
        }
        break;
    case IrmcName::Kind::Record: {
        const IrmcRecord* r = store->Find(name.luid);
        if (!r) return obex::kNotFound;
        object = WithLuid(r->text, r->luid);
        break;
    }
    case IrmcName::Kind::NewRecord: return obex::kNotFound;
    }
    return obex::kSuccess;
}

uint8_t IrmcPut(ObexContext& ctx, const ObexHeaders& h, std::string& reply)
{
    IrmcName name;
    IrmcPutParams params;
    if (!ParseIrmcName(h.name, name)) return obex::kForbidden;
    if (!ParseIrmcPutParams(h.appParams, params)) return obex::kBadRequest;
    IrmcStore* store = ctx.state.FindStore(name.store);
    if (!store) return obex::kNotFound;
    if (SyncTargetOnly(ctx, name)) return obex::kForbidden;
    // The max-expected change counter: the write makes the counter one more than it is now, and a
    // client that expects less has not seen every change (it counted wrong or the store changed).
    const bool stale = !ctx.options.acceptStaleChangeCounter &&
                       (!params.hasExpected || params.expected < store->ChangeCounter() + 1);
    std::string luid;
    switch (name.kind) {
    case IrmcName::Kind::NewRecord:
        if (stale) return obex::kPreconditionFailed;
        if (!h.hasBody || h.body.empty()) return obex::kBadRequest;
        luid = store->Add(h.body);
        if (luid.empty()) return obex::kTooLarge; // the store is full
        break;
    case IrmcName::Kind::Record:
        if (stale) return obex::kPreconditionFailed;
        luid = name.luid;
        if (!h.hasBody || h.body.empty()) {
            if (!store->Remove(luid)) return obex::kNotFound;
        } else if (!store->Update(luid, h.body)) {
            return obex::kNotFound;
        }
        break;
    default: return obex::kForbidden; // the logs and the whole store are read-only
    }
    // example: 4C 00 0B 01 02 34 37 02 02 35 38 (LUID 47, change counter 58)
    reply = ObexBytesHeader(obex::kAppParams,
                            AppParam(0x01, luid) + AppParam(0x02, std::to_string(store->ChangeCounter())));
    return obex::kSuccess;
}

} // namespace sim
