#pragma once
// The sending loop: every recipient in turn gets every part of the message, inside the transfer
// progress dialog; each part is kept in the archive when the user asked for it, and always when it
// could not be sent (as unsent, so that it can be sent again from the archive).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/LinkError.h"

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

// A part the phone did not send, and why.
struct SendFailure {
    std::string number;
    std::string name; // the phonebook's name of the number, or empty
    std::string text; // the whole message
    LinkError error;
};

enum class SendChoice { kAbort, kRetry, kIgnore };
// Who decides after a failed part: the loop itself talks to nobody.
using SendDecision = std::function<SendChoice(const SendFailure&)>;

struct SendReport {
    unsigned partsWanted = 0;
    unsigned partsSent = 0;
    std::optional<LinkError> error; // the last failure, when a part did not go or nothing could start
    bool Complete() const { return partsWanted > 0 && partsSent == partsWanted; }
};

// The task of the progress dialog; ends with Finish. Every part to every recipient, with decide
// asked after each failed part. The phonebook names the recipients in the dialog.
SendReport RunSendingLoop(CPhoneSession& session, const CPhonebook& phonebook, CProgressDlg& dialog,
                          const SmsSendJob& job, const SendDecision& decide);

// The desktop program's decision: the warning "发送短消息到失败:..." with abort, retry and ignore,
// and the phone's cause after it.
SendChoice AskAboutFailedPart(const SendFailure& failure);

// The composer with these presets and, when the user sends, the sending loop in a progress
// dialog. True when the message went to the sending loop.
bool ComposeAndSend(CPhoneSession& session, const CPhonebook& phonebook, const std::string& recipients,
                    const std::string& text);
