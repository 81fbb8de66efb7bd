/*
 * Checks CVNote: ToText writes Body as one BODY line in UTF-7 with quoted-printable, ParseText
 * keeps the whole text, and the record calls refuse.
 */
#include <gtest/gtest.h>

#include "contacts/VCard.h"
#include "contacts/VNote.h"

namespace {

TEST(VNote, WritesBodyAsOneLine)
{
    CVNote note;
    note.Body = "买牛奶\r\nCall Li at 5";
    // CR LF in the body becomes =0D=0A and spaces become =20, so the body stays on one line; an
    // empty body writes no BODY line.
    EXPECT_EQ(note.ToText(), "BEGIN:VNOTE\r\n"
                             "VERSION:1.1\r\n"
                             "BODY;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+TnA-+cls-+WXY-=0D=0ACall=20Li=20at=205\r\n"
                             "END:VNOTE\r\n");
    note.Body.clear();
    EXPECT_EQ(note.ToText(), "BEGIN:VNOTE\r\nVERSION:1.1\r\nEND:VNOTE\r\n");
}

TEST(VNote, ParseKeepsWholeTextAndRecordsAreRefused)
{
    CVNote note;
    const std::string text = "BEGIN:VNOTE\r\nBODY:x\r\nEND:VNOTE\r\n";
    EXPECT_TRUE(note.ParseText(text));
    EXPECT_EQ(note.Body, text);

    uint8_t record[700] = {};
    size_t size = sizeof record;
    // A note has no record form: Store fails even for a size query, and Load fails too.
    EXPECT_FALSE(note.Store(record, size));
    EXPECT_FALSE(note.Store(nullptr, size));
    EXPECT_FALSE(note.Load(record, size));
    EXPECT_EQ(note.Compare(CVCard()), 0);
}

} // namespace
