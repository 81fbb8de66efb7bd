/*
 * Checks that SetStatusText formats printf style into the host's status bar, that null clears it
 * to an empty text, that a 3000-character result is not cut, and that a call from another thread
 * reaches the host too.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TestHost.h"
#include "shell/CalyxaDoc.h"

namespace {
TEST(StatusText, FormatsIntoTheStatusBar)
{
    ScopedTestHost scoped;
    SetStatusText("正在读取%s (%i/%u)...", "短消息", 3, 10u);
    EXPECT_EQ(scoped.host.LastStatus(), "正在读取短消息 (3/10)...");
    SetStatusText(nullptr);
    EXPECT_EQ(scoped.host.statusTexts.size(), 2u);
    EXPECT_EQ(scoped.host.LastStatus(), "");

    const std::string longText(3000, 'x');
    SetStatusText("[%s]", longText.c_str());
    EXPECT_EQ(scoped.host.LastStatus(), "[" + longText + "]");

    std::thread([] { SetStatusText("%d", 42); }).join();
    EXPECT_EQ(scoped.host.LastStatus(), "42");
}
} // namespace
