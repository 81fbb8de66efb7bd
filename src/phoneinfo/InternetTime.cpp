#include "phoneinfo/InternetTime.h"

#include "host/Host.h"
#include "phoneinfo/DaytimeReply.h"
#include "phoneinfo/ZoneTime.h"
#include "shell/StatusText.h"

Expected<void, InternetTimeFailure> FetchInternetTime(const DaytimeServer& server, InfoClocks& clocks)
{
    clocks.internetTick = 0;
    // The connection state only matters for a server out there; one on this machine is always reachable.
    if (!IsLoopbackServer(server) && !TheHost().IsInternetConnected()) return Fail(InternetTimeFailure::kOffline);
    SetStatusText("连接Internet时间服务器...");
    const DaytimeAnswer answer = FetchDaytimeText(server);
    SetStatusText(nullptr);
    DaytimeReply reply;
    // A text that is no time must not set a clock: it fails as a silent server does.
    if (answer.text.empty() || !ParseDaytimeReply(answer.text.data(), answer.text.size(), reply))
        return Fail(InternetTimeFailure::kNoTime);
    clocks.internetTime = UniversalToLocalTime(reply.universal);
    clocks.internetTick = answer.arrivalTick != 0 ? answer.arrivalTick : 1;
    return {};
}
