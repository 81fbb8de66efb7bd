#pragma once
// How closely a telephone number agrees with a stored one, so that a message's sender is named
// after the right contact: the same number written the same way beats the same number written
// with a trunk "0" after the country code, which beats the same subscriber number with and
// without its country code (or area code).
#include <string>

enum class NumberMatch { None, LastDigits, SameCountry, Exact };

// Numbers of fewer than 8 characters (after spaces, "-", ".", "/" and brackets are dropped)
// never match. Two numbers with different country codes never match.
NumberMatch MatchNumbers(const std::string& number, const std::string& stored);
