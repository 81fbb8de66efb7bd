#pragma once
// The application's page modules: the one place that knows the module classes, above every page
// subsystem so that none of them, nor the shell, depends on another.
#include <memory>

#include "contacts/Phonebook.h"
#include "link/PhoneSession.h"
#include "shell/CalyxaDoc.h"

// What the modules are handed: the phone session they work through and the phonebook that the
// phonebook page publishes and the message page reads.
struct PageContext {
    CPhoneSession& session;
    CPhonebook& phonebook;
};

// Creates the module of an index (kModuleInfo ... kModuleBook); null for any other index.
std::unique_ptr<CPageModule> CreatePageModule(int index, const PageContext& context);
