/*
 * Fills a SyncStoreKind for the phonebook: its IrMC store, the local, mirror and card file names,
 * the record size and a CVCard factory.
 */
#include "contacts/PhonebookKind.h"

#include "contacts/ContactRecord.h"
#include "contacts/VCard.h"
#include "link/IrmcAccess.h"

SyncStoreKind PhonebookStoreKind()
{
    SyncStoreKind kind;
    kind.irmcStore = kIrmcPhonebook;
    kind.localStore = "pb.dat";
    kind.mirrorStore = "pb.cache";
    kind.recordSize = kContactRecordSize;
    kind.phoneTexts = "pb.cards";
    kind.make = [] { return std::make_unique<CVCard>(); };
    return kind;
}
