/*
 * Turns a module index into a new page module. Each module gets the phone session. Only the
 * message and card modules also get the shared phonebook. Any index outside the seven cases yields
 * null, so callers must check the result.
 */
#include "app/PageRegistry.h"

#include "contacts/CardPage.h"
#include "ebook/BookPage.h"
#include "media/HelpPage.h"
#include "media/LogoPage.h"
#include "media/RingtonePage.h"
#include "messaging/SmsPage.h"
#include "phoneinfo/InfoPage.h"

// The seven modules in index order: the order of creation, of ResetData and of the key search.
std::unique_ptr<CPageModule> CreatePageModule(int index, const PageContext& context)
{
    switch (index) {
    case kModuleInfo: return std::make_unique<CInfoPage>(context.session);
    case kModuleHelp: return std::make_unique<CHelpPage>(context.session);
    case kModuleLogo: return std::make_unique<CLogoPage>(context.session);
    case kModuleRingtone: return std::make_unique<CRingtonePage>(context.session);
    // The message page and the card page are handed the same phonebook object.
    case kModuleSms: return std::make_unique<CSmsPage>(context.session, context.phonebook);
    case kModuleCard: return std::make_unique<CCardPage>(context.session, context.phonebook);
    case kModuleBook: return std::make_unique<CBookPage>(context.session);
    default: return nullptr;
    }
}
