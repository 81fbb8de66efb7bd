#pragma once
// The emulated infrared layer. Linux has no IrDA stack any more, so devices "in range" are
// folders under one root, and their services are Unix stream sockets:
//
//   <root>/<device id, 8 lower-case hex digits>/name                     device name ("T610")
//   <root>/<id>/ias/<class>/<attribute>   IAS attribute: one type byte (1 integer, 2 octet
//                                         sequence, 3 user string) followed by the value bytes
//   <root>/<id>/svc/<service name>        listening Unix stream socket ("IrDA:IrCOMM", "OBEX")
//
// The root is the environment variable CALYXA_IRDA_DIR when set, else "/tmp/calyxa-irda-<uid>".
// When the root folder does not exist the layer is absent: IrdaSocket fails. A root that is a link,
// another user's folder or one that others may write into counts as absent too.
#include <cstdint>
#include <string>
#include <vector>

struct IrdaDeviceInfo {
    uint32_t id = 0;
    std::string name;
};

std::string IrdaRoot();

// Client side, in the order the infrared socket uses them. Failures answer -1 / false with errno set.
int IrdaSocket();                                                    // a socket of the layer, or -1
bool IrdaEnumDevices(std::vector<IrdaDeviceInfo>& devices, size_t max); // sorted by id; false when none
bool IrdaIasQuery(uint32_t id, const std::string& className, const std::string& attribute, int& type,
                  std::string& value);
bool IrdaSetNineWire(int fd);
bool IrdaConnect(int fd, uint32_t id, const std::string& service);

// Server side: a device placed in range for as long as the object lives.
class IrdaDeviceAdvert {
public:
    IrdaDeviceAdvert() = default;
    IrdaDeviceAdvert(const IrdaDeviceAdvert&) = delete;
    IrdaDeviceAdvert& operator=(const IrdaDeviceAdvert&) = delete;
    ~IrdaDeviceAdvert();

    // Creates <root>/<id>/ with its name; false when that fails.
    bool Place(uint32_t id, const std::string& name);
    void SetIasAttribute(const std::string& className, const std::string& attribute, int type,
                         const std::string& value);
    // A listening socket for the service; answers its fd (accept on it) or -1.
    int Listen(const std::string& service);
    // Takes the device out of range (also done by the destructor).
    void Remove();

private:
    std::string m_dir;
    std::vector<int> m_listeners;
};
