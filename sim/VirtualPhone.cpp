/*
 * Builds the simulated phone on a state folder and serves it over a socket pair, a
 * pseudo-terminal, and the infrared and Bluetooth transports. The constructor prepares the folder
 * and its PhoneState, then applies the options. Every connection, whatever carries it, ends up in
 * Serve. Serve gives a StreamServer one PhoneCore that refers to the shared mutex, state, options,
 * log and counters, so all connections see the same phone. Stop shuts the transports first and
 * then every server. Received and ClearReceived read the log under the same mutex the PhoneCore is
 * given.
 */
#include "sim/VirtualPhone.h"

#include <sys/socket.h>
#include <unistd.h>

#include "sim/BluetoothTransport.h"
#include "sim/FileUtil.h"
#include "sim/IrdaTransport.h"
#include "sim/PtyLink.h"
#include "sim/StreamServer.h"

namespace sim {

// Any other name, "" included, yields an empty code, and the constructor stores that as the model
// code.
std::string ModelCode(const std::string& model)
{
    if (model == "T610") return "AAB-1021011-BV";
    if (model == "T618") return "AAB-1021011-CN";
    if (model == "T628") return "AAB-1021012-CN"; // the Chinese T630
    return {};
}

VirtualPhone::VirtualPhone(const std::string& stateFolder, const PhoneOptions& options, Seed seed)
    : m_folder(stateFolder), m_options(options)
{
    MakeFolders(m_folder);
    // Cases traced below: DefaultWhenEmpty on a folder with state keeps it untouched.
    // DefaultWhenEmpty on a folder without state, or Default, wipes it and seeds the default.
    // Empty wipes it and seeds nothing.
    const bool held = PhoneState::HoldsState(m_folder);
    m_state = std::make_unique<PhoneState>(m_folder);
    if (seed != Seed::DefaultWhenEmpty || !held) {
        m_state->Wipe();
        if (seed != Seed::Empty) SeedDefault(*m_state);
    }
    // A given model overrides whatever model code the seed or the kept settings held, and is
    // written back at once.
    if (!m_options.model.empty()) {
        m_state->Settings().modelCode = ModelCode(m_options.model);
        m_state->SaveSettings();
    }
    m_counters.lineInObex = m_options.startInObex;
    if (m_options.resetChangeCounter) {
        // Only these three stores have their change counters reset.
        for (const char* name : {"pb", "cal", "nt"}) m_state->FindStore(name)->ResetCounter();
    }
}

VirtualPhone::~VirtualPhone() { Stop(); }

void VirtualPhone::Serve(int fd, bool obexOnly, bool isPty, const std::string& symlinkPath)
{
    // Refers to members of this object, so every server sees the same state and log and must be
    // stopped before the phone is destroyed.
    PhoneCore core{m_mutex, *m_state, m_options, m_log, m_counters};
    StreamServer::Reopen reopen;
    // Only a pseudo-terminal server gets a reopen function: it opens a fresh pty, repoints the
    // symlink at it, and answers the new master or -1. Sockets get an empty one.
    if (isPty) {
        reopen = [symlinkPath]() {
            PtyLink link;
            if (!OpenPtyLink(link)) return -1;
            if (!symlinkPath.empty()) PointSymlink(symlinkPath, link.slavePath);
            return link.master;
        };
    }
    auto server = std::make_unique<StreamServer>(
        fd, isPty ? StreamServer::Kind::Pty : StreamServer::Kind::Socket,
        obexOnly ? PhoneSession::Mode::ObexOnly : PhoneSession::Mode::Serial, core, reopen);
    // m_serversMutex guards only the list, not the phone state.
    std::lock_guard<std::mutex> lock(m_serversMutex);
    // Connections that ended are let go here, so a long demo does not collect threads.
    for (auto it = m_servers.begin(); it != m_servers.end();) {
        if (!(*it)->Running()) it = m_servers.erase(it);
        else ++it;
    }
    m_servers.push_back(std::move(server));
}

int VirtualPhone::OpenInProcess()
{
    int fds[2];
    // fds[1] is served and fds[0] goes to the caller; on failure nothing is served and -1 is
    // returned.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return -1;
    Serve(fds[1], false, false, "");
    return fds[0];
}

std::string VirtualPhone::OpenPty(const std::string& symlinkPath)
{
    PtyLink link;
    if (!OpenPtyLink(link)) return {};
    // A symlink that cannot be pointed closes the new master and answers "", so no server is
    // started.
    if (!symlinkPath.empty() && !PointSymlink(symlinkPath, link.slavePath)) {
        close(link.master);
        return {};
    }
    Serve(link.master, false, true, symlinkPath);
    return link.slavePath;
}

bool VirtualPhone::PlaceInRange(uint32_t deviceId)
{
    // The transport is made on the first call only; each connection it accepts comes back through
    // Serve, in OBEX-only mode when the transport reports that mode.
    if (!m_irda) {
        m_irda = std::make_unique<IrdaTransport>(
            [this](int fd, PhoneSession::Mode mode) { Serve(fd, mode == PhoneSession::Mode::ObexOnly, false, ""); });
    }
    return m_irda->Place(deviceId);
}

bool VirtualPhone::ServeBluetooth(const std::string& folder, bool withObexChannels)
{
    if (!m_bluetooth) {
        m_bluetooth = std::make_unique<BluetoothTransport>(
            [this](int fd, PhoneSession::Mode mode) { Serve(fd, mode == PhoneSession::Mode::ObexOnly, false, ""); });
    }
    return m_bluetooth->Serve(folder, withObexChannels);
}

void VirtualPhone::Stop()
{
    if (m_irda) m_irda->Stop();
    if (m_bluetooth) m_bluetooth->Stop();
    // The list is swapped out under the lock and stopped outside it; a second call finds the list
    // empty.
    std::vector<std::unique_ptr<StreamServer>> servers;
    {
        std::lock_guard<std::mutex> lock(m_serversMutex);
        servers.swap(m_servers);
    }
    for (auto& s : servers) s->Stop();
}

std::vector<ReceivedRequest> VirtualPhone::Received() const
{
    // Returns a copy taken under the lock, so the caller can read it while serving goes on.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log.Entries();
}

void VirtualPhone::ClearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.Clear();
}

} // namespace sim
