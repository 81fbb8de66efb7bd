#pragma once
// The sending loop: every recipient in turn gets every part of the message, inside the transfer
// progress dialog; each part is kept in the archive when the user asked for it, and always when it
// could not be sent (as unsent, so that it can be sent again from the archive).
#include <cstdint>
#include <string>
#include <vector>

class CPhonebook;
class CPhoneSession;
class CProgressDlg;

struct SmsSendJob {
    std::vector<std::string> recipients;
    std::string text;
    bool statusReport = false;
    bool class0 = false;
    int validity = 4;
    bool saveToArchive = true;
    uint8_t reference = 0; // concatenation reference of a long message
};

// The task of the progress dialog; ends with Finish. True when every part reached every recipient.
// The phonebook names the recipients in the dialog.
bool RunSendingLoop(CPhoneSession& session, const CPhonebook& phonebook, CProgressDlg& dialog, const SmsSendJob& job);

// The composer with these presets and, when the user sends, the sending loop in a progress
// dialog. True when the message went to the sending loop.
bool ComposeAndSend(CPhoneSession& session, const CPhonebook& phonebook, const std::string& recipients,
                    const std::string& text);
