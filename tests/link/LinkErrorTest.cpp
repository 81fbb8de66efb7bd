// The phone's codes, through one table, to a category and the user's words.
#include <gtest/gtest.h>

#include "host/LastError.h"
#include "link/LinkError.h"
#include "link/LinkErrors.h"

namespace {
// One row of the mapping table: the three things a failure can report go in, and the expected
// category and user text come out. An empty answer means the phone sent no report, and an obexCode
// of 0 means no OBEX refusal.
struct CodeCase {
    const char* answer;   // the phone's report ("" when there was none)
    uint32_t lastError;   // the thread's last error at the failure
    uint8_t obexCode;     // the OBEX response that refused, or 0
    LinkFault fault;
    const char* shown;    // what the user reads after "读取短消息失败。"
};

// Different codes can share a category: +CMS 314 and +CME 14 both expect kSimBusy, and 322, 20 and
// 211 all expect kMemoryFull. A report without a recognised number falls to kRefused and shows
// only the operation's sentence. The kErrorGenFailure row with 0xC4 expects kNotFound, so a
// nonzero OBEX code is expected to decide the category over the last error.
const CodeCase kCases[] = {
    {"+CMS ERROR: 314", kErrorPhoneRefused, 0, LinkFault::kSimBusy, "读取短消息失败。\n原因：SIM卡忙。"},
    {"+CME ERROR: 14", kErrorPhoneRefused, 0, LinkFault::kSimBusy, "读取短消息失败。\n原因：SIM卡忙。"},
    {"+CMS ERROR: 322", kErrorPhoneRefused, 0, LinkFault::kMemoryFull, "读取短消息失败。\n原因：存储器已满。"},
    {"+CME ERROR: 20", kErrorPhoneRefused, 0, LinkFault::kMemoryFull, "读取短消息失败。\n原因：存储器已满。"},
    {"+CMS ERROR: 310", kErrorPhoneRefused, 0, LinkFault::kSimMissing, "读取短消息失败。\n原因：没有插入SIM卡。"},
    {"+CME ERROR: 11", kErrorPhoneRefused, 0, LinkFault::kSimLocked, "读取短消息失败。\n原因：SIM卡需要输入PIN码。"},
    {"+CMS ERROR: 321", kErrorPhoneRefused, 0, LinkFault::kInvalidIndex, "读取短消息失败。\n原因：无效的位置。"},
    {"+CMS ERROR: 302", kErrorPhoneRefused, 0, LinkFault::kNotAllowed, "读取短消息失败。\n原因：手机不允许此操作。"},
    {"+CMS ERROR: 304", kErrorPhoneRefused, 0, LinkFault::kBadMessage, "读取短消息失败。\n原因：手机认为短消息格式无效。"},
    {"+CMS ERROR: 330", kErrorPhoneRefused, 0, LinkFault::kNoServiceCentre, "读取短消息失败。\n原因：短消息中心号码未知。"},
    {"+CMS ERROR: 332", kErrorPhoneRefused, 0, LinkFault::kNetwork, "读取短消息失败。\n原因：网络错误或没有网络服务。"},
    {"+CMS ERROR: 42", kErrorPhoneRefused, 0, LinkFault::kNetwork, "读取短消息失败。\n原因：网络错误或没有网络服务。"},
    {"+CMS ERROR: 211", kErrorPhoneRefused, 0, LinkFault::kMemoryFull, "读取短消息失败。\n原因：存储器已满。"},
    // a code nobody names: the category is a refusal and the message stays the operation's own
    {"+CMS ERROR: 499", kErrorPhoneRefused, 0, LinkFault::kRefused, "读取短消息失败。"},
    {"ERROR", kErrorPhoneRefused, 0, LinkFault::kRefused, "读取短消息失败。"},
    {"+CME ERROR: SIM busy", kErrorPhoneRefused, 0, LinkFault::kRefused, "读取短消息失败。"},
    // no report from the phone: the last error decides
    {"", kErrorTimeout, 0, LinkFault::kTimeout, "读取短消息失败。\n原因：手机没有应答。"},
    {"", kErrorBrokenPipe, 0, LinkFault::kLineLost, "读取短消息失败。\n原因：与手机的连接已断开。"},
    {"", kErrorInvalidHandle, 0, LinkFault::kNotConnected, "读取短消息失败。\n原因：没有连接到手机。"},
    {"", kErrorBusy, 0, LinkFault::kBusy, "读取短消息失败。\n原因：手机正忙于另一项操作。"},
    {"", kErrorInvalidData, 0, LinkFault::kBadAnswer, "读取短消息失败。\n原因：手机的应答无法识别。"},
    {"", kErrorCancelled, 0, LinkFault::kCancelled, "读取短消息失败。\n原因：操作已取消。"},
    {"", 9999, 0, LinkFault::kOther, "读取短消息失败。"},
    // OBEX refusals
    {"", kErrorGenFailure, 0xC4, LinkFault::kNotFound, "读取短消息失败。\n原因：找不到该项。"},
    {"", kErrorPhoneRefused, 0xC3, LinkFault::kNotAllowed, "读取短消息失败。\n原因：手机不允许此操作。"},
    {"", kErrorPhoneRefused, 0xE0, LinkFault::kMemoryFull, "读取短消息失败。\n原因：存储器已满。"},
    {"", kErrorPhoneRefused, 0xD3, LinkFault::kBusy, "读取短消息失败。\n原因：手机正忙于另一项操作。"},
    {"", kErrorPhoneRefused, 0xCC, LinkFault::kRefused, "读取短消息失败。"},
};

TEST(LinkErrorTable, PhoneCodesToCategoriesToTheUsersText)
{
    for (const CodeCase& c : kCases) {
        // The trace names all three inputs, so a failing expectation can be matched to its row.
        SCOPED_TRACE(std::string(c.answer) + " / " + std::to_string(c.lastError) + " / " + std::to_string(c.obexCode));
        // PhoneError::Find parses the phone's answer text, and From combines that parse with the
        // last error and the OBEX code into one LinkError.
        const LinkError error = LinkError::From(c.lastError, PhoneError::Find(c.answer), c.obexCode);
        EXPECT_EQ(error.fault, c.fault);
        // The expected text is the operation's sentence as given, followed by a second reason line
        // only for categories that have one. kRefused and kOther add nothing.
        EXPECT_EQ(error.UserText("读取短消息失败。"), c.shown);
    }
}

// Describe gives the log form, not the user's text.
TEST(LinkErrorTable, DescribesWhatThePhoneSaidForTheLog)
{
    // The phone's "+CMS ERROR: 314" is expected back without its colon and with the code's English
    // name in brackets.
    EXPECT_EQ(LinkError::From(kErrorPhoneRefused, PhoneError::Find("+CMS ERROR: 314")).Describe(),
              "+CMS ERROR 314 (SIM busy)");
    // With no phone report, the OBEX code alone is described, in two-digit uppercase hex.
    EXPECT_EQ(LinkError::From(kErrorGenFailure, {}, 0xC4).Describe(), "OBEX 0xC4");
    // Only the last error is passed here, so the other two arguments take their defaults, and
    // Describe falls back to the last error's number.
    EXPECT_EQ(LinkError::From(kErrorTimeout).Describe(), "last error 1460");
}

TEST(Expected, HoldsAValueOrAnError)
{
    // A LinkResult is built either from a plain value or from Fail wrapping a LinkError.
    auto half = [](int n) -> LinkResult<int> {
        if (n % 2) return Fail(LinkError(LinkFault::kBadAnswer));
        return n / 2;
    };
    // Converting a LinkResult to bool tells success, dereferencing it gives the value, and error()
    // gives the LinkError of a failure.
    ASSERT_TRUE(half(8));
    EXPECT_EQ(*half(8), 4);
    ASSERT_FALSE(half(7));
    EXPECT_EQ(half(7).error().fault, LinkFault::kBadAnswer);
    // A default-constructed LinkResult<void> counts as success.
    LinkResult<void> done;
    EXPECT_TRUE(done);
    LinkResult<void> failed = Fail(LinkError(LinkFault::kTimeout));
    EXPECT_EQ(failed.error().fault, LinkFault::kTimeout);
}
} // namespace
