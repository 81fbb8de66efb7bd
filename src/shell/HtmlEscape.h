#pragma once
#include <string>

// Text made safe for a page: & < > " and spaces become entities, every line break "<br>".
std::string HtmlEscape(const std::string& text);
