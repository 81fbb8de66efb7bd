#pragma once
// Message files of the command line: the XML that Android's "SMS Backup & Restore" imports, and a
// CSV of the same messages (UTF-8).
#include <string>
#include <vector>

#include "backup/PhoneMessages.h"

// An attribute value of these files: the markup characters as entities, tabs and line breaks as
// character references. A character that XML 1.0 does not allow (the control characters but tab, LF
// and CR; U+FFFE, U+FFFF; a lone surrogate) cannot be written at all, not even as a reference (the
// other program's own files write such references, and no XML reader takes them): it becomes U+FFFD,
// the replacement character, as do bytes that are not UTF-8. The file then parses, and shows where
// the character was.
std::string XmlAttribute(const std::string& utf8);
// The characters XML 1.0 allows (its production Char).
bool XmlAllows(char32_t c);

// <smses count="N"><sms protocol="0" address=".." date="ms" type="1|2|3" body=".." read="0|1"
// status="-1" .../></smses>; received messages are type 1, sent 2, unsent drafts 3.
std::string WriteMessagesXml(const std::vector<PhoneMessage>& messages);
// Heading storage,index,status,address,date,text; dates as "YYYY-MM-DD hh:mm:ss", empty without one.
std::string WriteMessagesCsv(const std::vector<PhoneMessage>& messages);

// "received unread", "received", "unsent", "sent".
const char* MessageStatusName(unsigned status);
// SMS Backup & Restore's message type for a listing status.
int MessageType(unsigned status);
