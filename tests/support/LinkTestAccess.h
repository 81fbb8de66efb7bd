#pragma once
// Tests and benchmarks look at the state of the link's channel (its packet sizes, its connection
// id, a raw exchange); the program itself never gets the channel.
#include "link/PhoneChannel.h"
#include "link/PhoneLink.h"

struct LinkTestAccess {
    static CPhoneChannel* Channel(const CPhoneLink& link) { return link.Channel(); }
};
