#pragma once
// The commands of calyxa-cli: each takes its context and answers an exit status.
#include <string>

#include "cli/CliContext.h"
#include "backup/DeviceInfo.h"

struct CliCommand {
    const char* name;
    const char* summary;
    int (*run)(CliContext& context);
};

int RunDevices(CliContext& context);
int RunInfo(CliContext& context);
int RunClock(CliContext& context);
int RunContacts(CliContext& context);
int RunSms(CliContext& context);
int RunFiles(CliContext& context);
int RunEbook(CliContext& context);
int RunBackup(CliContext& context);
int RunRestore(CliContext& context);
int RunCalendar(CliContext& context);

// Every command, in the order the usage text lists them.
const CliCommand* Commands(size_t& count);
