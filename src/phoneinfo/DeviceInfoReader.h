#pragma once
// The part of the basic information that comes over OBEX: the identity of telecom/devinfo.txt and
// the fill levels of the phonebook and calendar stores (their IrMC info.log).
#include "link/LineWatch.h"
#include "link/PhoneLink.h"
#include "phoneinfo/InfoPageData.h"

// Opens the default OBEX server and closes it again. When it does not open, the identity texts
// keep their earlier values and the store counts stay as they were.
void ReadDeviceInfo(CPhoneLink& link, InfoPageData& data, CLineWatch& watch);
