#pragma once
// The IrMC objects of a store as the phone serves them (lines end in CR LF):
//   telecom/pb/info.log      Total-Records:32 / Maximum-Records:510 / Free-Records:478 / ...
//   telecom/pb/luid/cc.log   the change counter: "32"
//   telecom/pb/luid/30.log   SN:..., DID:..., Total-Records:, Maximum-Records:, then the changes after
//                            counter 30, "M:31::31" and "D:32::7", with a "*" line when older ones are gone
//   telecom/pb/luid/12.vcf   one record with its X-IRMC-LUID
//   telecom/pb.vcf           every record
#include <string>

#include "sim/IrmcStore.h"

namespace sim {

std::string IrmcInfoLog(const IrmcStore& store);
std::string IrmcChangeCounter(const IrmcStore& store);
std::string IrmcChangeLog(const IrmcStore& store, uint32_t since, const std::string& serial, bool overflow);
std::string IrmcWholeStore(const IrmcStore& store, int withoutLuid);

// A name under "telecom/" taken apart: the store, and what of it is asked for.
struct IrmcName {
    enum class Kind { Info, Counter, ChangeLog, Record, NewRecord, WholeStore } kind = Kind::Info;
    std::string store; // "pb"
    std::string luid;  // Record
    uint32_t since = 0; // ChangeLog
};
// False for names that are no IrMC object of a known store extension.
bool ParseIrmcName(const std::string& name, IrmcName& out);

// Application parameters of an IrMC PUT: 0x11 the expected change counter (ASCII digits), 0x12 0x00
// hard delete. False when they are cut short.
struct IrmcPutParams {
    bool hasExpected = false;
    uint32_t expected = 0;
    bool hardDelete = false;
};
bool ParseIrmcPutParams(const std::string& bytes, IrmcPutParams& out);

} // namespace sim
