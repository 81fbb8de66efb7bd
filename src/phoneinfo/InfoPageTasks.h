#pragma once
// The information page's phone work on its page task thread, with the failures told in message
// boxes: reading a sub-page, and the time sub-page's clock synchronisation.
#include "phoneinfo/ClockSync.h"
#include "phoneinfo/InfoPageData.h"
#include "shell/PageModule.h"

class CPhoneSession;

// Connects first (the connect step tells the user when it fails); on failure the sub-page's data
// are reset and the result is 0. A command the phone refuses leaves its value as the reset left it.
// When the line fails midway (silence, a closed line) the rest is skipped, the link is dropped and
// kInfoReadFailed is shown as a warning with its cause.
int ReadInfoSubPage(CPhoneSession& session, unsigned subPage, InfoPageData& data);

// The mode is the value of the form's first field ("mode=3&..." gives 3); 0 when there is none or
// it is outside 1 to 3.
int ParseSyncMode(const FormData& form);

// The page's link: answers 1 when the operation ran to its end (a refused final write is shown
// and still answers 1), 0 when it stopped earlier: bad mode, no phone, no internet time (shown
// when the server failed).
int SyncClock(CPhoneSession& session, const FormData& form, const DaytimeServer& server, InfoClocks& clocks);
