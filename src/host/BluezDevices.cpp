/*
 * Reads BlueZ's object tree from the system bus in one GetManagedObjects call and reduces it to
 * adapters (path, powered) and devices (address, names, class, pairing, serial port UUID).
 * ReadBluez walks the nested reply through ReadProperties and ReadUuids, each leaving the message
 * positioned at the next entry. ListPairedPhones filters and sorts the paired devices, and
 * CheckBluetoothPhone finds which obstacle, if any, stands before one phone. Each public call
 * reads the bus afresh; nothing is kept between calls.
 */
#include "host/BluezDevices.h"

#include <algorithm>
#include <strings.h>

#include <cstring>

#include "host/SdBus.h"

namespace {
// The major device class sits in bits 8 to 12 of the class of device. For example, class 0x5A020C
// masks to 0x0200, a phone.
constexpr uint32_t kMajorClassMask = 0x1F00;
constexpr uint32_t kMajorClassPhone = 0x0200;
// The Serial Port Profile UUID, compared without regard to case.
constexpr const char kSerialPortUuid[] = "00001101-0000-1000-8000-00805f9b34fb";

struct Adapter {
    std::string path;
    bool powered = false;
};

struct Device {
    std::string adapter; // object path of its adapter
    PairedPhone phone;
    std::string alias;
    std::string icon;
    uint32_t deviceClass = 0;
    // Set when any of the device's UUIDs is the serial port UUID.
    bool serialPort = false;
};

struct BluezObjects {
    // True only when the reply was walked to the end; it stays false when the bus or BlueZ could
    // not be reached or a step of the reading failed.
    bool reached = false;
    std::vector<Adapter> adapters;
    std::vector<Device> devices;
};

bool ReadUuids(sd_bus_message* m, bool& serialPort)
{
    // The value is a variant holding an array of strings. Both containers are entered here and
    // exited before returning, so the caller can close its dict entry next.
    if (sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, "as") < 0) return false;
    if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "s") < 0) return false;
    const char* uuid = nullptr;
    int r;
    while ((r = sd_bus_message_read_basic(m, 's', &uuid)) > 0)
        if (strcasecmp(uuid, kSerialPortUuid) == 0) serialPort = true;
    return r >= 0 && sd_bus_message_exit_container(m) >= 0 && sd_bus_message_exit_container(m) >= 0;
}

// The properties of one interface: a{sv}.
bool ReadProperties(sd_bus_message* m, bool isAdapter, Adapter& adapter, Device& device)
{
    if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{sv}") < 0) return false;
    int r;
    while ((r = sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "sv")) > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read_basic(m, 's', &name) < 0) return false;
        const std::string key = name;
        const char* contents = nullptr;
        char kind = 0;
        // UUIDs goes to ReadUuids only when the variant really holds "as". Every other value goes
        // through ReadVariant, and a key is kept only when its type letter is the expected one, so
        // a value of another type is passed over.
        if (!isAdapter && key == "UUIDs" && sd_bus_message_peek_type(m, &kind, &contents) >= 0 && contents &&
            std::strcmp(contents, "as") == 0) {
            if (!ReadUuids(m, device.serialPort)) return false;
        } else {
            std::string text;
            bool flag = false;
            uint32_t number = 0;
            char type = 0;
            if (!ReadVariant(m, text, flag, number, type)) return false;
            if (isAdapter) {
                if (key == "Powered" && type == 'b') adapter.powered = flag;
            } else if (key == "Address" && type == 's') device.phone.address = text;
            else if (key == "Name" && type == 's') device.phone.name = text;
            else if (key == "Alias" && type == 's') device.alias = text;
            else if (key == "Icon" && type == 's') device.icon = text;
            else if (key == "Paired" && type == 'b') device.phone.paired = flag;
            else if (key == "Connected" && type == 'b') device.phone.connected = flag;
            else if (key == "Adapter" && type == 'o') device.adapter = text;
            else if (key == "Class" && type == 'u') device.deviceClass = number;
        }
        // Closes the dict entry, leaving the message at the next property.
        if (sd_bus_message_exit_container(m) < 0) return false;
    }
    return r >= 0 && sd_bus_message_exit_container(m) >= 0;
}

// org.freedesktop.DBus.ObjectManager.GetManagedObjects of org.bluez: a{oa{sa{sv}}}.
BluezObjects ReadBluez()
{
    BluezObjects out;
    SdBus bus = SdBus::System();
    // Without a system bus the result stays empty with reached false, which CheckBluetoothPhone
    // answers as NoAdapter.
    if (!bus) return out;
    SdBusError error;
    SdBusMessage reply;
    if (sd_bus_call_method(bus.get(), "org.bluez", "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects",
                           error.get(), reply.out(), "") < 0)
        return out;
    sd_bus_message* m = reply.get();
    if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{oa{sa{sv}}}") < 0) return out;
    while (sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "oa{sa{sv}}") > 0) {
        const char* path = nullptr;
        if (sd_bus_message_read_basic(m, 'o', &path) < 0) return out;
        if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{sa{sv}}") < 0) return out;
        while (sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "sa{sv}") > 0) {
            const char* iface = nullptr;
            if (sd_bus_message_read_basic(m, 's', &iface) < 0) return out;
            const bool isAdapter = std::strcmp(iface, "org.bluez.Adapter1") == 0;
            const bool isDevice = std::strcmp(iface, "org.bluez.Device1") == 0;
            if (isAdapter || isDevice) {
                // The object path becomes the adapter's path, which each device names through its
                // Adapter property.
                Adapter adapter{path, false};
                Device device;
                if (!ReadProperties(m, isAdapter, adapter, device)) return out;
                if (isAdapter) out.adapters.push_back(adapter);
                else out.devices.push_back(device);
            } else if (sd_bus_message_skip(m, "a{sv}") < 0) {
                return out;
            }
            if (sd_bus_message_exit_container(m) < 0) return out;
        }
        if (sd_bus_message_exit_container(m) < 0 || sd_bus_message_exit_container(m) < 0) return out;
    }
    // Any failed step above returns the objects gathered so far, with reached still false.
    out.reached = true;
    return out;
}

bool MayBePhone(const Device& d)
{
    // A device counts as a possible phone by major class, by an icon name starting with "phone",
    // by a serial port UUID, or by a class of 0, that is, no class known.
    return (d.deviceClass & kMajorClassMask) == kMajorClassPhone || d.icon.rfind("phone", 0) == 0 || d.serialPort ||
           d.deviceClass == 0;
}

PairedPhone Shown(const Device& d)
{
    PairedPhone p = d.phone;
    // A user-given alias wins over the phone's own name, and the address stands in when both are
    // empty.
    if (!d.alias.empty()) p.name = d.alias;
    if (p.name.empty()) p.name = p.address;
    return p;
}

bool AdapterPowered(const BluezObjects& bluez, const std::string& path)
{
    for (const Adapter& a : bluez.adapters)
        if (a.path == path) return a.powered;
    return false;
}
} // namespace

std::vector<PairedPhone> ListPairedPhones()
{
    const BluezObjects bluez = ReadBluez();
    std::vector<PairedPhone> phones;
    for (const Device& d : bluez.devices)
        if (d.phone.paired && MayBePhone(d)) phones.push_back(Shown(d));
    // Ordered by shown name, then by address, so phones with the same name still get a fixed
    // order.
    std::sort(phones.begin(), phones.end(), [](const PairedPhone& a, const PairedPhone& b) {
        return a.name != b.name ? a.name < b.name : a.address < b.address;
    });
    return phones;
}

BluetoothState CheckBluetoothPhone(const std::string& address, PairedPhone* phone)
{
    const BluezObjects bluez = ReadBluez();
    // Checks run from the outermost obstacle inward: no BlueZ or no adapter, then every adapter
    // off, then the phone's own adapter off, then the phone unknown or unpaired.
    if (!bluez.reached || bluez.adapters.empty()) return BluetoothState::NoAdapter;
    const bool anyOn = std::any_of(bluez.adapters.begin(), bluez.adapters.end(),
                                   [](const Adapter& a) { return a.powered; });
    if (!anyOn) return BluetoothState::Off;
    for (const Device& d : bluez.devices) {
        // Addresses match without regard to case, and the first paired device with this address
        // decides the answer.
        if (strcasecmp(d.phone.address.c_str(), address.c_str()) != 0 || !d.phone.paired) continue;
        if (!AdapterPowered(bluez, d.adapter)) return BluetoothState::Off;
        if (phone) *phone = Shown(d);
        return BluetoothState::Ready;
    }
    return BluetoothState::NotPaired;
}
