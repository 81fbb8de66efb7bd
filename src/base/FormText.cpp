/*
 * Makes strings from raw bytes or pointer ranges, and takes the first field's value out of posted
 * form text.
 */
#include "base/FormText.h"

#include <algorithm>

std::string BytesToText(const void* data, size_t size)
{
    // Null data or zero size gives an empty string.
    if (!data || size == 0) return std::string();
    return std::string(static_cast<const char*>(data), size);
}

std::string TextBetween(const char* begin, const char* end)
{
    if (!begin || !end || end <= begin) return std::string();
    return std::string(begin, static_cast<size_t>(end - begin));
}

// "search=%D5%C5&x=1" gives "%D5%C5"; "a=b=c" gives "b".
bool FirstFormFieldValue(const std::string& form, std::string& value)
{
    // find's npos is clamped to the size, so a form without "&" is one whole field.
    const size_t fieldEnd = std::min(form.find('&'), form.size());
    const size_t equals = form.find('=');
    // An "=" after the first "&" belongs to a later field: "a&b=c" gives false.
    if (equals == std::string::npos || equals >= fieldEnd) return false;
    const size_t valueEnd = std::min(form.find('=', equals + 1), fieldEnd);
    value = form.substr(equals + 1, valueEnd - equals - 1);
    return true;
}
