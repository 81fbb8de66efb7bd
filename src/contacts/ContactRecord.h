#pragma once
// The contact record: how a card is kept in a record store. Fields are GBK byte strings padded
// with zeros; one that fills its field has no terminator.
#include <cstddef>

constexpr size_t kContactRecordSize = 612;

struct ContactRecordField {
    size_t offset;
    size_t width;
};

constexpr ContactRecordField kRecordLuid{0, 12};
constexpr ContactRecordField kRecordName{12, 60};
constexpr ContactRecordField kRecordEmail{72, 50};
constexpr ContactRecordField kRecordTitle{122, 30};
constexpr ContactRecordField kRecordOrg{152, 60};
constexpr ContactRecordField kRecordTelHome{212, 80};
constexpr ContactRecordField kRecordTelWork{292, 80};
constexpr ContactRecordField kRecordTelCell{372, 80};
constexpr ContactRecordField kRecordTelFax{452, 80};
constexpr ContactRecordField kRecordTelOther{532, 80};
static_assert(kRecordTelOther.offset + kRecordTelOther.width == kContactRecordSize);
