/*
 * Gives each media test a ScopedTestHost, a CPhoneSession and, when asked, a virtual phone
 * connected in-process, whose files live under the host's temp folder in "phone/fs". StartPhone
 * must run before a test touches the phone. It drops any earlier link and phone first, so a test
 * can restart the phone with other options partway through. The remaining helpers read what the
 * host recorded: warning boxes and the calls of one script function, in order. TearDown drops the
 * link before destroying the phone, the same order StartPhone uses.
 */
#pragma once
// Shared set-up of the media tests: a TestHost with a fresh data folder, small file helpers, and
// the virtual phone connected in-process.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MediaSamples.h"
#include "TestHost.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "sim/VirtualPhone.h"

class MediaTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The link is dropped before the phone it was connected to is destroyed.
        session.Link().Disconnect();
        m_phone.reset();
    }

    std::string Documents() const { return *t.host.documentsFolder; }
    // The result ends in "/", so callers append a file name directly, as in
    // DataFolder("Ringtones") + "t16.mid".
    std::string DataFolder(const std::string& name) const { return Documents() + "/Calyxa for T610/" + name + "/"; }

    sim::VirtualPhone& StartPhone(const sim::PhoneOptions& options = {})
    {
        // Restarting is allowed: the old link and phone go first, in the same order as TearDown.
        session.Link().Disconnect();
        m_phone.reset();
        // The phone keeps its data under tempFolder + "/phone", which PhoneFile and PhoneHas read
        // through its "fs/" subfolder.
        m_phone = std::make_unique<sim::VirtualPhone>(t.host.tempFolder + "/phone", options, sim::Seed::Default);
        // A failed connection is recorded but does not stop the test, and the phone is still
        // returned.
        EXPECT_TRUE(session.Link().Connect(std::make_unique<CSerialPort>(m_phone->OpenInProcess())));
        return *m_phone;
    }
    // ReadBytes gives an empty string when the phone has no such file.
    std::string PhoneFile(const std::string& path) const { return ReadBytes(t.host.tempFolder + "/phone/fs/" + path); }
    bool PhoneHas(const std::string& path) const
    {
        return std::filesystem::exists(t.host.tempFolder + "/phone/fs/" + path);
    }

    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> texts;
        // Only boxes with the warning icon count, in the order they were shown; questions and
        // other boxes are left out.
        for (const RecordedBox& box : t.host.boxes)
            if (box.icon == BoxIcon::Warning) texts.push_back(box.text);
        return texts;
    }

    // The calls of one page script function, in order.
    std::vector<RecordedScriptCall> Calls(const std::string& function) const
    {
        std::vector<RecordedScriptCall> calls;
        for (const RecordedScriptCall& c : t.host.scriptCalls)
            if (c.function == function) calls.push_back(c);
        return calls;
    }

    ScopedTestHost t;
    CPhoneSession session;
    std::unique_ptr<sim::VirtualPhone> m_phone;
};
