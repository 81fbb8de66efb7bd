/*
 * Runs the sms command. RunSms picks list, export or send from the first argument, and each action
 * checks the rest of its own arguments before it touches the phone. List and Export share two
 * helpers: ReadStorages reads either the desktop archive or both phone storages into one vector,
 * and ReadFailure turns a failed read into an exit status. Export with --move writes the file and
 * reads it back before DeleteSavedMessages runs, so deleting only follows a copy that matches.
 * Send checks every number and the part count, connects, and then runs the shared sending loop
 * inside a progress dialog whose task fills a SendReport.
 */
#include <cstdio>

#include "cli/Commands.h"
#include "backup/Json.h"
#include "backup/MessageFiles.h"
#include "backup/MessageMove.h"
#include "backup/OutputFile.h"
#include "backup/PhoneMessages.h"
#include "contacts/Phonebook.h"
#include "host/CodePage.h"
#include "link/PhoneSession.h"
#include "messaging/ConcatReference.h"
#include "messaging/SmsPdu.h"
#include "messaging/SmsSender.h"
#include "shell/ProgressDlg.h"

namespace {
// Printed after every usage error and for --help; it also states the user-facing rules that the
// parsing below enforces.
const char kHelp[] =
    "usage: calyxa-cli sms list [--storage ME|SM|archive]\n"
    "       calyxa-cli sms export FILE [--format xml|csv] [--storage ME|SM|archive] [--move]\n"
    "       calyxa-cli sms send NUMBER... --text TEXT [--status-report] [--flash] [--validity V]\n"
    "                                     [--no-archive]\n"
    "\n"
    "list shows the messages of the phone's memory (ME), the SIM card (SM), both (the default), or\n"
    "the desktop program's message archive (sms.dat in the data folder); the parts of a long message\n"
    "are joined into one message.\n"
    "export writes those messages to FILE: the XML that Android's \"SMS Backup & Restore\" imports,\n"
    "or CSV (UTF-8). The format follows --format, else the name (.csv), else XML. With --move the\n"
    "messages are then deleted from the phone, but only once FILE was written and read back, only\n"
    "messages it holds whole (every part of a long message), and only those the phone still holds\n"
    "unchanged: a message that arrives meanwhile stays.\n"
    "send sends TEXT to every NUMBER as the desktop program does: a long text goes in parts, and\n"
    "every part is kept in the message archive (with --no-archive only the parts that could not be\n"
    "sent, marked unsent, so they can be sent again). --status-report asks for a delivery report,\n"
    "--flash sends a message the phone shows at once, --validity is how long the network tries\n"
    "to deliver it: 1h, 12h, 1d, 1w or max (the default).\n";

// Failure text handed to ExitWithError when a read fails for any fault other than kNotConnected.
const char kReadFailed[] = "读取短信失败。";

// The messages of the storages asked for.
LinkResult<void> ReadStorages(CliContext& context, const std::string& which, std::vector<PhoneMessage>& messages)
{
    // The archive path returns before ConnectPhone, so listing or exporting the archive never
    // needs a phone.
    if (which == "archive") return ReadArchivedMessages(messages);
    // the connect step has said why
    if (!ConnectPhone(context)) return Fail(LinkError(LinkFault::kNotConnected));
    CPhoneLink& link = context.Phone().Link();
    // An empty which (no --storage) is neither "SM" nor "ME", so both reads run with phone memory
    // first; a failed first read returns before the SIM is read.
    if (which != "SM")
        if (auto read = ReadStorageMessages(link, kStoragePhone, messages); !read) return read;
    if (which != "ME")
        if (auto read = ReadStorageMessages(link, kStorageSim, messages); !read) return read;
    return {};
}

// ReadStorages produces kNotConnected itself right after a failed ConnectPhone, which is why that
// fault gets a bare kExitFailure here.
int ReadFailure(const LinkError& error)
{
    // The connect step has told its own story.
    return error.fault == LinkFault::kNotConnected ? kExitFailure : ExitWithError(error, kReadFailed);
}

// Accepts only --storage VALUE; any other argument, or a trailing --storage with no value, is a
// usage error. It prints either one JSON array or one text row per joined message.
int List(CliContext& context)
{
    std::string storage;
    for (size_t i = 1; i < context.args.size(); ++i) {
        // A later --storage overrides an earlier one: "list --storage ME --storage SM" reads the
        // SIM only.
        if (context.args[i] == "--storage" && i + 1 < context.args.size()) storage = context.args[++i];
        else return UsageError("sms list: unexpected argument " + context.args[i], kHelp);
    }
    // Empty means both phone storages; any other name is refused before a connection is attempted.
    if (!storage.empty() && storage != "ME" && storage != "SM" && storage != "archive")
        return UsageError("sms list: --storage takes ME, SM or archive", kHelp);
    std::vector<PhoneMessage> messages;
    if (auto read = ReadStorages(context, storage, messages); !read) return ReadFailure(read.error());
    // Address and text are held in GBK and converted to UTF-8 for JSON; parts and partsFound let a
    // reader spot a long message with missing parts.
    if (context.json) {
        JsonWriter j;
        j.BeginArray();
        for (const PhoneMessage& m : messages) {
            j.BeginObject();
            // indices is written as an array because one joined message can occupy several storage
            // indexes.
            j.Key("storage").Text(m.storage).Key("indices").BeginArray();
            for (unsigned i : m.indices) j.Number(i);
            j.EndArray();
            j.Key("status").Text(MessageStatusName(m.status)).Key("address").Text(GbkToUtf8(m.address));
            j.Key("date").Number(MessageMillis(m)).Key("text").Text(GbkToUtf8(m.text));
            j.Key("parts").Number(m.parts).Key("partsFound").Number(m.partsFound);
            j.EndObject();
        }
        j.EndArray();
        std::printf("%s\n", j.Result().c_str());
        return kExitOk;
    }
    for (const PhoneMessage& m : messages) {
        // A message without a time prints "-" in the time column.
        std::string when = "-";
        if (m.hasTime) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u", m.time.wYear, m.time.wMonth, m.time.wDay,
                          m.time.wHour, m.time.wMinute);
            when = buf;
        }
        // Each row shows only the first index, so every listed message must carry at least one
        // index.
        std::printf("%s %-3u %-16s %-16s %-15s %s\n", m.storage.c_str(), m.indices.front(), MessageStatusName(m.status),
                    ShownText(m.address).c_str(), when.c_str(), ShownText(m.text).c_str());
    }
    return kExitOk;
}

// Takes FILE as the first argument that does not start with '-' (an empty argument counts too),
// plus --format, --storage and --move, and checks them all before reading anything.
int Export(CliContext& context)
{
    std::string file, format, storage;
    bool move = false;
    for (size_t i = 1; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        if (a == "--move") move = true;
        else if (a == "--format" && i + 1 < context.args.size()) format = context.args[++i];
        else if (a == "--storage" && i + 1 < context.args.size()) storage = context.args[++i];
        else if (file.empty() && (a.empty() || a[0] != '-')) file = a;
        else return UsageError("sms export: unexpected argument " + a, kHelp);
    }
    if (file.empty()) return UsageError("sms export: FILE is missing", kHelp);
    // With no --format the suffix decides, exactly and case-sensitively: "out.csv" gives csv,
    // while "out.CSV" or "out.txt" give xml.
    if (format.empty()) format = file.size() >= 4 && file.compare(file.size() - 4, 4, ".csv") == 0 ? "csv" : "xml";
    if (format != "xml" && format != "csv") return UsageError("sms export: --format takes xml or csv", kHelp);
    if (!storage.empty() && storage != "ME" && storage != "SM" && storage != "archive")
        return UsageError("sms export: --storage takes ME, SM or archive", kHelp);
    // --move deletes from the phone, so it is refused for the archive before any read.
    if (move && storage == "archive") return UsageError("sms export: --move is for the phone's messages", kHelp);
    std::vector<PhoneMessage> messages;
    if (auto read = ReadStorages(context, storage, messages); !read) return ReadFailure(read.error());
    // The whole document is built in memory first, so with --move the very same bytes are written
    // and then compared on read-back.
    const std::string bytes = format == "xml" ? WriteMessagesXml(messages) : WriteMessagesCsv(messages);
    if (move) {
        // Deleting follows only a file that matches bytes; a failed write or a mismatch ends here
        // with nothing deleted.
        if (!WriteAndReadBack(file, bytes)) {
            std::fprintf(stderr, "calyxa-cli: %s does not read back as written; nothing was deleted\n", file.c_str());
            return kExitFailure;
        }
        MoveOutcome outcome;
        // The counts in outcome are printed before the result is checked, so a delete run that
        // stops part-way still reports how many went and how many stayed.
        const LinkResult<void> deleted = DeleteSavedMessages(context.Phone().Link(), messages, outcome);
        if (context.json)
            std::printf("{\"messages\":%zu,\"deleted\":%zu,\"kept\":%zu}\n", messages.size(), outcome.deleted,
                        outcome.kept);
        else
            std::printf("%zu messages written to %s; %zu deleted from the phone, %zu kept there\n", messages.size(),
                        file.c_str(), outcome.deleted, outcome.kept);
        if (deleted) return kExitOk;
        // The phone's cause is added in parentheses only when it is non-empty.
        PrintError("calyxa-cli: the deletes stopped; what is left stays on the phone" +
                   (deleted.error().Cause().empty() ? std::string() : " (" + deleted.error().Cause() + ")"));
        return kExitFailure;
    }
    // Without --move the file is written once, with no read-back, and this function prints nothing
    // on failure.
    if (!WriteOutputFile(file, bytes)) return kExitFailure;
    if (context.json) std::printf("{\"messages\":%zu}\n", messages.size());
    else std::printf("%zu messages written to %s\n", messages.size(), file.c_str());
    return kExitOk;
}

// The composer's validity choices, in its order.
const char* const kValidities[] = {"1h", "12h", "1d", "1w", "max"};

// Collects the recipients and options into an SmsSendJob and checks all of them before connecting,
// so a bad argument sends nothing.
int Send(CliContext& context)
{
    SmsSendJob job;
    bool hasText = false;
    for (size_t i = 1; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        if (a == "--text" && i + 1 < context.args.size()) {
            // The text is converted to GBK while parsing, so the part count is taken on the
            // converted bytes; a repeated --text keeps the last one.
            job.text = Utf8ToGbk(context.args[++i]);
            hasText = true;
        } else if (a == "--validity" && i + 1 < context.args.size()) {
            const std::string v = context.args[++i];
            // job.validity ends as the index into kValidities: "1h" gives 0 and "max" gives 4; -1
            // is left only when nothing matched, which is a usage error.
            job.validity = -1;
            for (int k = 0; k < 5; ++k)
                if (v == kValidities[k]) job.validity = k;
            if (job.validity < 0) return UsageError("sms send: --validity takes 1h, 12h, 1d, 1w or max", kHelp);
        } else if (a == "--status-report") {
            job.statusReport = true;
        } else if (a == "--flash") {
            job.class0 = true;
        } else if (a == "--no-archive") {
            job.saveToArchive = false;
        } else if (!a.empty() && a[0] != '-') {
            // Every non-option argument is a recipient, and duplicates are not removed here.
            job.recipients.push_back(a);
        } else {
            return UsageError("sms send: unexpected argument " + a, kHelp);
        }
    }
    // Both a given --text and a non-empty converted text are required, along with at least one
    // number.
    if (job.recipients.empty() || !hasText || job.text.empty())
        return UsageError("sms send: NUMBER and --text are needed", kHelp);
    // Every number is parsed before connecting, so one bad number stops the whole send; digits and
    // international are discarded here.
    for (const std::string& n : job.recipients) {
        std::string digits;
        bool international = false;
        if (!CSmsPdu::ParseNumber(n, digits, international))
            return UsageError("sms send: " + n + " is not a telephone number", kHelp);
    }
    const unsigned parts = CSmsPdu::CountParts(job.text);
    // Zero parts or more than 255 are refused; 255 is the most that the one-byte part count of a
    // concatenated SMS can express.
    if (parts == 0 || parts > 255) return UsageError("sms send: the text is too long", kHelp);
    if (!ConnectPhone(context)) return kExitFailure;
    // A concatenation reference is drawn only for multi-part texts, so a one-part send leaves
    // job.reference as it was.
    if (parts > 1) job.reference = NextConcatReference();
    // The desktop program's sending loop: the same parts, references and archive. Nobody is there
    // to answer after a failed part: it is said, with the phone's cause, and the loop stops there.
    SendReport report;
    // With nobody to answer, the decision prints the failure with the phone's cause and always
    // answers kAbort, so the loop ends at the first failed part.
    const SendDecision abort = [](const SendFailure& failure) {
        PrintError(failure.error.UserText("发送短消息到失败:\r\n\r\n号码:" + failure.number + "\r\n收件人:" +
                                          failure.name + "\r\n内容:" + failure.text));
        std::fprintf(stderr, "calyxa-cli: answered abort\n");
        return SendChoice::kAbort;
    };
    CPhonebook phonebook; // the command line loads no contacts: recipients are shown by number
    CProgressDlg dialog(context.Phone().Worker());
    // The task captures by reference, so report, job, phonebook and abort must outlive DoModal,
    // which they do as locals of Send; report is read only after DoModal returns.
    dialog.m_task = [&](CProgressDlg& d) { report = RunSendingLoop(context.Phone(), phonebook, d, job, abort); };
    dialog.DoModal();
    // An incomplete report exits with failure and prints none of the success lines.
    if (!report.Complete()) {
        std::fprintf(stderr, "calyxa-cli: the message did not reach every number\n");
        return kExitFailure;
    }
    if (context.json) {
        // parts counts one recipient's message: two numbers and a three-part text print sent 2,
        // parts 3.
        std::printf("{\"sent\":%zu,\"parts\":%u}\n", job.recipients.size(), parts);
    } else {
        for (const std::string& number : job.recipients)
            std::printf("sent to %s (%u part%s)\n", number.c_str(), parts, parts == 1 ? "" : "s");
    }
    return kExitOk;
}
} // namespace

int RunSms(CliContext& context)
{
    // --help anywhere in the arguments takes precedence over everything else, even over an unknown
    // action.
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    if (context.args.empty()) return UsageError("sms: expected list, export or send", kHelp);
    if (context.args[0] == "list") return List(context);
    if (context.args[0] == "export") return Export(context);
    if (context.args[0] == "send") return Send(context);
    return UsageError("sms: unknown action " + context.args[0], kHelp);
}
