#pragma once
// A small SMS encoder for the phone's own messages (the seed, and tests that need a PDU): an
// SMS-DELIVER as the network hands it to the phone, an SMS-SUBMIT as the phone stores an outgoing
// one. Texts are UTF-8; the results are bytes, the service-centre part first.
#include <cstdint>
#include <string>

namespace sim {

struct PduTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int zone = 32; // quarter hours east of UTC
};

enum class SmsCoding { Gsm7, Ucs2 };

struct SmsConcat {
    uint8_t reference = 0;
    uint8_t total = 0; // 0: not part of a concatenated message
    uint8_t part = 0;
};

std::string EncodeDeliver(const std::string& centre, const std::string& sender, const PduTime& time,
                          const std::string& text, SmsCoding coding, const SmsConcat& concat = {});
std::string EncodeSubmit(const std::string& centre, const std::string& recipient, const std::string& text,
                         SmsCoding coding, const SmsConcat& concat = {});
// A status report for a message sent with reference `reference`: status 0x00 delivered, 0x20-0x3F
// still trying, 0x40 and above failed.
std::string EncodeStatusReport(const std::string& centre, const std::string& recipient, uint8_t reference,
                               const PduTime& sent, const PduTime& discharged, uint8_t status);

// Building blocks, exposed for tests.
std::string EncodeAddress(const std::string& number);       // TP address: digit count, type, semi-octets
                                                            // (letters: alphanumeric, packed septets)
std::string EncodeCentre(const std::string& number);        // octet count, type, semi-octets; "" gives 00
std::string Utf8ToUcs2(const std::string& text);            // UTF-16 big-endian, surrogate pairs beyond the BMP
// The GSM default alphabet and its extension table (an extension character is the escape 1B and its
// septet), one septet a byte; a character outside both becomes "?".
std::string GsmSeptets(const std::string& text);
bool IsGsmText(const std::string& text);                    // every character in the alphabet
// Packs septets after `headerOctets` octets of user-data header, with the fill bits that put the
// first character on a septet boundary. Answers only the packed part (without the header).
std::string PackSeptets(const std::string& septets, size_t headerOctets);
// The TPDU length an AT+CMGS or AT+CMGW command announces for a PDU (without the centre part);
// -1 when the PDU is too short to hold its own centre part.
int TpduLength(const std::string& pdu);

} // namespace sim
