#include <cstdio>

#include "cli/Commands.h"
#include "cli/Json.h"
#include "cli/MessageFiles.h"
#include "cli/OutputFile.h"
#include "cli/PhoneMessages.h"
#include "host/CodePage.h"
#include "link/EnsureConnected.h"
#include "messaging/SmsPdu.h"
#include "shell/MessageBoxes.h"

namespace {
const char kHelp[] =
    "usage: calyxa-cli sms list [--storage ME|SM]\n"
    "       calyxa-cli sms export FILE [--format xml|csv]\n"
    "       calyxa-cli sms send NUMBER... --text TEXT\n"
    "\n"
    "list shows the messages of the phone's memory (ME), the SIM card (SM), or both; the parts\n"
    "of a long message are joined into one message.\n"
    "export writes the messages of both storages to FILE: the XML that Android's \"SMS Backup &\n"
    "Restore\" imports, or CSV (UTF-8). The format follows --format, else the name (.csv), else XML.\n"
    "send sends TEXT to every NUMBER; a long text goes in parts.\n";

bool ReadStorages(const std::string& which, std::vector<PhoneMessage>& messages)
{
    if (!ConnectPhone()) return false;
    if (which != "SM" && !ReadPhoneMessages(kStoragePhone, messages)) return false;
    if (which != "ME" && !ReadPhoneMessages(kStorageSim, messages)) return false;
    return true;
}

int List(CliContext& context)
{
    std::string storage;
    for (size_t i = 1; i < context.args.size(); ++i) {
        if (context.args[i] == "--storage" && i + 1 < context.args.size()) storage = context.args[++i];
        else return UsageError("sms list: unexpected argument " + context.args[i], kHelp);
    }
    if (storage == "archive")
        return UsageError("sms list: the message archive is not available in this version", kHelp);
    if (!storage.empty() && storage != "ME" && storage != "SM")
        return UsageError("sms list: --storage takes ME or SM", kHelp);
    std::vector<PhoneMessage> messages;
    if (!ReadStorages(storage, messages)) return kExitFailure;
    if (context.json) {
        JsonWriter j;
        j.BeginArray();
        for (const PhoneMessage& m : messages) {
            j.BeginObject();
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
        std::string when = "-";
        if (m.hasTime) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u", m.time.wYear, m.time.wMonth, m.time.wDay,
                          m.time.wHour, m.time.wMinute);
            when = buf;
        }
        std::printf("%s %-3u %-16s %-16s %-15s %s\n", m.storage.c_str(), m.indices.front(), MessageStatusName(m.status),
                    GbkToUtf8(m.address).c_str(), when.c_str(), GbkToUtf8(m.text).c_str());
    }
    return kExitOk;
}

int Export(CliContext& context)
{
    std::string file, format;
    for (size_t i = 1; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        if (a == "--format" && i + 1 < context.args.size()) format = context.args[++i];
        else if (file.empty() && (a.empty() || a[0] != '-')) file = a;
        else return UsageError("sms export: unexpected argument " + a, kHelp);
    }
    if (file.empty()) return UsageError("sms export: FILE is missing", kHelp);
    if (format.empty()) format = file.size() >= 4 && file.compare(file.size() - 4, 4, ".csv") == 0 ? "csv" : "xml";
    if (format != "xml" && format != "csv") return UsageError("sms export: --format takes xml or csv", kHelp);
    std::vector<PhoneMessage> messages;
    if (!ReadStorages("", messages)) return kExitFailure;
    if (!WriteOutputFile(file, format == "xml" ? WriteMessagesXml(messages) : WriteMessagesCsv(messages)))
        return kExitFailure;
    if (context.json) std::printf("{\"messages\":%zu}\n", messages.size());
    else std::printf("%zu messages written to %s\n", messages.size(), file.c_str());
    return kExitOk;
}

int Send(CliContext& context)
{
    std::vector<std::string> numbers;
    std::string text;
    bool hasText = false;
    for (size_t i = 1; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        if (a == "--text" && i + 1 < context.args.size()) {
            text = Utf8ToGbk(context.args[++i]);
            hasText = true;
        } else if (!a.empty() && a[0] != '-') {
            numbers.push_back(a);
        } else if (a.size() > 1 && a[0] == '-' && a[1] != '-') {
            return UsageError("sms send: unexpected argument " + a, kHelp);
        } else {
            return UsageError("sms send: unexpected argument " + a, kHelp);
        }
    }
    if (numbers.empty() || !hasText || text.empty()) return UsageError("sms send: NUMBER and --text are needed", kHelp);
    for (const std::string& n : numbers) {
        std::string digits;
        bool international = false;
        if (!CSmsPdu::ParseNumber(n, digits, international))
            return UsageError("sms send: " + n + " is not a telephone number", kHelp);
    }
    const unsigned parts = CSmsPdu::CountParts(text);
    if (parts == 0 || parts > 255) return UsageError("sms send: the text is too long", kHelp);
    if (!ConnectPhone()) return kExitFailure;
    CPhoneLink& link = TheLink();
    size_t sent = 0;
    for (const std::string& number : numbers) {
        std::string rest = text;
        for (unsigned part = 1; part <= parts; ++part) {
            CSmsPdu pdu;
            const size_t carried = pdu.EncodeSubmit(number, rest, false, false, 2, parts, part);
            long reference = 0;
            if (carried == 0 || !link.SendMessagePdu(pdu.GetPdu(), pdu.GetLength(), reference)) {
                ShowWarning("发送短信失败。");
                std::fprintf(stderr, "calyxa-cli: sent to %zu of %zu numbers; %s got %u of %u parts\n", sent,
                             numbers.size(), number.c_str(), part - 1, parts);
                return kExitFailure;
            }
            rest.erase(0, carried);
        }
        ++sent;
        if (!context.json) std::printf("sent to %s (%u part%s)\n", number.c_str(), parts, parts == 1 ? "" : "s");
    }
    if (context.json) std::printf("{\"sent\":%zu,\"parts\":%u}\n", sent, parts);
    return kExitOk;
}
} // namespace

int RunSms(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    if (context.args.empty()) return UsageError("sms: expected list, export or send", kHelp);
    if (context.args[0] == "list") return List(context);
    if (context.args[0] == "export") return Export(context);
    if (context.args[0] == "send") return Send(context);
    return UsageError("sms: unknown action " + context.args[0], kHelp);
}
