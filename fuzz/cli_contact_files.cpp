// Contact files from other phones and programs as calyxa-cli imports them: vCard 2.1/3.0 (folded
// lines, parameters in any order, quoted-printable) and the phonebook CSV, then written back as
// vCard 3.0.
#include <cstddef>
#include <cstdint>
#include <string>

#include "backup/ContactFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CardList cards;
    ReadVCards(text, cards);
    ReadContactCsv(text, cards);
    WriteVCard3(cards);
    WriteContactCsv(cards);
    return 0;
}
