#pragma once
// What a phone answers to an IrMC PUT: the Application Parameters header of the response carries
// the record's LUID (tag 0x01) and the store's new change counter (tag 0x02), both as text.
//   A0 00 0E 4C 00 0B 01 02 34 37 02 02 35 38   -> LUID "47", change counter 58
#include <cstddef>
#include <cstdint>
#include <string>

struct IrmcPutAnswer {
    std::string luid;        // empty when the phone named none
    bool hasCounter = false; // the phone gave its new change counter
    uint32_t counter = 0;
};

// packet: one whole response (code, length, headers). Other headers are skipped by the length their
// identifier implies; a header or parameter cut short ends the reading with what was read so far.
IrmcPutAnswer ParseIrmcPutAnswer(const uint8_t* packet, size_t length);
