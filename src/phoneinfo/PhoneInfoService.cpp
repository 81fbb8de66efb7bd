/*
 * Runs the sub-page read steps over one link, with a fresh CLineWatch on each call, and turns a
 * line failure into the link's last error. ReadAll chains the three reads. SetClock reads the date
 * format and the clock's zone before writing.
 */
#include "phoneinfo/PhoneInfoService.h"

#include "phoneinfo/InfoReader.h"

LinkResult<void> CPhoneInfoService::ReadSubPage(unsigned subPage, InfoPageData& data, bool withDeviceInfo)
{
    CLineWatch watch;
    switch (subPage) {
    case 0: ReadBasicInfo(m_link, data, watch, withDeviceInfo); break;
    case 1: ReadBatteryReport(m_link, data, watch); break;
    case 2: ReadPhoneClock(m_link, data.clocks, watch); break;
    default: break;
    }
    // After a line failure no later step ran: the thread's last error is still that failure's.
    if (watch.LineFailed()) return Fail(m_link.LastError());
    return {};
}

LinkResult<InfoPageData> CPhoneInfoService::ReadAll(const InfoPageData* deviceInfo)
{
    InfoPageData data;
    // Resetting first sets the not-read markers; a given deviceInfo then replaces the whole
    // record, markers included.
    for (unsigned page = 0; page <= 2; ++page) data.Reset(page);
    if (deviceInfo) data = *deviceInfo;
    for (unsigned page = 0; page <= 2; ++page)
        if (auto read = ReadSubPage(page, data, !deviceInfo); !read) return Fail(read.error());
    if (data.manufacturer.empty() && data.model.empty()) return Fail(LinkError(LinkFault::kRefused));
    return data;
}

LinkResult<SystemTime> CPhoneInfoService::SetClock(SystemTime time)
{
    int dateMode = -1, yearFormat = -1, zone = 0;
    bool hasZone = false;
    SystemTime current;
    // The time written and answered always has milliseconds 0.
    time.wMilliseconds = 0;
    if (!m_link.GetDateFormat(dateMode, yearFormat) || !m_link.GetClock(current, zone, &hasZone) ||
        !m_link.SetClock(time, yearFormat, zone, hasZone))
        return Fail(m_link.LastError());
    return time;
}
