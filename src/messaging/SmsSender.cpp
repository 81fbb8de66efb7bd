#include "messaging/SmsSender.h"

#include <cstdio>

#include "contacts/Phonebook.h"
#include "contacts/RecordFile.h"
#include "contacts/VCard.h"
#include "host/Host.h"
#include "host/LastError.h"
#include "host/Log.h"
#include "link/LinkErrors.h"
#include "link/PhoneSession.h"
#include "messaging/ComposerDlg.h"
#include "messaging/ConcatReference.h"
#include "messaging/MessageService.h"
#include "messaging/SmsPdu.h"
#include "messaging/SmsRecord.h"
#include "shell/CalyxaDoc.h"
#include "shell/ProgressDlg.h"

namespace {
std::string Format(const char* format, auto... args)
{
    char text[1024];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// One part on its way: its octets and, with a status report wanted, where the phone stores it.
struct Part {
    std::vector<uint8_t> octets;
    long storedIndex = -1;
    bool plainSend = false; // the SIM took no copy: the part goes straight out
};

const char kPlainSendNote[] = "SIM卡无法保存短消息，已直接发送（仍要求状态报告）。";

// With a status report wanted the part is stored and sent from there. Phones of this family keep
// messages to send in the SIM only (phone memory refuses them); a SIM that is full or refuses
// too leaves a plain send, which still asks for the report, and the user is told.
LinkResult<long> SendPart(CMessageService& service, Part& part, bool statusReport, CProgressDlg& dlg)
{
    // a number that cannot be sent
    if (part.octets.empty()) return Fail(LinkError(LinkFault::kBadMessage));
    if (!statusReport || part.plainSend) return service.Send(part.octets.data(), part.octets.size());
    // Written once: a retry sends the stored copy again rather than storing another.
    if (part.storedIndex < 0) {
        LinkResult<long> index = Fail(LinkError());
        if (auto selected = service.Select(kStorageSim)) index = service.Write(part.octets.data(), part.octets.size(), -1);
        else index = Fail(selected.error());
        if (!index) {
            // the line failed: a retry tries again
            if (index.error().lastError != kErrorPhoneRefused) return index;
            LogLine("the SIM took no message to send (%s); sending it without storing it", index.error().Describe().c_str());
            part.plainSend = true;
            dlg.SetLine(3, kPlainSendNote);
            return service.Send(part.octets.data(), part.octets.size());
        }
        part.storedIndex = *index;
    }
    return service.SendStored(static_cast<unsigned>(part.storedIndex));
}
} // namespace

SendReport RunSendingLoop(CPhoneSession& session, const CPhonebook& phonebook, CProgressDlg& dlg,
                          const SmsSendJob& job, const SendDecision& decide)
{
    SendReport report;
    dlg.SetCaption("发送短消息");
    dlg.SetLine(0, "发送短消息...");
    dlg.SetLine(2, "连接手机...");
    dlg.ShowBar(1, false);

    CRecordFile archive;
    if (!archive.Open("sms.dat", false, kSmsRecordSize, false)) {
        report.error = LinkError(LinkFault::kLocalFile);
        dlg.Finish();
        return report;
    }
    if (!session.EnsureConnected()) {
        report.error = session.Link().LastError();
        archive.Close();
        dlg.Finish();
        return report;
    }
    CMessageService service(session.Link());
    SetStatusText(nullptr);
    const unsigned parts = CSmsPdu::CountParts(job.text);
    const unsigned count = static_cast<unsigned>(job.recipients.size());
    report.partsWanted = parts * count;
    dlg.SetLine(2, "");
    dlg.SetLine(4, Format("共 %i 个收件人", static_cast<int>(count)));
    dlg.ShowBar(1, true);

    for (unsigned i = 1; i <= count && !dlg.Stopped(); ++i) {
        const std::string& number = job.recipients[i - 1];
        const CVCard* card = phonebook.FindByNumber(number);
        const std::string name = card ? card->Name : std::string();
        size_t position = 0;
        for (unsigned j = 1; j <= parts; ++j) {
            if (parts > 1) {
                dlg.SetLine(0, Format("发送短消息 (%u/%u)...", j, parts));
                dlg.SetBar(0, parts, j - 1);
            }
            dlg.SetLine(1, "收件人: " + (name.empty() ? number : name), true);
            dlg.SetLine(2, "号码: " + number, true);
            if (dlg.Stopped()) break;

            CSmsPdu pdu;
            position += pdu.EncodeSubmit(number, job.text.substr(std::min(position, job.text.size())),
                                         job.statusReport, job.class0, job.validity, parts, j);
            Part part;
            part.octets.assign(pdu.GetPdu(), pdu.GetPdu() + pdu.GetLength());
            if (parts > 1) SetConcatReference(part.octets, job.reference);

            bool sent = false;
            bool aborted = false;
            bool ignored = false;
            for (;;) {
                const LinkResult<long> result = SendPart(service, part, job.statusReport, dlg);
                if ((sent = result.has_value())) break;
                report.error = result.error();
                LogLine("a part to %s was not sent: %s", number.c_str(), result.error().Describe().c_str());
                const SendChoice choice = decide ? decide({number, name, job.text, result.error()}) : SendChoice::kAbort;
                if (choice == SendChoice::kRetry) {
                    session.EnsureConnected(); // a dropped line is opened again before the retry
                    continue;
                }
                if (choice == SendChoice::kAbort) {
                    aborted = true;
                    dlg.m_stop = 1;
                } else {
                    ignored = true;
                }
                break;
            }
            if (sent) ++report.partsSent;
            if (job.saveToArchive || aborted || ignored) {
                // A part that did not go stays "未发" in the archive, ready to be sent again.
                const SmsRecord record =
                    MakeSmsRecord(part.octets.data(), part.octets.size(), sent ? 3 : 2, TheHost().LocalTime());
                int32_t slot = -1;
                archive.Append(record, slot);
            }
            dlg.SetBar(0, parts, j);
        }
        dlg.SetLine(4, Format("共 %u 个收件人，已发送 %u 个", count, i));
        dlg.SetBar(1, count, i);
    }
    archive.Close();
    dlg.Finish();
    return report;
}

SendChoice AskAboutFailedPart(const SendFailure& failure)
{
    const std::string question =
        "发送短消息到失败:\r\n\r\n号码:" + failure.number + "\r\n收件人:" + failure.name + "\r\n内容:" + failure.text;
    switch (TheHost().MessageBox(failure.error.UserText(question), BoxIcon::Warning, BoxButtons::AbortRetryIgnore)) {
    case IDRETRY: return SendChoice::kRetry;
    case IDABORT: return SendChoice::kAbort;
    default: return SendChoice::kIgnore;
    }
}

bool ComposeAndSend(CPhoneSession& session, const CPhonebook& phonebook, const std::string& recipients,
                    const std::string& text)
{
    CComposerDlg composer(phonebook, recipients, text);
    if (!TheHost().RunDialog(composer)) return false;
    SmsSendJob job;
    job.recipients = composer.m_recipients;
    job.text = composer.Text();
    job.statusReport = composer.m_statusReport;
    job.class0 = composer.m_class0;
    job.validity = composer.m_validity;
    job.saveToArchive = composer.m_saveToArchive;
    if (CSmsPdu::CountParts(job.text) > 1) job.reference = NextConcatReference();
    CProgressDlg dialog(session.Worker());
    dialog.m_task = [&](CProgressDlg& d) { RunSendingLoop(session, phonebook, d, job, AskAboutFailedPart); };
    dialog.DoModal();
    return true;
}
