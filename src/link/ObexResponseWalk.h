#pragma once
// The headers of one OBEX GET response packet: body data (Body, End of Body and Application
// Parameters alike) goes to the sink, a Length header gives the object's total size. Unknown
// headers, and headers cut short, end the walk of the packet; nothing is read past its end.
#include <cstddef>
#include <cstdint>
#include <functional>

using ObexDataSink = std::function<bool(const uint8_t* data, size_t count)>;

// packet: the whole response (code, length, headers). False only when the sink refused data.
bool WalkObexResponse(const uint8_t* packet, size_t length, uint32_t& total, const ObexDataSink& sink);
