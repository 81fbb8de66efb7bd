#include <cstdio>
#include <fstream>
#include <iterator>

#include "cli/Commands.h"
#include "backup/Json.h"
#include "backup/OutputFile.h"
#include "cli/TransferProgress.h"
#include "ebook/BookUploadName.h"
#include "ebook/BookArchive.h"
#include "ebook/BookText.h"
#include "host/CodePage.h"
#include "host/Host.h"
#include "link/EnsureConnected.h"
#include "shell/FileSystemPath.h"
#include "shell/MessageBoxes.h"

namespace {
const char kHelp[] =
    "usage: calyxa-cli ebook BOOK.txt [-o BOOK.jar] [--upload]\n"
    "\n"
    "Makes the phone's e-book (a MIDlet with the reader, the text and its page index) from a text\n"
    "file in GB18030 or UTF-8. -o writes it (default: BOOK.jar beside the text unless --upload is\n"
    "the only wish); --upload stores it on the phone as the e-book page does.\n";

bool IsUtf8WithNonAscii(const std::string& text)
{
    bool wide = false;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        wide = wide || n > 1;
        i += n;
    }
    return wide;
}
} // namespace

int RunEbook(CliContext& context)
{
    if (WantsHelp(context.args, kHelp)) return kExitOk;
    std::string book, out;
    bool upload = false;
    for (size_t i = 0; i < context.args.size(); ++i) {
        const std::string& a = context.args[i];
        if (a == "-o" && i + 1 < context.args.size()) out = context.args[++i];
        else if (a == "--upload") upload = true;
        else if (book.empty() && (a.empty() || a[0] != '-')) book = a;
        else return UsageError("ebook: unexpected argument " + a, kHelp);
    }
    if (book.empty()) return UsageError("ebook: BOOK.txt is missing", kHelp);
    if (out.empty() && !upload) {
        const size_t dot = book.rfind('.');
        const size_t slash = book.rfind('/');
        out = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? book.substr(0, dot) : book) + ".jar";
    }

    std::ifstream in(book, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        PrintError("打开文件失败。");
        return kExitFailure;
    }
    if (IsUtf8WithNonAscii(text)) text = Utf8ToGbk(text);
    std::vector<uint16_t> units;
    if (!BookTextToUtf16(text.data(), text.size(), units)) {
        PrintError("内存不足。");
        return kExitFailure;
    }
    CBookArchive archive(BookNameOf(CorePath(book)), TheHost().LocalTime());
    switch (archive.Build(units)) {
    case ArchiveResult::NoRegion: PrintError("内存不足。"); return kExitFailure;
    case ArchiveResult::TooLarge:
        PrintError("电子书太大，超过了 4,000 KB，无法制作。请把文本分成几个较小的文件。");
        return kExitFailure;
    case ArchiveResult::Built: break;
    }
    const std::string bytes(reinterpret_cast<const char*>(archive.Region().Data()), archive.Size());
    if (!out.empty() && !WriteOutputFile(out, bytes)) return kExitFailure;

    std::string phoneName;
    if (upload) {
        phoneName = BookUploadName(TheHost().LocalTime());
        if (!ConnectPhone()) return kExitFailure;
        CPhoneLink& link = TheLink();
        bool ok = link.OpenObex(kObexFolderBrowsing);
        if (ok) {
            TransferProgress progress(link, phoneName);
            ok = link.PutData(phoneName, reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()));
        }
        if (link.IsConnected()) link.CloseObex();
        if (!ok) {
            PrintError("上传电子书失败。");
            return kExitFailure;
        }
    }
    if (context.json) {
        JsonWriter j;
        j.BeginObject().Key("characters").Number(CountBookChars(units)).Key("pages").Number(archive.PageCount());
        j.Key("bytes").Number(static_cast<long long>(archive.Size()));
        j.Key("file");
        if (out.empty()) j.Null();
        else j.Text(out);
        j.Key("uploadedAs");
        if (phoneName.empty()) j.Null();
        else j.Text(phoneName);
        j.EndObject();
        std::printf("%s\n", j.Result().c_str());
    } else {
        std::printf("%u characters, %u pages, %zu bytes", CountBookChars(units), archive.PageCount(), archive.Size());
        if (!out.empty()) std::printf(", written to %s", out.c_str());
        if (!phoneName.empty()) std::printf(", uploaded as %s", phoneName.c_str());
        std::printf("\n");
    }
    return kExitOk;
}
