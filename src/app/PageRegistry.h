#pragma once
// The application's page modules: the one place that knows the module classes, above every page
// subsystem so that none of them, nor the shell, depends on another.
#include <memory>

#include "shell/CalyxaDoc.h"

// Creates the module of an index (kModuleInfo ... kModuleBook); null for any other index.
std::unique_ptr<CPageModule> CreatePageModule(int index);
