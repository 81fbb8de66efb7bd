/*
 * Fills the phone-memory and SIM-card message storages with encoded PDUs: received messages as
 * SMS-DELIVER, sent ones and one draft as SMS-SUBMIT, in both GSM 7-bit and UCS-2 codings. Every
 * PDU comes from the SMS encoder with the same service-centre number and is handed to
 * MessageStorage::Add after a small status number. Received messages use 1 or 0, sent ones 3 and
 * the draft 2.
 */
#include "sim/PhoneState.h"
#include "sim/SeedParts.h"
#include "sim/SmsPduWriter.h"

namespace sim {
namespace {

const char kCentre[] = "+8613800100500";

// A long English text that needs three 7-bit parts of 153 characters.
const char kLongText[] =
    "Hi all, the plan for Saturday: we meet at 9:30 at the north gate of the park, walk up to the "
    "lake (about two hours), have lunch at the small restaurant by the water and then take the "
    "boat across. Bring good shoes, water and something warm, it gets windy on the hill. If it "
    "rains we go to the museum instead and have lunch in the cafe on the second floor. Tickets "
    "are 20 yuan, students half price. Please answer by Thursday so I can book a table for "
    "everyone. Thanks, Anna";

} // namespace

void SeedMessages(PhoneState& state)
{
    MessageStorage& me = state.PhoneMemory();
    // The last time field is the zone in quarter hours: 32 is eight hours east of UTC, and the 4
    // given to the long text below is one hour.
    me.Add(1, EncodeDeliver(kCentre, "+8613901234567", {2026, 12, 10, 9, 15, 2, 32},
                            "Are we still meeting at 7 tonight?", SmsCoding::Gsm7));
    me.Add(1, EncodeDeliver(kCentre, "+8613812345678", {2026, 12, 10, 12, 40, 31, 32},
                            "明天下午三点开会，别迟到。", SmsCoding::Ucs2));
    const std::string text = kLongText;
    // Each part holds 153 characters because the 6-octet concatenation header fills 7 of the 160
    // septets. substr counts bytes, which match septets only while kLongText stays ASCII without
    // extension characters, and the last part ends where the text does. All parts share reference
    // 0x2A and total 3, numbered from 1.
    for (int part = 0; part < 3; ++part) {
        me.Add(1, EncodeDeliver(kCentre, "+46701234567", {2026, 12, 11, 18, 2, 44, 4},
                                text.substr(part * 153, 153), SmsCoding::Gsm7,
                                {0x2A, 3, static_cast<uint8_t>(part + 1)}));
    }
    me.Add(0, EncodeDeliver(kCentre, "+8615900001111", {2026, 12, 12, 8, 5, 10, 32},
                            "生日快乐！晚上一起吃饭吧？", SmsCoding::Ucs2));
    me.Add(0, EncodeDeliver(kCentre, "10086", {2026, 12, 12, 9, 0, 0, 32},
                            "Your balance is 52.30 yuan.", SmsCoding::Gsm7));
    me.Add(3, EncodeSubmit(kCentre, "+8613901234567", "Yes, see you at 7 @ the cafe.", SmsCoding::Gsm7));
    me.Add(3, EncodeSubmit(kCentre, "+8613812345678", "好的，我会准时到。", SmsCoding::Ucs2));
    me.Add(2, EncodeSubmit(kCentre, "+447700900123", "Draft: call me when you land", SmsCoding::Gsm7));

    MessageStorage& sm = state.SimCard();
    sm.Add(1, EncodeDeliver(kCentre, "+8613600002222", {2026, 11, 30, 20, 12, 0, 32},
                            "Happy weekend!", SmsCoding::Gsm7));
    sm.Add(1, EncodeDeliver(kCentre, "+8618611113333", {2026, 12, 1, 7, 45, 9, 32},
                            "快递已放在门卫室。", SmsCoding::Ucs2));
    sm.Add(3, EncodeSubmit(kCentre, "+8618611113333", "Thanks!", SmsCoding::Gsm7));
}

} // namespace sim
