// Writes one vCard per line of a tab-separated file (UTF-8: name, email, title, org, home,
// work, cell, fax, other) to standard output, as our ToText writes it, for an independent
// parser to read.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "contacts/VCard.h"
#include "host/CodePage.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: contacts_card_writer <cards.tsv>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) return 2;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(Utf8ToGbk(cell));
        f.resize(9);
        CVCard card;
        std::string* fields[] = {&card.Name,    &card.Email,   &card.Title,  &card.Org,     &card.TelHome,
                                 &card.TelWork, &card.TelCell, &card.TelFax, &card.TelOther};
        for (size_t i = 0; i < 9; ++i) *fields[i] = f[i];
        std::cout << card.ToText();
    }
    return 0;
}
