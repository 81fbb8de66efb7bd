/*
 * Example tables for the shell's text helpers: HTML escaping, percent decoding of URLs and form
 * values, first-field form parsing, resource URLs, time ordering and two stock message boxes. A
 * table row pairs an input with the exact expected output and reports the input on failure. Tests
 * that depend on the host use a scoped test host for the executable path and the recorded boxes.
 */
#include <gtest/gtest.h>

#include "TestHost.h"
#include "host/CompareSystemTime.h"
#include "base/FormText.h"
#include "shell/HtmlEscape.h"
#include "shell/MessageBoxes.h"
#include "shell/ResourceUrl.h"
#include "base/UrlDecode.h"

namespace {
struct TextCase {
    const char* in;
    const char* out;
};

TEST(HtmlEscape, Examples)
{
    // Spaces become &nbsp;, CR, LF and CRLF each become one <br>, and tabs and apostrophes pass
    // through; an existing entity is escaped again, so &lt; gives &amp;lt;.
    const TextCase cases[] = {
        {"a<b & c", "a&lt;b&nbsp;&amp;&nbsp;c"},
        {"say \"hi\"", "say&nbsp;&quot;hi&quot;"},
        {"a\rb\nc\r\nd", "a<br>b<br>c<br>d"},
        {"&lt;", "&amp;lt;"},
        {"\n\r", "<br><br>"},
        {"it's\t>", "it's\t&gt;"},
        {"", ""},
        {"张三", "张三"},
    };
    for (const auto& c : cases) EXPECT_EQ(HtmlEscape(c.in), c.out) << c.in;
}

TEST(UrlDecode, Examples)
{
    // A % decodes only with two hex digits after it, otherwise it stays with what follows, and +
    // is left alone; in %%41 the first % is followed by %4, so it stays and %41 gives A.
    const TextCase cases[] = {
        {"abc%41%2b%7e", "abcA+~"},
        {"a+b", "a+b"},
        {"%D5%C5", "\xD5\xC5"},
        {"%", "%"},     // no digits: the "%" stays
        {"%4", "%4"},   // one digit
        {"%4g1", "%4g1"},
        {"%%41", "%A"}, // the first "%" has no digits, the second has
        {"100%", "100%"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlDecode(c.in), c.out) << c.in;
    // A decoded %00 keeps its NUL byte, so the expected string is built with an explicit length of
    // 3.
    EXPECT_EQ(UrlDecode("a%00b"), std::string("a\0b", 3));
}

TEST(FormValueDecode, PlusIsASpaceAndEscapedPlusStays)
{
    // In form values + becomes a space, while an escaped %2B gives a literal plus.
    const TextCase cases[] = {
        {"%D5%C5+%C8%FD", "\xD5\xC5 \xC8\xFD"},
        {"a%2Bb", "a+b"},
        {"++", "  "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormValueDecode(c.in), c.out) << c.in;
}

TEST(ResourceUrl, NamesTheExecutableAndTheNumber)
{
    ScopedTestHost scoped;
    EXPECT_EQ(ResourceUrl(340), "res://" + scoped.host.ExecutablePath() + "/340");
}

TEST(CompareSystemTime, OrdersByTheDateAndTimeFields)
{
    const SystemTime base{2004, 5, 3, 18, 13, 45, 30, 500};
    EXPECT_EQ(CompareSystemTime(base, base), 0);
    SystemTime other = base;
    other.wMilliseconds = 999;
    other.wDayOfWeek = 0;
    // Milliseconds and day of week differ, yet the comparison must still answer 0.
    EXPECT_EQ(CompareSystemTime(base, other), 0);
    uint16_t SystemTime::*fields[] = {&SystemTime::wYear, &SystemTime::wMonth, &SystemTime::wDay,
                                      &SystemTime::wHour, &SystemTime::wMinute, &SystemTime::wSecond};
    // Raising any one of the six date and time fields by one must make that time compare as 1 and
    // the base as -1.
    for (auto field : fields) {
        SystemTime later = base;
        later.*field = static_cast<uint16_t>(later.*field + 1);
        EXPECT_EQ(CompareSystemTime(later, base), 1);
        EXPECT_EQ(CompareSystemTime(base, later), -1);
    }
    // Fields count from the most significant: an earlier year outweighs a later month.
    SystemTime earlierYearLaterMonth = base;
    earlierYearLaterMonth.wYear = 2003;
    earlierYearLaterMonth.wMonth = 12;
    EXPECT_EQ(CompareSystemTime(earlierYearLaterMonth, base), -1);
}

TEST(FormText, Conversions)
{
    const char bytes[] = {'a', '\0', 'b'};
    // Embedded NULs are kept, a null pointer gives empty text, and TextBetween gives empty text
    // unless the end is after the start.
    EXPECT_EQ(BytesToText(bytes, 3), std::string(bytes, 3));
    EXPECT_EQ(BytesToText(nullptr, 5), "");
    const char* text = "search=abc";
    EXPECT_EQ(TextBetween(text + 7, text + 10), "abc");
    EXPECT_EQ(TextBetween(text + 7, text + 7), "");
    EXPECT_EQ(TextBetween(text + 7, text + 2), "");

    struct Case {
        const char* form;
        bool found;
        const char* value;
    } cases[] = {
        {"search=%D5%C5&x=1", true, "%D5%C5"},
        {"a=b=c", true, "b"},
        {"a=", true, ""},
        {"abc", false, ""},
        {"abc&x=1", false, ""}, // the "=" must be in the first field
        {"", false, ""},
        {"=v", true, "v"},
    };
    // The value ends at the next = or &, the = must lie in the first field, and a failed lookup
    // leaves value untouched.
    for (const auto& c : cases) {
        std::string value = "unchanged";
        EXPECT_EQ(FirstFormFieldValue(c.form, value), c.found) << c.form;
        EXPECT_EQ(value, c.found ? c.value : "unchanged") << c.form;
    }
}

TEST(MessageBoxes, WarningAndNotSupported)
{
    ScopedTestHost scoped;
    // The warning box uses the warning icon with an OK button; the not-supported box has fixed
    // text and the information icon.
    ShowWarning("失败");
    ShowNotSupported();
    ASSERT_EQ(scoped.host.boxes.size(), 2u);
    EXPECT_EQ(scoped.host.boxes[0].text, "失败");
    EXPECT_EQ(scoped.host.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(scoped.host.boxes[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(scoped.host.boxes[1].text, "您的手机不支持该功能。");
    EXPECT_EQ(scoped.host.boxes[1].icon, BoxIcon::Information);
}
} // namespace
