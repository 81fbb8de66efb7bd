// Sends one message through the composer's sending loop to the virtual phone (in-process) and
// prints what the phone received, so that an independent codec (python3-gammu) can check it:
//   sms_send_peer <recipients text> <message text as hexadecimal UTF-8>
//   -> one line per PDU the phone was given: "<hexadecimal PDU>"
#include <cstdio>
#include <filesystem>
#include <string>

#include "TestHost.h"
#include "contacts/Phonebook.h"
#include "host/CodePage.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "messaging/ComposerDlg.h"
#include "messaging/SmsSender.h"
#include "sim/VirtualPhone.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: sms_send_peer <recipients> <text as hex UTF-8>\n");
        return 2;
    }
    std::string utf8;
    const std::string hex = argv[2];
    for (size_t i = 0; i + 1 < hex.size(); i += 2) utf8.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    const std::string text = Utf8ToGbk(utf8);
    const std::string recipients = argv[1];

    ScopedTestHost t;
    t.host.WriteProfileInt("Settings", "Device", 3);
    t.host.WriteProfileString("Ports", "COM3", t.host.tempFolder + "/no-such-port");
    t.host.dialogHandler = [&](DialogModel& model) {
        auto& composer = dynamic_cast<CComposerDlg&>(model);
        composer.SetRecipientsText(recipients);
        composer.SetText(text);
        return composer.OnSend() == CComposerDlg::Confirm::Accepted;
    };
    int status = 0;
    {
        CPhoneSession session;
        CPhonebook phonebook;
        sim::VirtualPhone phone(t.host.tempFolder + "/phone", {}, sim::Seed::Empty);
        if (!session.Link().Connect(std::make_unique<CSerialPort>(phone.OpenInProcess()))) return 1;
        if (!ComposeAndSend(session, phonebook, std::string(), std::string())) status = 1;
        for (const sim::SentMessage& m : phone.WithState([](sim::PhoneState& s) { return s.Sent(); })) {
            for (unsigned char c : m.pdu) std::printf("%02X", c);
            std::printf("\n");
        }
        session.Link().Disconnect();
    }
    return status;
}
