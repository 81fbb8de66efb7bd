/*
 * Defines the labels and the card members for field numbers 1 to 9 in one order, so index number -
 * 1 in either array names the same field. ContactField reads a card through them.
 */
#include "contacts/ContactFields.h"

const std::array<const char*, kContactFieldCount> kContactFieldLabels = {
    "姓名", "电子邮件", "职位", "公司", "私人电话", "公司电话", "移动电话", "传真", "其它",
};

const std::array<std::string CVCard::*, kContactFieldCount> kContactFieldMembers = {
    &CVCard::Name,    &CVCard::Email,   &CVCard::Title,  &CVCard::Org,      &CVCard::TelHome,
    &CVCard::TelWork, &CVCard::TelCell, &CVCard::TelFax, &CVCard::TelOther,
};

const std::string& ContactField(const CVCard& card, int number)
{
    static const std::string empty;
    // Out-of-range numbers get a static empty string, so the returned reference stays valid.
    if (number < 1 || number > kContactFieldCount) return empty;
    return card.*kContactFieldMembers[static_cast<size_t>(number - 1)];
}
