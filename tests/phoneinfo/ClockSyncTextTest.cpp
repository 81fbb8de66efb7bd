// What the page and `calyxa-cli clock` say of a synchronisation that failed: the same words for
// both, from the typed failure alone.
#include <gtest/gtest.h>

#include "phoneinfo/ClockSync.h"

namespace {
struct TextCase {
    const char* name;
    int mode;
    ClockSyncError error;
    const char* text;
};

TEST(ClockSyncText, EachFailureHasItsWords)
{
    const TextCase cases[] = {
        {"bad mode", 0, ClockSyncStop::kBadMode, ""},
        {"no phone: the connect step has spoken", kSyncPhoneFromPc, ClockSyncStop::kNoPhone, ""},
        {"offline", kSyncPhoneFromInternet, ClockSyncStop::kOffline, ""},
        {"no internet time", kSyncPcFromInternet, ClockSyncStop::kNoInternetTime, "连接Internet时间服务器失败。"},
        {"the PC's clock", kSyncPcFromInternet, LinkError(LinkFault::kNotAllowed), "设置系统时间失败。"},
        {"the phone refused, with a reason", kSyncPhoneFromPc, LinkError(LinkFault::kNotAllowed),
         "同步手机时间失败。\n原因：手机不允许此操作。"},
        {"the phone refused, no reason", kSyncPhoneFromInternet, LinkError(LinkFault::kRefused), "同步手机时间失败。"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(ClockSyncFailureText(c.mode, c.error), c.text) << c.name;
}
} // namespace
