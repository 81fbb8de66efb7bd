// A name with characters GBK lacks (a supplementary-plane CJK character, an emoji, "£") goes from
// the phone to the local store, out to a CSV file and back in, and to the phone again: the phone
// ends with the same UTF-16 it started with, byte for byte.
#include "SyncFixture.h"

#include "host/CodePage.h"

namespace {

// The N value of a phone record, as UTF-16BE: family name, a 0x0001 between the parts, given name.
std::string NameUtf16(const std::string& card)
{
    const size_t at = card.find("\nN;");
    if (at == std::string::npos) return {};
    const size_t colon = card.find(':', at);
    const std::string value = card.substr(colon + 1, card.find('\r', colon) - colon - 1);
    std::string out;
    size_t start = 0;
    for (;;) { // components are UTF-7 runs, "=20" spaces between them (quoted-printable)
        const size_t semi = value.find(';', start);
        std::string part = value.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        for (size_t qp; (qp = part.find("=20")) != std::string::npos;) part.replace(qp, 3, " ");
        out += ConvertCodePage(part, kCpUtf7, kCpUtf16Be);
        if (semi == std::string::npos) break;
        out += std::string("\x00\x01", 2);
        start = semi + 1;
    }
    return out;
}

class UnicodeRoundTrip : public SyncTest {};

TEST_F(UnicodeRoundTrip, PhoneLocalCsvPhone)
{
    // As the phone writes it: family "𠀀 £" and given "𪚥😀", one UTF-7 run per character.
    const std::string original = "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                                 "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+2EDcAA-=20+AKM-;+2GnepQ-+2D3eAA-\r\n"
                                 "TEL;CELL:13900000000\r\nEND:VCARD\r\n";
    const std::string utf16 = NameUtf16(original);
    ASSERT_EQ(utf16, std::string("\xD8\x40\xDC\x00\x00\x20\x00\xA3\x00\x01\xD8\x69\xDE\xA5\xD8\x3D\xDE\x00", 18));

    StartPhone();
    const std::string luid = phone->WithState([&](sim::PhoneState& s) { return s.Phonebook().Add(original); });
    OpenPage();
    ASSERT_EQ(Check(), 1);
    const std::string name = Utf8ToGbk("\xF0\xAA\x9A\xA5\xF0\x9F\x98\x80 \xF0\xA0\x80\x80 \xC2\xA3"); // "𪚥😀 𠀀 £"
    ASSERT_EQ(Pairs(), std::vector<std::string>{"-|" + name});
    EXPECT_EQ(page->HandleLink("menu=2", TickAll()), 0); // copy to the local store
    ASSERT_EQ(ReadStore("pb.dat").size(), 1u);
    EXPECT_EQ(ReadStore("pb.dat")[0].Name, name);
    page->HandleLink("menu=0", "");

    // Out to CSV, the local store emptied, the CSV read back in.
    const std::string csv = t.host.tempFolder + "/contacts.csv";
    t.host.saveFileAnswers.push_back(csv);
    page->HandleLink("menu=4", "");
    page.reset();
    std::filesystem::remove(*t.host.documentsFolder + "/Calyxa for T610/pb.dat");
    OpenPage();
    t.host.openFileAnswers.push_back({csv});
    page->HandleLink("menu=3", "");
    ASSERT_EQ(ReadStore("pb.dat").size(), 1u);
    EXPECT_EQ(ReadStore("pb.dat")[0].Name, name);
    EXPECT_EQ(ReadStore("pb.dat")[0].TelCell, "13900000000");

    // The phone lost the contact; it goes back from the local store.
    phone->WithState([&](sim::PhoneState& s) { return s.Phonebook().Remove(luid); });
    page->HandleLink("menu=0", "");
    ASSERT_EQ(Check(), 1);
    ASSERT_EQ(Pairs(), std::vector<std::string>{name + "|-"});
    EXPECT_EQ(page->HandleLink("menu=3", TickAll()), 0);
    std::vector<std::string> texts;
    phone->WithState([&](sim::PhoneState& s) {
        for (const sim::IrmcRecord& r : s.Phonebook().Records()) texts.push_back(r.text);
        return 0;
    });
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(NameUtf16(texts[0]), utf16) << texts[0];
}
} // namespace
