/*
 * Supplies the BlueZ implementations behind BluetoothSockets. QuerySdp asks a phone's SDP server
 * about each listed service class and keeps the records that name an RFCOMM channel, and
 * ConnectRfcomm opens a stream socket to one such channel. Both report failure through errno, and
 * SystemBluetoothSockets bundles them for a link.
 */
#include "host/BluetoothSockets.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Searched in this order, so serial port records come first in the results and file transfer
// records last.
constexpr uint16_t kClasses[] = {kSdpSerialPort, kSdpDialupNetworking, kSdpIrmcSync, kSdpObjectPush,
                                 kSdpFileTransfer};

// The RFCOMM channel of one service record (0 when it names none). BlueZ's library parses the
// record; we only walk its protocol descriptor list.
uint8_t RfcommChannelOf(sdp_record_t* record)
{
    sdp_list_t* protocols = nullptr;
    if (sdp_get_access_protos(record, &protocols) != 0) return 0;
    const int channel = sdp_get_proto_port(protocols, RFCOMM_UUID);
    sdp_list_foreach(protocols, reinterpret_cast<sdp_list_func_t>(sdp_list_free), nullptr);
    sdp_list_free(protocols, nullptr);
    // RFCOMM channels run from 1 to 30; anything else, including a record with no RFCOMM entry,
    // answers 0.
    return channel >= 1 && channel <= 30 ? static_cast<uint8_t>(channel) : 0;
}

bool QuerySdp(const std::string& address, std::vector<RfcommService>& services)
{
    bdaddr_t target{}, any{};
    // A malformed address fails with EINVAL before any radio traffic.
    if (str2ba(address.c_str(), &target) != 0) {
        errno = EINVAL;
        return false;
    }
    sdp_session_t* session = sdp_connect(&any, &target, SDP_RETRY_IF_BUSY);
    if (!session) return false;
    // Cleared only once the session is open, so a failed query leaves the caller's list as it was.
    services.clear();
    for (uint16_t cls : kClasses) {
        uuid_t uuid;
        sdp_uuid16_create(&uuid, cls);
        sdp_list_t* search = sdp_list_append(nullptr, &uuid);
        // The range 0x0000 to 0xFFFF asks for every attribute of each matching record.
        uint32_t range = 0x0000FFFF;
        sdp_list_t* attributes = sdp_list_append(nullptr, &range);
        sdp_list_t* records = nullptr;
        const int r = sdp_service_search_attr_req(session, search, SDP_ATTR_REQ_RANGE, attributes, &records);
        sdp_list_free(search, nullptr);
        sdp_list_free(attributes, nullptr);
        if (r != 0) continue; // a class the phone does not offer
        for (sdp_list_t* item = records; item; item = item->next) {
            auto* record = static_cast<sdp_record_t*>(item->data);
            // A service listed under several classes is added once per class. Records without a
            // channel are dropped but still freed.
            if (const uint8_t channel = RfcommChannelOf(record)) services.push_back({cls, channel});
            sdp_record_free(record);
        }
        sdp_list_free(records, nullptr);
    }
    sdp_close(session);
    return true;
}

int ConnectRfcomm(const std::string& address, uint8_t channel)
{
    sockaddr_rc peer{};
    peer.rc_family = AF_BLUETOOTH;
    peer.rc_channel = channel;
    if (str2ba(address.c_str(), &peer.rc_bdaddr) != 0) {
        errno = EINVAL;
        return -1;
    }
    const int fd = socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        // close may change errno, so connect's error is saved and restored for the caller.
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

BluetoothSockets SystemBluetoothSockets() { return {QuerySdp, ConnectRfcomm}; }
