#pragma once
// The phonebook as a synchronised store: the phone's "pb" IrMC store, "pb.dat" here, its mirror
// "pb.cache" and the phone's cards as last read "pb.cards".
#include "contacts/SyncService.h"

SyncStoreKind PhonebookStoreKind();
