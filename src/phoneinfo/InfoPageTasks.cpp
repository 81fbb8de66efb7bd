#include "phoneinfo/InfoPageTasks.h"

#include "base/AtoL.h"
#include "base/FormText.h"
#include "link/PhoneSession.h"
#include "phoneinfo/InfoReader.h"
#include "phoneinfo/PhoneInfoService.h"
#include "shell/MessageBoxes.h"
#include "shell/StatusText.h"

int ReadInfoSubPage(CPhoneSession& session, unsigned subPage, InfoPageData& data)
{
    if (!session.EnsureConnected()) {
        data.Reset(subPage);
        return 0;
    }
    SetStatusText("读取手机信息...");
    const auto read = CPhoneInfoService(session.Link()).ReadSubPage(subPage, data);
    SetStatusText(nullptr);
    // The phone fell silent or the line closed midway: say so rather than show the gaps as values.
    if (!read) {
        session.Disconnect();
        ShowWarning(read.error().UserText(kInfoReadFailed));
    }
    return 1;
}

int ParseSyncMode(const FormData& form)
{
    std::string value;
    if (!FirstFormFieldValue(form, value)) return 0;
    const long mode = AtoL(value);
    return mode >= kSyncPhoneFromInternet && mode <= kSyncPhoneFromPc ? static_cast<int>(mode) : 0;
}

int SyncClock(CPhoneSession& session, const FormData& form, const DaytimeServer& server, InfoClocks& clocks)
{
    const int mode = ParseSyncMode(form);
    const ClockSyncResult result = SyncClock(session, mode, server, clocks);
    if (result) return 1;
    if (const std::string text = ClockSyncFailureText(mode, result.error()); !text.empty()) ShowWarning(text);
    // A refused final write is reported and still ran to its end.
    return std::holds_alternative<LinkError>(result.error()) ? 1 : 0;
}
