#include "backup/TerminalText.h"

#include "host/CodePage.h"

std::string TerminalText(const std::string& coreText)
{
    const std::string utf8 = GbkToUtf8(coreText);
    return utf8.empty() ? coreText : utf8;
}
