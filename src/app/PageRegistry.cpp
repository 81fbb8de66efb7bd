#include "app/PageRegistry.h"

#include "contacts/CardPage.h"
#include "ebook/BookPage.h"
#include "media/HelpPage.h"
#include "shell/KeyOnlyPage.h"
#include "phoneinfo/InfoPage.h"

// The seven modules in index order: the order of creation, of ResetData and of the key search.
std::unique_ptr<CPageModule> CreatePageModule(int index)
{
    switch (index) {
    case kModuleInfo: return std::make_unique<CInfoPage>();
    case kModuleHelp: return std::make_unique<CHelpPage>();
    case kModuleLogo: return std::make_unique<CKeyOnlyPage>("logo");
    case kModuleRingtone: return std::make_unique<CKeyOnlyPage>("ringtone");
    case kModuleSms: return std::make_unique<CKeyOnlyPage>("sms");
    case kModuleCard: return std::make_unique<CCardPage>();
    case kModuleBook: return std::make_unique<CBookPage>();
    default: return nullptr;
    }
}
