#pragma once
// What the OBEX targets of the phone do with a complete request. Each answers an OBEX response
// code (0xA0 success, 0xC4 not found, ...).
#include <cstdint>
#include <string>

#include "sim/ObexPacket.h"
#include "sim/PhoneOptions.h"
#include "sim/PhoneState.h"

namespace sim {

struct ObexContext {
    PhoneState& state;
    const PhoneOptions& options;
    // The connection was made with the "IRMC-SYNC" target (else the default server).
    bool irmcTarget = false;
};

// The folder-browsing service; `folder` is the current folder ("" the root).
uint8_t BrowseGet(ObexContext& ctx, const std::string& folder, const ObexHeaders& h, std::string& object);
uint8_t BrowsePut(ObexContext& ctx, const std::string& folder, const ObexHeaders& h);
uint8_t BrowseSetPath(ObexContext& ctx, std::string& folder, uint8_t flags, const ObexHeaders& h);

// The default server and IRMC-SYNC: "telecom/devinfo.txt" and the IrMC objects.
uint8_t IrmcGet(ObexContext& ctx, const ObexHeaders& h, std::string& object);
// `reply` receives the response headers (the record's LUID and the new change counter).
uint8_t IrmcPut(ObexContext& ctx, const ObexHeaders& h, std::string& reply);

} // namespace sim
