#pragma once
// Contact files of the command line: vCard 3.0 in UTF-8 as today's phones and address books import
// it, the phonebook page's CSV, and the reading of vCard 2.1/3.0 and CSV files into cards. The
// cards themselves are the core's CVCard (core text, GB18030).
#include <memory>
#include <string>
#include <vector>

#include "link/LinkError.h"
#include "contacts/VCard.h"

class CPhoneSession;

using CardList = std::vector<std::unique_ptr<CVCard>>;

// One vCard 3.0 per card, UTF-8, CR LF: N, FN, TEL;TYPE=..., EMAIL;TYPE=INTERNET, TITLE, ORG; for a
// card read by ReadVCards also every other property of its own text (further numbers and
// addresses, ADR, URL, BDAY, NOTE, X- fields), so that a backup of the phone loses none of them.
std::string WriteVCard3(const CardList& cards);
// The phonebook page's CSV (heading of the nine field labels, GB18030), as its export writes it.
std::string WriteContactCsv(const CardList& cards);

// Every BEGIN:VCARD ... END:VCARD block of a text read into cards by the core's reader (2.1 or
// 3.0, any parameter order and charset, folded lines; a 2.1 card in UTF-8 without CHARSET too);
// blocks without a name or a number are skipped. The X-IRMC-LUID of a card is kept only with
// keepLuids (a text the phone gave): any other file's LUIDs name records of some other phone.
void ReadVCards(const std::string& fileText, CardList& cards, bool keepLuids = false);
// The phonebook page's CSV: false when the heading names no field.
bool ReadContactCsv(const std::string& fileText, CardList& cards);

// The phone's whole phonebook over IrMC (connects first), and the local phonebook of the desktop
// program, pb.dat (none yet is an empty list). In ContactStores.cpp. Nothing is shown: the caller
// says the failure (ContactStoreText).
LinkResult<void> ReadPhoneContacts(CPhoneSession& session, CardList& cards);
LinkResult<void> ReadLocalContacts(CardList& cards);
// Appends to the local phonebook every card not equal to one there; answers how many were added.
LinkResult<size_t> AddLocalContacts(CardList& cards);
// The words for a failure of those three: "读取手机通讯录失败。", "读取本地通讯录失败。" or
// "导入时碰到错误！" (`what`), with the cause; empty when the phone could not be reached (the connect
// step has said why).
enum class ContactStoreStep { kReadPhone, kReadLocal, kAddLocal };
std::string ContactStoreText(ContactStoreStep what, const LinkError& error);
