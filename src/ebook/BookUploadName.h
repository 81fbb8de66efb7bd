#pragma once
// The name a book gets on the phone: the time of its upload, "YYMMDDhhmmss.jar", so that books
// never replace each other there.
#include <string>

#include "host/SystemTime.h"

std::string BookUploadName(const SystemTime& now);
