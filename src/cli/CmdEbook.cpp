/*
 * Makes the ebook command's e-book. It reads the whole text file, converts proven UTF-8 text to
 * GBK and then to UTF-16 units, and has BuildBookVolumes split the result into one or more JAR
 * volumes, each capped at the profile's maximum size. The volumes are then written to local files,
 * uploaded over one OBEX folder-browsing session, or both, and a summary is printed as text or
 * JSON. Local and phone names both come from VolumeUploadNames with the volume count, so each
 * volume gets exactly one name of each kind.
 */
#include <cstdio>
#include <fstream>
#include <iterator>

#include "cli/Commands.h"
#include "backup/Json.h"
#include "backup/OutputFile.h"
#include "cli/TransferProgress.h"
#include "ebook/BookUploadName.h"
#include "ebook/BookArchive.h"
#include "ebook/BookVolumes.h"
#include "ebook/BookText.h"
#include "host/CodePage.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "host/FileSystemPath.h"

namespace {
const char kHelp[] =
    "usage: calyxa-cli ebook BOOK.txt [-o BOOK.jar] [--upload]\n"
    "\n"
    "Makes the phone's e-book (a MIDlet with the reader, the text and its page index) from a text\n"
    "file in GB18030 or UTF-8. -o writes it (default: BOOK.jar beside the text unless --upload is\n"
    "the only wish); --upload stores it on the phone as the e-book page does.\n"
    "\n"
    "A book larger than the phone takes in one suite (the profile's Settings/MaxJarBytes, 64,000\n"
    "bytes by default) becomes volumes, each a suite of its own: BOOK-01.jar, BOOK-02.jar ...; they\n"
    "upload together.\n";

// Returns true only when the whole text is well-formed UTF-8 by lead and continuation bytes and
// holds at least one multibyte sequence. Pure ASCII returns false because it needs no conversion.
// Any invalid or truncated sequence also returns false, and the text is then taken as GB18030.
bool IsUtf8WithNonAscii(const std::string& text)
{
    bool wide = false;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte sets the sequence length: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx
        // gives 4, and a continuation byte or a higher byte gives 0. For example, 0xE4 >> 4 is 14,
        // so 0xE4 starts a 3-byte sequence.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A length of 0, or a sequence that runs past the end, rejects the whole text.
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
        // A trailing -o with nothing after it falls through to the usage error, because it starts
        // with '-'.
        if (a == "-o" && i + 1 < context.args.size()) out = context.args[++i];
        else if (a == "--upload") upload = true;
        else if (book.empty() && (a.empty() || a[0] != '-')) book = a;
        else return UsageError("ebook: unexpected argument " + a, kHelp);
    }
    if (book.empty()) return UsageError("ebook: BOOK.txt is missing", kHelp);
    // Without -o, a file is written unless --upload was the only request. The extension is dropped
    // only when the last dot comes after the last slash: novel.txt gives novel.jar, while
    // dir.v1/novel gives dir.v1/novel.jar.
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
    // Only text proven to be UTF-8 is converted to GBK; everything else passes through unchanged.
    if (IsUtf8WithNonAscii(text)) text = Utf8ToGbk(text);
    std::vector<uint16_t> units;
    // This failure is reported with the same message as the NoRegion case below.
    if (!BookTextToUtf16(text.data(), text.size(), units)) {
        PrintError("内存不足。");
        return kExitFailure;
    }
    const BookVolumes made =
        BuildBookVolumes(BookNameOf(CorePath(book)), TheHost().LocalTime(), units, Settings::MaxJarBytes());
    // Both failure cases stop before any file is written or any upload starts.
    switch (made.result) {
    case ArchiveResult::NoRegion: PrintError("内存不足。"); return kExitFailure;
    case ArchiveResult::TooLarge:
        PrintError("电子书太大，超过了 4,000 KB，无法制作。请把文本分成几个较小的文件。");
        return kExitFailure;
    case ArchiveResult::Built: break;
    }
    // One file for a book of one volume; BOOK-01.jar, BOOK-02.jar ... for a book of several.
    const std::vector<std::string> files = out.empty() ? std::vector<std::string>{} : VolumeUploadNames(out, made.volumes.size());
    // Volumes are written in order. A failed write stops at once, leaving the earlier volumes on
    // disk and uploading nothing.
    for (size_t i = 0; i < files.size(); ++i)
        if (!WriteOutputFile(files[i], made.volumes[i].bytes)) return kExitFailure;

    std::vector<std::string> phoneNames;
    if (upload) {
        // Phone names come from the local time, not from the book file, and use the same
        // per-volume numbering.
        phoneNames = VolumeUploadNames(BookUploadName(TheHost().LocalTime()), made.volumes.size());
        if (!ConnectPhone(context)) return kExitFailure;
        CPhoneLink& link = context.Phone().Link();
        // One session carries every volume. The loop stops at the first failed put, and the
        // session is closed only while the link is still up.
        bool ok = link.OpenObex(kObexFolderBrowsing);
        for (size_t i = 0; ok && i < phoneNames.size(); ++i) {
            // A fresh progress reporter covers each single put.
            TransferProgress progress(link, phoneNames[i]);
            const std::string& bytes = made.volumes[i].bytes;
            ok = link.PutData(phoneNames[i], reinterpret_cast<const uint8_t*>(bytes.data()),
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
        j.BeginObject().Key("characters").Number(CountBookChars(units)).Key("pages").Number(made.pages);
        j.Key("bytes").Number(static_cast<long long>(made.totalBytes));
        j.Key("volumes").Number(static_cast<long long>(made.volumes.size()));
        // file and uploadedAs hold the first name, or null when there is none; the full lists go
        // in files and uploadedAll.
        j.Key("file");
        if (files.empty()) j.Null();
        else j.Text(files.front());
        j.Key("files").BeginArray();
        for (const std::string& f : files) j.Text(f);
        j.EndArray();
        j.Key("uploadedAs");
        if (phoneNames.empty()) j.Null();
        else j.Text(phoneNames.front());
        j.Key("uploadedAll").BeginArray();
        for (const std::string& n : phoneNames) j.Text(n);
        j.EndArray();
        j.EndObject();
        std::printf("%s\n", j.Result().c_str());
    } else {
        std::printf("%u characters, %u pages, %zu bytes, %zu volume%s", CountBookChars(units), made.pages,
                    made.totalBytes, made.volumes.size(), made.volumes.size() == 1 ? "" : "s");
        // Several files print as a range, first ... last.
        if (!files.empty()) std::printf(", written to %s", files.size() == 1 ? files[0].c_str() : (files.front() + " ... " + files.back()).c_str());
        if (!phoneNames.empty())
            std::printf(", uploaded as %s", phoneNames.size() == 1 ? phoneNames[0].c_str()
                                                                  : (phoneNames.front() + " ... " + phoneNames.back()).c_str());
        std::printf("\n");
    }
    return kExitOk;
}
