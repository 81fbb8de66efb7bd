#pragma once
// What every command gets: its arguments, the global options and the host.
#include <string>
#include <vector>

#include "cli/CliHost.h"
#include "link/LinkError.h"
#include "link/PhoneSession.h"

// Exit statuses: success, a failure the phone or a file caused, a usage error.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct CliContext {
    std::vector<std::string> args; // after the command word(s)
    bool json = false;
    bool skipFailed = false; // a transfer skips a file that fails (files get/put --skip-failed)
    CliHost* host = nullptr;
    CPhoneSession* session = nullptr; // the command line's own phone session
    CPhoneSession& Phone() const { return *session; }
};

// Prints a usage error (UTF-8 text) with the command's help and answers kExitUsage.
int UsageError(const std::string& message, const std::string& help);
// A command's --help: true when args hold it (the help is printed).
bool WantsHelp(const std::vector<std::string>& args, const std::string& help);
// Connects over the profile's (or --port's) device; on failure the connect step has said why.
bool ConnectPhone(const CliContext& context);
// A failed phone or file operation: says the operation's text (core text) with the error's cause
// on standard error and answers kExitFailure. Exit statuses follow the result, never its words.
int ExitWithError(const LinkError& error, const std::string& failure);
