#pragma once
// One short message in PDU form (service-centre field, then an SMS-DELIVER, SMS-SUBMIT or
// SMS-STATUS-REPORT TPDU), with the fields decoded from it. Texts are in the ANSI code page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/SystemTime.h"

class COctetReader;

// One information element of a user-data header; what the values mean depends on the identifier:
// 0x00/0x08 concatenation: value reference, second total parts, third part number;
// 0x0A text formatting: the first four data octets; sounds, animations, pictures: value position.
struct SmsHeaderElement {
    uint32_t id = 0;
    uint32_t value = 0;
    uint32_t second = 0;
    uint32_t third = 0;
    uint32_t fourth = 0;
};

enum class SmsKind { Deliver, Submit, StatusReport };

// The alphabet of the user data, from the data coding scheme's coding group (TS 23.038 4).
// Unreadable: compressed text or a reserved coding; the message has no text to show.
enum class SmsCoding { Gsm7, Data8, Ucs2, Unreadable };

class CSmsPdu {
public:
    static constexpr size_t kMaxPdu = 180;
    // Destination numbers hold at most 20 digits (ten octets of semi-octets).
    static constexpr size_t kMaxNumberDigits = 20;

    CSmsPdu() = default;

    // Hexadecimal text as the phone lists it: pairs of hex digits up to the first pair that is not.
    bool LoadHex(const std::string& hex, int32_t index, int32_t status);
    bool LoadOctets(const uint8_t* octets, size_t count, int32_t index, int32_t status);

    // Builds one SMS-SUBMIT part for the text (the rest of the message from this part on);
    // answers the number of text bytes this part carries. A number that cannot be sent builds no
    // PDU (length 0) and answers 0.
    size_t EncodeSubmit(const std::string& number, const std::string& text, bool statusReport, bool class0,
                        int validityIndex, unsigned partCount, unsigned partNumber);

    // Parts the text needs, with partSize (160/153 septets or 70/67 UTF-16 units) and length as
    // outputs. A text whose every character is in the GSM alphabet goes as 7-bit and its length is
    // in septets (an extension character such as "[" or "€" counts two); any other text goes as UCS2
    // and its length is in UTF-16 units (a character beyond the basic plane counts two). Parts are
    // never cut between an escape and its character, nor inside a surrogate pair.
    static unsigned CountParts(const std::string& text, unsigned* partSize = nullptr, unsigned* length = nullptr);
    // True when every character of the text is in the GSM 7-bit alphabet or its extension table.
    static bool IsGsmText(const std::string& text);

    // Digits of a destination number as it would be sent: the "+" or "00" prefix taken off,
    // spaces, dashes, dots and brackets dropped. False when anything else is left, when there are
    // no digits or more than kMaxNumberDigits.
    static bool ParseNumber(const std::string& number, std::string& digits, bool& international);

    void ListHeaderElements(std::vector<SmsHeaderElement>& elements) const;

    // Two uppercase hexadecimal digits per octet, as the phone takes it.
    std::string ToHex() const;

    int32_t GetIndex() const { return m_index; }
    void SetIndex(int32_t index) { m_index = index; }
    int32_t GetStatus() const { return m_status; }
    const uint8_t* GetPdu() const { return m_pdu.data(); }
    size_t GetLength() const { return m_pdu.size(); }
    uint8_t GetReference() const { return m_reference; }
    const SystemTime& GetTime() const { return m_time; }
    void SetTime(const SystemTime& time) { m_time = time; }
    const std::string& GetAddress() const { return m_address; }
    const std::string& GetText() const { return m_text; }
    bool HasHeader() const { return m_header >= 0; }

    SmsKind GetKind() const { return m_kind; }
    SmsCoding GetCoding() const { return m_coding; }
    // False for compressed text and reserved codings: the text is empty, the sender and time are kept.
    bool IsTextReadable() const { return m_coding != SmsCoding::Unreadable; }

    // A status report: GetAddress() and GetRecipient() give the recipient of the reported message,
    // GetTime() the centre's time stamp, GetDeliveryTime() the discharge time, GetText() "已送达" or
    // "未送达".
    bool IsStatusReport() const { return m_kind == SmsKind::StatusReport; }
    bool IsDelivered() const { return IsStatusReport() && m_reportStatus < 0x20; }
    uint8_t GetReportStatus() const { return m_reportStatus; }
    const std::string& GetRecipient() const { return m_address; }
    const SystemTime& GetDeliveryTime() const { return m_deliveryTime; }

private:
    void Clear();
    bool Decode();
    bool DecodeStatusReport(COctetReader& reader);

    int32_t m_index = -1;
    std::vector<uint8_t> m_pdu;
    int32_t m_status = -1;
    uint8_t m_reference = 0;
    SystemTime m_time;
    std::string m_address;
    int m_header = -1; // position of the header length octet in m_pdu
    std::string m_text;
    SmsKind m_kind = SmsKind::Deliver;
    SmsCoding m_coding = SmsCoding::Gsm7;
    uint8_t m_reportStatus = 0;
    SystemTime m_deliveryTime;
};
