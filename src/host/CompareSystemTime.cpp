/*
 * Compares two SystemTime values field by field, most significant field first; the first field
 * that differs decides the sign.
 */
#include "host/CompareSystemTime.h"

int CompareSystemTime(const SystemTime& a, const SystemTime& b)
{
    const uint16_t SystemTime::*fields[] = {&SystemTime::wYear, &SystemTime::wMonth, &SystemTime::wDay,
                                            &SystemTime::wHour, &SystemTime::wMinute, &SystemTime::wSecond};
    for (auto field : fields) {
        if (a.*field != b.*field) return a.*field > b.*field ? 1 : -1;
    }
    return 0;
}
