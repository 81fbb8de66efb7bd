// A contact file as the phonebook's import reads it: lines, cells, the heading check.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "contacts/ContactFields.h"
#include "contacts/CsvText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool heading = true;
    for (const std::string& line : SplitCsvLines(text)) {
        const auto cells = SplitCsvCells(line);
        if (heading) {
            ReadCsvHeading(cells, kContactFieldLabels);
            heading = false;
        }
        std::string out;
        for (size_t i = 0; i < cells.size(); ++i)
            WriteCsvCell(out, cells[i], i == 0);
    }
    return 0;
}
