// Posted form data as a page sends it: selection parsing, the first field's value and URL decoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/FormText.h"
#include "shell/PageModule.h"
#include "base/UrlDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string form = BytesToText(data, size);
    std::vector<int32_t> ids;
    const int count = CPageModule::ParseSelection(form, ids);
    if (count < 0 || static_cast<size_t>(count) != ids.size()) __builtin_trap();
    std::string value;
    if (FirstFormFieldValue(form, value) && value.size() > form.size()) __builtin_trap();
    const std::string decoded = UrlDecode(form);
    if (decoded.size() > form.size()) __builtin_trap();
    UrlDecode(value);
    return 0;
}
