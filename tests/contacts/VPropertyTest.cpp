/*
 * Table-driven tests of ReadProperty and WriteProperty, the line-level vCard property reader and
 * writer. ReadProperty finds a property by name and parameters, picks one ';'-separated component
 * and decodes quoted-printable, base64, folding and the stated charset. WriteProperty appends one
 * CR LF line, choosing plain, quoted-printable or UTF-7 encoding from the value. The round-trip
 * tests require that whatever WriteProperty writes, ReadProperty returns unchanged.
 */
#include <gtest/gtest.h>

#include <optional>

#include "contacts/VProperty.h"

namespace {

// One lookup: the text, the property as "NAME" or "NAME;TYPE", the component index, whether it is
// found, and the decoded value.
struct ReadCase {
    const char* label;
    std::string text;
    const char* property;
    int component;
    bool found;
    std::string value;
};

// Names and parameters match without regard to case or order, PREF and other parameters are
// ignored, and a group prefix such as item1. is skipped. Components split at ';' unless it is
// escaped, and a component past the end reads as "". Bad quoted-printable is read leniently: =4G
// keeps its one hex digit, a trailing = or =4 is dropped, and =00 is removed. The text ends at a
// zero byte.
const ReadCase kReadCases[] = {
    {"plain", "BEGIN:VCARD\r\nTITLE:Engineer\r\nEND:VCARD\r\n", "TITLE", 0, true, "Engineer"},
    {"name_case_ignored", "title:Engineer\r\n", "TITLE", 0, true, "Engineer"},
    {"missing", "TITLE:Engineer\r\n", "ORG", 0, false, ""},
    {"first_line_without_lf_before", "ORG:A\nORG:B\n", "ORG", 0, true, "A"},
    {"pref_skipped", "TEL;CELL;PREF:+8613900000000\r\n", "TEL;CELL", 0, true, "+8613900000000"},
    {"other_parameter_skipped", "TEL;CELL;VOICE:123\r\n", "TEL;CELL", 0, true, "123"},
    {"parameter_case_ignored", "TEL;HOME;pref:55\r\n", "TEL;HOME", 0, true, "55"},
    {"family_component", "N:Zhang;San\r\n", "N", 0, true, "Zhang"},
    {"given_component", "N:Zhang;San\r\n", "N", 1, true, "San"},
    {"component_past_end", "N:Zhang\r\n", "N", 1, true, ""},
    {"escaped_semicolon", "ORG:R\\;D;Dept\r\n", "ORG", 0, true, "R;D"},
    {"backslash_kept", "ORG:a\\b\r\n", "ORG", 0, true, "a\\b"},
    // A longer name is another property: the lookup goes on to the real one.
    {"longer_name_first_is_skipped", "NOTE:x\r\nN:Zhang;San\r\n", "N", 0, true, "Zhang"},
    {"quoted_printable", "ORG;ENCODING=QUOTED-PRINTABLE:A=20B=3DC\r\n", "ORG", 0, true, "A B=C"},
    {"equals_without_qp_kept", "ORG:A=20B\r\n", "ORG", 0, true, "A=20B"},
    {"soft_line_break", "ORG;ENCODING=QUOTED-PRINTABLE:Long=\r\nName\r\nEND:VCARD\r\n", "ORG", 0, true, "LongName"},
    {"qp_lower_case_hex", "ORG;ENCODING=QUOTED-PRINTABLE:=4a=4B\r\n", "ORG", 0, true, "JK"},
    {"qp_one_hex_digit", "ORG;ENCODING=QUOTED-PRINTABLE:=4G\r\n", "ORG", 0, true, "\x04"},
    {"qp_equals_at_end", "ORG;ENCODING=QUOTED-PRINTABLE:AB=", "ORG", 0, true, "AB"},
    {"qp_equals_one_before_end", "ORG;ENCODING=QUOTED-PRINTABLE:AB=4", "ORG", 0, true, "AB"},
    {"qp_zero_byte_dropped", "ORG;ENCODING=QUOTED-PRINTABLE:A=00B\r\n", "ORG", 0, true, "AB"},
    {"utf7_with_qp", "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+XyA-;+Tgk-\r\n", "N", 1, true, "三"},
    {"utf7_space_between", "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+XyA-=20+Tgk-\r\n", "N", 0, true, "张 三"},
    {"utf7_tilde_direct", "ORG;CHARSET=UTF-7:+Ti0-~\r\n", "ORG", 0, true, "中~"},
    {"utf7_plus_minus", "ORG;CHARSET=UTF-7:1+-1\r\n", "ORG", 0, true, "1+1"},
    {"parameter_without_colon", "TEL;CELL;VOICE\r\nEND\r\n", "TEL;CELL", 0, true, ""},
    {"colon_on_later_line_is_another_property", "TEL;CELL;VOICE\r\nX:1\r\n", "TEL;CELL", 0, true, ""},
    {"bare_name_at_end", "END:VCARD\r\nN", "N", 0, true, ""},
    {"other_byte_after_name", "ORGANISATION:x\r\n", "ORG", 0, false, ""},
    // Cards from other phones and programs: parameters in any order and case, any charset.
    {"qp_before_utf8", "N;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=E5=BC=A0;=E4=B8=89\r\n", "N", 1, true, "三"},
    {"utf8_before_qp", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0;=E4=B8=89\r\n", "N", 0, true, "张"},
    {"utf8_plain", "N;CHARSET=utf-8:\xE5\xBC\xA0;\xE4\xB8\x89\r\n", "N", 1, true, "三"},
    {"utf8_outside_gbk", "N;CHARSET=UTF-8:\xF0\xA0\x80\x80\r\n", "N", 0, true, "\x95\x32\x82\x36"},
    {"utf7_outside_gbk", "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+2EDcAA-\r\n", "N", 0, true, "\x95\x32\x82\x36"},
    {"latin1", "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;Hans\r\n", "N", 0, true, "Müller"},
    {"utf8_damaged_kept", "ORG;CHARSET=UTF-8:A\xFF\r\n", "ORG", 0, true, "A\xFF"},
    {"unknown_charset_kept", "ORG;CHARSET=X-NONE/../x:abc\r\n", "ORG", 0, true, "abc"},
    {"base64_utf8", "N;ENCODING=BASE64;CHARSET=UTF-8:5bygO+S4iQ==\r\n", "N", 1, true, "三"},
    {"base64_b_folded", "N;ENCODING=b;CHARSET=UTF-8:5byg\r\n O+S4iQ==\r\n", "N", 1, true, "三"},
    {"base64_bare_word", "ORG;BASE64:QUJD\r\n\r\n", "ORG", 0, true, "ABC"},
    {"type_equals", "TEL;TYPE=CELL:1\r\n", "TEL;CELL", 0, true, "1"},
    {"type_list", "TEL;type=\"cell,voice\":2\r\n", "TEL;CELL", 0, true, "2"},
    {"pref_before_cell", "TEL;PREF;CELL:3\r\n", "TEL;CELL", 0, true, "3"},
    {"type_missing", "TEL;HOME:4\r\n", "TEL;CELL", 0, false, ""},
    {"group_prefix", "item1.TEL;type=CELL:5\r\n", "TEL;CELL", 0, true, "5"},
    {"folded_space", "NOTE:abc\r\n def\r\nX:1\r\n", "NOTE", 0, true, "abcdef"},
    {"folded_tab", "NOTE:abc\r\n\tdef\r\n", "NOTE", 0, true, "abcdef"},
    {"folded_parameters", "N;CHARSET=UTF-8;\r\n ENCODING=QUOTED-PRINTABLE:=E5=BC=A0\r\n", "N", 0, true, "张"},
    {"qp_soft_break_utf8", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=\r\n=A0\r\n", "N", 0, true, "张"},
    {"version3_default_utf8", "VERSION:3.0\r\nFN:\xE5\xBC\xA0\xE4\xB8\x89\r\n", "FN", 0, true, "张三"},
    {"version3_escapes", "VERSION:3.0\r\nNOTE:a\\,b\\nc\\\\d\r\n", "NOTE", 0, true, "a,b\r\nc\\d"},
    {"version21_gbk_default", "VERSION:2.1\r\nFN:\xD5\xC5\r\n", "FN", 0, true, "张"},
    {"text_ends_at_zero", std::string("ORG:AB\0CD\r\nTITLE:T\r\n", 20), "TITLE", 0, false, ""},
    {"value_ends_at_zero", std::string("ORG:AB\0CD", 9), "ORG", 0, true, "AB"},
    {"value_ends_at_lf", "ORG:AB\nCD", "ORG", 0, true, "AB"},
};

class ReadPropertyCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadPropertyCases, DecodesValue)
{
    const ReadCase& c = GetParam();
    // Preset so the test shows that out is always overwritten, and cleared to "" when nothing is
    // found.
    std::string out = "stale";
    EXPECT_EQ(ReadProperty(c.text, c.property, c.component, out), c.found);
    EXPECT_EQ(out, c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadPropertyCases, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.label); });

// One write: the property, a value or nullopt for none, the always flag, and the expected line.
struct WriteCase {
    const char* label;
    const char* property;
    std::optional<std::string> value;
    bool always;
    std::string line; // without CR LF; empty: nothing written
};

// A \x01 in a value separates name components and becomes ';', with trailing empty components
// dropped, while a literal ';' is escaped. Spaces, '=', control bytes and high bytes switch to
// quoted-printable. Chinese text switches to UTF-7 with quoted-printable, each character in its
// own run, and '+' inside it becomes "+-". An empty value writes nothing unless always is set;
// nullopt writes the property alone.
const WriteCase kWriteCases[] = {
    {"absent_value", "BEGIN:VCARD", std::nullopt, false, "BEGIN:VCARD"},
    {"plain", "VERSION", "2.1", false, "VERSION:2.1"},
    {"empty_skipped", "TITLE", "", false, ""},
    {"empty_always", "N", "", true, "N:"},
    {"separators_only", "N", "\x01", true, "N:"},
    {"given_only", "N", "\x01San", true, "N:;San"},
    {"family_only", "N", "Zhang\x01", true, "N:Zhang"},
    {"semicolon_escaped", "ORG", "R;D", false, "ORG:R\\;D"},
    {"trailing_escaped_semicolon_kept", "ORG", "R;", false, "ORG:R\\;"},
    {"space", "ORG", "A B", false, "ORG;ENCODING=QUOTED-PRINTABLE:A=20B"},
    {"equals", "ORG", "a=b", false, "ORG;ENCODING=QUOTED-PRINTABLE:a=3Db"},
    {"control_and_high_bytes", "ORG", "\t\x80", false, "ORG;ENCODING=QUOTED-PRINTABLE:=09=80"},
    {"chinese", "N", "中", false, "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+Ti0-"},
    {"chinese_each_char_own_run", "N", "张 三", false, "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+XyA-=20+Tgk-"},
    {"chinese_name_parts", "N", "张\x01三", true, "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+XyA-;+Tgk-"},
    {"plus_in_utf7_value", "ORG", "中+", false, "ORG;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+Ti0-+-"},
    {"plus_in_latin_value", "TEL", "+86", false, "TEL:+86"},
    {"backslash_before_separator", "N", "a\\\x01" "b", true, "N;ENCODING=QUOTED-PRINTABLE:a=5C;b"},
    {"value_ends_at_zero", "ORG", std::string("AB\0CD", 5), false, "ORG:AB"},
};

class WritePropertyCases : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WritePropertyCases, EncodesLine)
{
    const WriteCase& c = GetParam();
    // WriteProperty appends after what out already holds, so the preset text must stay in front.
    std::string out = "X\r\n";
    std::optional<std::string_view> value;
    if (c.value) value = *c.value;
    WriteProperty(c.property, value, c.always, out);
    // An empty expected line means nothing may be appended.
    EXPECT_EQ(out, c.line.empty() ? "X\r\n" : "X\r\n" + c.line + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Table, WritePropertyCases, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Whatever a field holds comes back from its own line.
TEST(PropertyRoundTrip, WrittenValueReadsBack)
{
    // Values chosen to need escaping, quoted-printable, UTF-7, or characters beyond GBK; each must
    // come back unchanged.
    const std::string values[] = {
        "San Zhang", "a;b;c", "R;", ";", "x = y", "中文 名字", "张三;李四", "中+~\\",
        "100% =sure=", "tab\there", "\x81\x30 half", "line1\r\nline2", "a\\", "中\\;",
        "~!@#$%^&*()_+{}|:\"<>?`-=[]',./", "王小明 Wang Xiaoming 电话 (010) 6234-5678",
        // beyond GBK: a supplementary-plane CJK character, the pound sign, an emoji
        "\x95\x32\x82\x36 \x81\x30\x84\x35 \x94\x39\xFC\x36", "\x95\x32\x82\x36;+",
    };
    for (const std::string& v : values) {
        std::string line;
        // Written as ORG without always, then read back as component 0 of the same line.
        WriteProperty("ORG", v, false, line);
        std::string back;
        EXPECT_TRUE(ReadProperty(line, "ORG", 0, back)) << line;
        EXPECT_EQ(back, v) << line;
    }
}

// Far past the 1023 encoded bytes a fixed buffer would hold: written whole, read back whole.
TEST(PropertyRoundTrip, LongValueIsWrittenWhole)
{
    std::string v;
    // 400 repeats of a Chinese character and a space, each an own UTF-7 run with =20 between, give
    // well over 3000 encoded bytes.
    for (int i = 0; i < 400; ++i) v += "记 ";
    std::string line;
    WriteProperty("BODY", v, false, line);
    EXPECT_GT(line.size(), 3000u);
    std::string back;
    ASSERT_TRUE(ReadProperty(line, "BODY", 0, back));
    EXPECT_EQ(back, v);
}

} // namespace
