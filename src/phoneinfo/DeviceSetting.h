#pragma once
// The connection device chosen on the connection-device sub-page, from the page's form data.
#include <string>

#include "shell/PageModule.h"

// "device=1&COM=COM5" gives 5; "device=0&COM=COM5" gives 0; "COM=COM5" alone gives 0. Names
// are compared without regard to case; other fields and fields without "=" are passed over.
int ParseDeviceSetting(const FormData& form);
