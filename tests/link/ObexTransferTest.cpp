// The OBEX exchange checked on the bytes that go out: chunk sizes, PUT and GET loops, cancelling,
// and answers that do not fit.
#include <gtest/gtest.h>

#include "ObexScript.h"
#include "host/LastError.h"
#include "link/LinkErrors.h"
#include "base/PagedBuffer.h"

namespace {

// Each byte becomes two uppercase hex digits, separated by single spaces. For example, the bytes
// 0x81 0x00 0x03 give "81 00 03", which keeps expected packets readable.
std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST_F(ObexScriptTest, ChunkSizeIsTheAnnouncedPacketLessItsHeads)
{
    // In each pair the chunk is the announced size less 6 bytes: the 3-byte packet head and the
    // 3-byte body header head. For example, 0x2000 = 8192 gives 8186 and 255 gives 249. The link
    // is disconnected after each pair, so every Open starts a fresh connection.
    for (auto [max, chunk] : {std::pair<uint16_t, uint32_t>{0x2000, 8186}, {0x20FF, 8441}, {255, 249}}) {
        maxPacket = max;
        Open();
        EXPECT_EQ(Channel().ChunkSize(), chunk) << max;
        link.Disconnect();
    }
}

TEST_F(ObexScriptTest, ConnectCarriesTheTarget)
{
    Open(kObexIrmcSync);
    // The CONNECT length 0x13 = 19 covers the 3-byte head, 4 bytes of fields and a 12-byte target
    // header. The target header's length follows its id as 00 0C.
    EXPECT_EQ(Hex(phone->ObexPackets()[0]), "80 00 13 10 00 A0 00 46 00 0C 49 52 4D 43 2D 53 59 4E 43");
    const size_t atBefore = phone->AtLines().size();
    // After CloseObex the last packet is a bare DISCONNECT, and no AT line is sent at that point.
    link.CloseObex();
    EXPECT_EQ(Hex(phone->ObexPackets().back()), "81 00 03");
    // The phone is back in AT mode by itself. Nothing is asked until the line is used again; then
    // one question with an answer of its own comes first, and a probe is that question alone.
    EXPECT_EQ(phone->AtLines().size(), atBefore);
    std::string imsi;
    link.GetImsi(imsi);
    auto at = phone->AtLines();
    // On the first later use, AT+CSQ goes out before the AT+CIMI that GetImsi needs.
    ASSERT_EQ(at.size(), atBefore + 2);
    EXPECT_EQ(at[atBefore], "AT+CSQ\r");
    EXPECT_EQ(at[atBefore + 1], "AT+CIMI\r");
    ASSERT_TRUE(link.OpenObex(kObexIrmcSync));
    ASSERT_TRUE(link.CloseObex());
    const size_t settledBefore = phone->AtLines().size();
    // When nothing else has used the line since the session closed, IsAlive's probe is expected to
    // be the AT+CSQ alone. Once the line has settled, a second IsAlive sends a plain "AT".
    EXPECT_TRUE(link.IsAlive());
    at = phone->AtLines();
    EXPECT_EQ(std::vector<std::string>(at.begin() + static_cast<long>(settledBefore), at.end()),
              std::vector<std::string>{"AT+CSQ\r"});
    EXPECT_TRUE(link.IsAlive());
    EXPECT_EQ(phone->AtLines().back(), "AT\r");
}

TEST_F(ObexScriptTest, ConnectionIdGoesOnEveryLaterRequest)
{
    // With a nonzero id, CONNECT's answer carries a connection id header. The expected packets
    // show that header, 5 bytes, on every later request.
    connectionId = 0x01020304;
    int gets = 0;
    rule = [&](const std::string&) {
        // The first GET is told to continue and the second succeeds, so two GET packets are
        // expected.
        return ++gets == 1 ? ObexBytes(kObexContinue, ObexHeader(kHeaderBody, "a"))
                           : ObexBytes(kObexSuccess, ObexHeader(kHeaderEndOfBody, "b"));
    };
    Open(kObexFolderBrowsing);
    ASSERT_TRUE(Channel().HasConnectionId());
    CPagedBuffer buffer(1);
    uint32_t received = 0;
    ASSERT_TRUE(Channel().ObexGetToMemory(CObexPacket(kObexGet), buffer, received));
    ASSERT_TRUE(link.SetFolder("/Other", false));
    link.CloseObex();
    // After the CONNECT: both GET packets, the SETPATH (after its flags; the session stands at the
    // root) and the DISCONNECT.
    const std::vector<std::string> expected = {"83 00 08 CB 01 02 03 04", "83 00 08 CB 01 02 03 04",
                                               "85 00 19 02 00 CB 01 02 03 04 01 00 0F 00 4F 00 74 00 68 00 65 00 72 00 00",
                                               "81 00 08 CB 01 02 03 04"};
    std::vector<std::string> sent;
    for (const auto& p : Sent()) sent.push_back(Hex(p));
    EXPECT_EQ(sent, expected);
}

TEST_F(ObexScriptTest, PutOfExactlyOneChunkIsOneFinalPacket)
{
    Open();
    // 8186 is exactly one chunk at 0x2000, so the data fits one packet.
    const std::string data(8186, 'd');
    CObexPacket request(kObexPut);
    ASSERT_TRUE(Channel().ObexPut(request, reinterpret_cast<const uint8_t*>(data.data()), 8186, nullptr));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The end-of-body header's length 0x1FFD = 8189 is the 8186 data bytes plus its 3-byte head.
    EXPECT_EQ(Hex(sent[0].substr(0, 6)), "82 20 00 49 1F FD"); // the whole announced 0x2000
    EXPECT_EQ(sent[0].size(), 0x2000u);
}

TEST_F(ObexScriptTest, PutOfOneChunkPlusOneByteIsTwoPackets)
{
    Open();
    const std::string data(8187, 'd');
    CObexPacket request(kObexPut);
    request.AddName("a");
    ASSERT_TRUE(Channel().ObexPut(request, reinterpret_cast<const uint8_t*>(data.data()), 8187, nullptr));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    // The first packet is filled to the announced length: 3 + name 7 + body 3 + 8179.
    EXPECT_EQ(Hex(sent[0].substr(0, 3)), "02 20 00");
    // The sum is 3 + 7 + 8182 = 8192: the name header is 7 (3 + UTF-16 "a" + terminator), and the
    // body header's 0x1FF6 = 8182 is 8179 data bytes + 3. The final packet carries the remaining
    // 8187 − 8179 = 8 bytes: a header of 0x0B = 11 in a packet of 0x0E = 14.
    EXPECT_EQ(Hex(sent[0].substr(3, 10)), "01 00 07 00 61 00 00 48 1F F6");
    EXPECT_EQ(Hex(sent[1]), "82 00 0E 49 00 0B 64 64 64 64 64 64 64 64");
}

TEST_F(ObexScriptTest, EmptyPutWithDataSendsAnEmptyEndOfBody)
{
    Open();
    const uint8_t nothing = 0;
    CObexPacket request(kObexPut);
    ASSERT_TRUE(Channel().ObexPut(request, &nothing, 0, nullptr));
    // A non-null pointer with zero bytes still produces a final PUT, with an empty end-of-body
    // header.
    EXPECT_EQ(Sent(), std::vector<std::string>{ObexBytes(kObexPutFinal, ObexHeader(kHeaderEndOfBody, ""))});
}

TEST_F(ObexScriptTest, DeleteIsOneFinalPutWithTheNameOnly)
{
    Open();
    ASSERT_TRUE(link.DeletePhoneFile("a.b"));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The name header's 0x0B = 11 is 3 + 6 UTF-16 bytes of "a.b" + 2 terminator bytes. No body
    // header is sent, unlike the empty PUT above.
    EXPECT_EQ(Hex(sent[0]), "82 00 0E 01 00 0B 00 61 00 2E 00 62 00 00");
}

TEST_F(ObexScriptTest, PutDataOfNothingStillCreatesTheObject)
{
    Open();
    ASSERT_TRUE(link.PutData("e", nullptr, 0));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // With a null pointer and zero length, the packet still carries a Length header of 0 and an
    // empty end-of-body. The total is 0x12 = 18 = 3 + 7 + 5 + 3.
    EXPECT_EQ(Hex(sent[0]), "82 00 12 01 00 07 00 65 00 00 C3 00 00 00 00 49 00 03");
}

TEST_F(ObexScriptTest, GetFollowsContinueWithBareRequests)
{
    int n = 0;
    rule = [&](const std::string&) {
        return ++n < 4 ? ObexBytes(kObexContinue, ObexHeader(kHeaderBody, "ab"))
                       : ObexBytes(kObexSuccess, ObexHeader(kHeaderEndOfBody, "c"));
    };
    Open();
    CObexPacket request(kObexGet);
    request.AddName("x");
    uint8_t memory[16] = {};
    uint32_t received = 0;
    // Three continue answers of "ab" and one final "c" give 3 × 2 + 1 = 7 received bytes. The
    // 16-byte memory leaves room for them.
    ASSERT_TRUE(Channel().ObexGet(request, memory, sizeof memory, received, nullptr));
    EXPECT_EQ(received, 7u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(memory), 7), "abababc");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], std::string(reinterpret_cast<const char*>(request.Data()), request.Size()));
    // Only the first GET carries the request's headers. The follow-ups are bare final GETs of 3
    // bytes each.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(Hex(sent[i]), "83 00 03");
}

TEST_F(ObexScriptTest, AppParametersAreBodyAndLengthIsTheTotal)
{
    rule = [](const std::string&) {
        // Besides the Length, connection id and name headers, the answer holds both app parameters
        // and end-of-body. The expected buffer text shows the app parameters' value collected as
        // body data ahead of the end-of-body.
        return ObexBytes(kObexSuccess, ObexLengthHeader(5) + std::string("\xCB\x00\x00\x00\x01", 5) +
                                           ObexHeader(kHeaderName, std::string("\x00x\x00\x00", 4)) +
                                           ObexHeader(kHeaderAppParameters, "pq") + ObexHeader(kHeaderEndOfBody, "rst"));
    };
    Open();
    RecordingSink sink;
    Channel().SetProgressSink(&sink);
    CPagedBuffer buffer(1);
    uint32_t received = 0;
    ASSERT_TRUE(Channel().ObexGetToMemory(CObexPacket(kObexGet), buffer, received));
    Channel().SetProgressSink(nullptr);
    // The buffer is read as a C string, which relies on the zero the GET writes after the data.
    // The test at the end of this file shows that zero needs room of its own.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.Data())), "pqrst");
    ASSERT_EQ(sink.calls.size(), 3u);
    // The sink is expected to see (0, 0) twice before (5, 5), where 5 comes from the Length header
    // rather than from counting bytes.
    EXPECT_EQ(sink.calls[0], std::make_pair(0u, 0u));
    EXPECT_EQ(sink.calls[1], std::make_pair(0u, 0u));
    EXPECT_EQ(sink.calls[2], std::make_pair(5u, 5u));
}

TEST_F(ObexScriptTest, UnknownHeadersArePassedOverByTheirLength)
{
    // One header of each length class: text and bytes (2-byte length), one byte, four bytes.
    const std::string unknown = ObexHeader(0x30, std::string("\0x\0\0", 4)) + ObexHeader(0x71, "t") +
                                std::string{static_cast<char>(0xB2), 0x48} + std::string("\xF3\x49\x00\x04\x01", 5);
    int n = 0;
    rule = [&](const std::string&) {
        // The unknown headers sit between two body headers of the same packet. They must be
        // skipped by their length for "b" to be found after them.
        return ++n == 1 ? ObexBytes(kObexContinue, ObexHeader(kHeaderBody, "a") + unknown + ObexHeader(kHeaderBody, "b"))
                        : ObexBytes(kObexSuccess, ObexHeader(kHeaderEndOfBody, "c"));
    };
    Open();
    CPagedBuffer buffer(1);
    uint32_t received = 0;
    ASSERT_TRUE(Channel().ObexGetToMemory(CObexPacket(kObexGet), buffer, received));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.Data())), "abc");
}

TEST_F(ObexScriptTest, HeaderCutShortEndsTheWalkOfThatPacketOnly)
{
    int n = 0;
    rule = [&](const std::string&) {
        // The 0x42 header claims 9 bytes, but only 4 remain in the packet. Reading of that packet
        // stops after "a", while the next packet's "b" is still collected.
        return ++n == 1 ? ObexBytes(kObexContinue, ObexHeader(kHeaderBody, "a") + std::string("\x42\x00\x09t", 4))
                        : ObexBytes(kObexSuccess, ObexHeader(kHeaderEndOfBody, "b"));
    };
    Open();
    CPagedBuffer buffer(1);
    uint32_t received = 0;
    ASSERT_TRUE(Channel().ObexGetToMemory(CObexPacket(kObexGet), buffer, received));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.Data())), "ab");
}

TEST_F(ObexScriptTest, SinkRefusingTheFirstCallSendsNothing)
{
    Open();
    RecordingSink sink;
    sink.answers = {0};
    Channel().SetProgressSink(&sink);
    uint8_t memory[4];
    uint32_t received = 0;
    // The sink's 0 on its first call cancels before anything is sent, and the last error is set to
    // kErrorCancelled.
    EXPECT_FALSE(Channel().ObexGet(CObexPacket(kObexGet), memory, sizeof memory, received, nullptr));
    EXPECT_EQ(GetLastError(), kErrorCancelled);
    sink.calls.clear();
    CObexPacket put(kObexPut);
    // Clearing the recorded calls makes the sink's 0 apply to the PUT's first call too.
    EXPECT_FALSE(Channel().ObexPut(put, memory, sizeof memory, nullptr));
    EXPECT_EQ(GetLastError(), kErrorCancelled);
    Channel().SetProgressSink(nullptr);
    EXPECT_TRUE(Sent().empty()); // no request, no ABORT
}

TEST_F(ObexScriptTest, CancelMidwayAbortsAndTheNextRequestWorks)
{
    // A 0x0400 = 1024-byte packet gives 1018-byte chunks, so 5000 bytes need five parts.
    maxPacket = 0x0400;
    Open();
    RecordingSink sink;
    sink.answers = {1, 1, 1, 0}; // the third part is refused
    Channel().SetProgressSink(&sink);
    const std::string data(5000, 'x');
    CObexPacket put(kObexPut);
    EXPECT_FALSE(Channel().ObexPut(put, reinterpret_cast<const uint8_t*>(data.data()), 5000, nullptr));
    EXPECT_EQ(GetLastError(), kErrorCancelled);
    Channel().SetProgressSink(nullptr);
    auto sent = Sent();
    // The refusal leaves three PUT packets followed by one ABORT. The SetFolder that follows
    // checks that the session still works.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(Hex(sent.back()), "FF 00 03");
    EXPECT_TRUE(link.SetFolder("/", false));
}

TEST_F(ObexScriptTest, FailureCodeEndsThePutWithoutAbort)
{
    // A failure code in the first answer ends the PUT after one packet, and no ABORT is sent.
    rule = [](const std::string&) { return ObexBytes(0xC4); }; // not found
    Open();
    const uint8_t data[3] = {1, 2, 3};
    CObexPacket put(kObexPut);
    EXPECT_FALSE(Channel().ObexPut(put, data, 3, nullptr));
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ObexScriptTest, LengthFieldBeyondTheBufferFailsCleanly)
{
    // The answer's length field claims 0xFFFF bytes, which is more than the link reads into. The
    // GET is expected to fail with kErrorInsufficientBuffer.
    rule = [](const std::string&) { return std::string("\xA0\xFF\xFF", 3); };
    Open();
    uint8_t memory[4];
    uint32_t received = 0;
    EXPECT_FALSE(Channel().ObexGet(CObexPacket(kObexGet), memory, sizeof memory, received, nullptr));
    EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
}

TEST_F(ObexScriptTest, BodyHeaderLongerThanItsPacketDeliversNothing)
{
    rule = [](const std::string&) {
        // The second body header claims 0x64 = 100 bytes, but only 5 follow. Only the 2 bytes of
        // "ok" count, and the GET still succeeds.
        return ObexBytes(kObexSuccess, ObexHeader(kHeaderBody, "ok") + std::string("\x49\x00\x64", 3) + "short");
    };
    Open();
    CPagedBuffer buffer(1);
    uint32_t received = 0;
    ASSERT_TRUE(Channel().ObexGetToMemory(CObexPacket(kObexGet), buffer, received));
    EXPECT_EQ(received, 2u);
}

TEST_F(ObexScriptTest, BodyThatDoesNotFitItsPagedBufferFails)
{
    int n = 0;
    rule = [&](const std::string&) {
        ++n;
        // Two continue answers bring 3000 + 3000 = 6000 bytes, past the 4096-byte buffer. The GET
        // fails before the third request and sends an ABORT, and the next SETPATH works again.
        return ObexBytes(n < 3 ? kObexContinue : kObexSuccess, ObexHeader(kHeaderBody, std::string(3000, 'b')));
    };
    Open();
    CPagedBuffer buffer(1); // 4096 bytes
    uint32_t received = 0;
    EXPECT_FALSE(Channel().ObexGetToMemory(CObexPacket(kObexGet), buffer, received));
    EXPECT_EQ(Hex(Sent().back()), "FF 00 03"); // the phone's side ended too
    EXPECT_TRUE(link.SetFolder("/", false));
}

TEST_F(ObexScriptTest, BodyFillingThePagedBufferExactlyLeavesNoRoomForTheZero)
{
    // 4096 bytes of body fill the one page, so the terminating zero has no room and the GET fails.
    rule = [](const std::string&) { return ObexBytes(kObexSuccess, ObexHeader(kHeaderBody, std::string(4096, 'b'))); };
    Open();
    CPagedBuffer buffer(1);
    uint32_t received = 0;
    EXPECT_FALSE(Channel().ObexGetToMemory(CObexPacket(kObexGet), buffer, received));
}

} // namespace
