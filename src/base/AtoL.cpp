/*
 * Builds the magnitude unsigned against a limit one larger for negatives, so LONG_MIN is reachable
 * without signed overflow.
 */
#include <cctype>
#include <climits>

#include "base/AtoL.h"

// As atol reads: leading white space, an optional sign, then digits; saturates instead of
// overflowing.
long AtoL(const char* text)
{
    // A null pointer reads as 0.
    if (!text) return 0;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    unsigned long value = 0;
    const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const unsigned digit = static_cast<unsigned>(*text - '0');
        // Once the next step would pass the limit, the value is pinned there and stays: thirty
        // nines give LONG_MAX.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    // LONG_MAX + 1 cannot be negated as a long, so it maps straight to LONG_MIN.
    if (negative) return value == static_cast<unsigned long>(LONG_MAX) + 1 ? LONG_MIN : -static_cast<long>(value);
    return static_cast<long>(value);
}
