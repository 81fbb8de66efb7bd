#pragma once
// The phone's information and clock as operations that answer a result or the reason they failed:
// the information page, `calyxa-cli info` and `clock`, and the backup's device.json all read and
// set through it. No box or status line here; the callers turn errors into their words.
#include "link/LinkError.h"
#include "link/PhoneLink.h"
#include "phoneinfo/InfoPageData.h"

class CPhoneInfoService {
public:
    explicit CPhoneInfoService(CPhoneLink& link) : m_link(link) {}

    // One sub-page (0 basic, 1 battery report, 2 clock) into data. A command the phone refuses
    // leaves its value as it was; a line that fails midway (silence, a closed line) skips the rest
    // and answers that failure.
    // withDeviceInfo false: the IrMC part of the basic page (identity, store use) is in data already,
    // read in a session the caller held for more than that.
    LinkResult<void> ReadSubPage(unsigned subPage, InfoPageData& data, bool withDeviceInfo = true);
    // All three, for the command line and the backup. A phone that names neither maker nor model
    // has told nothing: kRefused. With deviceInfo the IrMC part is taken from it and not read again.
    LinkResult<InfoPageData> ReadAll(const InfoPageData* deviceInfo = nullptr);

    // Sets the phone's clock to time, keeping the phone's year format and zone (both read first);
    // a phone whose clock shows no zone gets the time without one, and a phone that refuses a zone
    // gets the time again without it. Answers the time set.
    LinkResult<SystemTime> SetClock(SystemTime time);

private:
    CPhoneLink& m_link;
};
