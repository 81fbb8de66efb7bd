// The phone's own message encoder, against PDUs worked out by hand.
#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "sim/FileUtil.h"
#include "sim/SmsPduWriter.h"

using namespace simtest;

namespace {

TEST(SmsPduWriter, DeliverIn7Bit)
{
    // "hellohello" packs to E8 32 9B FD 46 97 D9 EC 37.
    const std::string pdu = sim::EncodeDeliver("+8613800100500", "+8613901234567", {2026, 12, 10, 9, 15, 2, 32},
                                               "hellohello", sim::SmsCoding::Gsm7);
    EXPECT_EQ(sim::ToHex(pdu), "0891683108100005F0040D91683109214365F70000622101905120230AE8329BFD4697D9EC37");
    EXPECT_EQ(sim::TpduLength(pdu), 29);
}

TEST(SmsPduWriter, DeliverInUcs2WithANegativeZone)
{
    const std::string pdu = sim::EncodeDeliver("", "10086", {2004, 1, 2, 3, 4, 5, -8}, U8(u8"你好"), sim::SmsCoding::Ucs2);
    EXPECT_EQ(sim::ToHex(pdu), "000405810180F60008401020304050880" "44F60597D");
}

TEST(SmsPduWriter, ConcatenatedPartCarriesItsHeaderAndFillBit)
{
    // Header 05 00 03 2A 03 01, one fill bit, then "A" (0x41 shifted one bit: 0x82).
    const std::string pdu = sim::EncodeSubmit("", "+4670", "A", sim::SmsCoding::Gsm7, {0x2A, 3, 1});
    EXPECT_EQ(sim::ToHex(pdu), "005100049164070000AA08" "0500032A0301" "82");
}

TEST(SmsPduWriter, SeptetsOfTheDefaultAlphabet)
{
    EXPECT_EQ(sim::GsmSeptets("@$_"), std::string("\x00\x02\x11", 3));
    EXPECT_EQ(sim::GsmSeptets("[~"), "\x1B\x3C\x1B\x3D");
    EXPECT_EQ(sim::GsmSeptets("`"), "?");
    EXPECT_EQ(sim::TpduLength(""), -1);
    EXPECT_EQ(sim::TpduLength(std::string("\x07\x91", 2)), -1);
}

} // namespace
