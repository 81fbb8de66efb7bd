/*
 * Maps a failed system call's errno to the link's last-error values for LinkError::From:
 * ECONNRESET becomes kErrorBrokenPipe, a lost line; an unlisted errno becomes the generic failure.
 */
#include "link/LinkErrors.h"

#include <cerrno>

#include "host/LastError.h"

uint32_t LastErrorFromErrno(int error)
{
    switch (error) {
    case EBUSY:
        return kErrorInUse;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return kErrorFileNotFound;
    case ETIMEDOUT:
        return kErrorTimeout;
    case EPIPE:
    case EIO:
    case ECONNRESET:
        return kErrorBrokenPipe;
    case ECONNREFUSED:
        return kErrorConnectionRefused;
    case EBADF:
        return kErrorInvalidHandle;
    default:
        return kErrorGenFailure;
    }
}
