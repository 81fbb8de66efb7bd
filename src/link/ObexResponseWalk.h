#pragma once
// The headers of one OBEX GET response packet: body data (Body, End of Body and Application
// Parameters alike) goes to the sink, a Length header gives the object's total size. Other headers
// are passed over by the length their identifier implies; a header cut short ends the walk of the
// packet; nothing is read past its end.
#include <cstddef>
#include <cstdint>
#include <functional>

using ObexDataSink = std::function<bool(const uint8_t* data, size_t count)>;

// packet: the whole response (code, length, headers). False only when the sink refused data.
bool WalkObexResponse(const uint8_t* packet, size_t length, uint32_t& total, const ObexDataSink& sink);

// The Connection-ID among the headers of a response (after the code, length and fields).
bool FindConnectionId(const uint8_t* headers, size_t length, uint32_t& id);
