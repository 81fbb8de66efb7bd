#pragma once
#include <cstdint>

// The thread's last error, as phone operations leave it (no exception crosses the phone link).
constexpr uint32_t kErrorSuccess = 0;
constexpr uint32_t kErrorInUse = 5;        // the port is held by another program
constexpr uint32_t kErrorNoSocket = 55;    // no infrared socket could be made
constexpr uint32_t kErrorCancelled = 1223; // the user cancelled
constexpr uint32_t kErrorTimeout = 1460;   // the phone fell silent

void SetLastError(uint32_t code);
uint32_t GetLastError();
