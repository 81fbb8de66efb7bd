// OBEX response packets from the phone: the exchange's length field, the GET header walk, and
// CONNECT, SETPATH, PUT and GET answered with the input.
#include <cstddef>
#include <cstdint>

#include "link/ObexPacket.h"
#include "link/ObexResponseWalk.h"
#include "link/PhoneLink.h"
#include "link_feed_channel.h"
#include "base/PagedBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t total = 0;
    size_t body = 0;
    // The callback answers false once the pieces it has seen add up to 4096 bytes or more.
    WalkObexResponse(data, size, total, [&](const uint8_t*, size_t n) {
        body += n;
        return body < 4096;
    });
    uint32_t id = 0;
    FindConnectionId(data, size, id);

    FeedChannel channel;
    channel.answer.assign(reinterpret_cast<const char*>(data), size);
    channel.piece = 4096;
    channel.ObexConnect(kObexFolderBrowsing);
    channel.ObexSetPath("a", false);
    CObexPacket get(kObexGet);
    uint8_t memory[1024];
    uint32_t received = 0;
    channel.ObexGet(get, memory, sizeof memory, received, nullptr);
    CPagedBuffer paged(2);
    channel.ObexGetToMemory(get, paged, received);
    // Only a chunk size of 1 to 0xFFFF is tried, so 2 * size + 1 bytes, at most 131071, fit the
    // 196608-byte buffer; the put is one byte more than two chunks, e.g. 255 + 255 + 1.
    if (channel.ChunkSize() > 0 && channel.ChunkSize() < 0x10000) {
        static uint8_t bytes[3 * 0x10000];
        CObexPacket put(kObexPut);
        channel.ObexPut(put, bytes, 2 * channel.ChunkSize() + 1, nullptr);
    }
    // The second connect reads the input again from its first byte.
    channel.Rewind();
    channel.ObexConnect(kObexDefault);
    channel.ObexGetToMemory(get, paged, received);
    return 0;
}
