#pragma once
// The reference that ties the parts of one long message together. A receiving phone joins parts
// with the same reference, sender and count, so every long message takes a new one; every
// recipient of one message gets the same.
#include <cstdint>
#include <vector>

// The next reference, moved on in the profile (Settings/SmsReference), 1 to 255.
uint8_t NextConcatReference();

// Writes reference into the 8-bit concatenation element of an encoded SMS-SUBMIT:
//   00 51 00 0B 91 .. 00 00 A7 A0 | 05 00 03 [00] 02 01 | user data
// False when the PDU carries no such element.
bool SetConcatReference(std::vector<uint8_t>& pdu, uint8_t reference);
