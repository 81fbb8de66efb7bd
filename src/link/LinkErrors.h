#pragma once
// Last-error values of the phone link beyond the common ones of host/LastError.h. They keep the
// Windows numbers, as every other last error here does.
#include <cstdint>

constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorInvalidHandle = 6;
constexpr uint32_t kErrorGenFailure = 31;
constexpr uint32_t kErrorBrokenPipe = 109;        // the phone closed the line
constexpr uint32_t kErrorInsufficientBuffer = 122; // an answer longer than the response buffer
constexpr uint32_t kErrorInvalidData = 13;         // a malformed answer or request
constexpr uint32_t kErrorConnectionRefused = 10061;
constexpr uint32_t kErrorBusy = 170; // an OBEX session of another target is open
constexpr uint32_t kErrorPhoneRefused = 50; // the phone answered ERROR (CPhoneChannel::LastPhoneError says which)

// The last error for an errno of a failed system call.
uint32_t LastErrorFromErrno(int error);
