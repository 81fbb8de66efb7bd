#pragma once
#include "host/SystemTime.h"

// Orders two times by year, month, day, hour, minute and second (day of week and milliseconds are
// not compared): 1 when a is later, -1 when earlier, 0 when equal.
int CompareSystemTime(const SystemTime& a, const SystemTime& b);
