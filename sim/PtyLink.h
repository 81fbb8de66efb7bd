#pragma once
// A pseudo-terminal for the phone: the master end is the phone's, the slave path is the PC's
// serial port. The slave starts in raw mode; a symbolic link may name it.
#include <string>

namespace sim {

struct PtyLink {
    int master = -1;
    std::string slavePath;
};

// False with errno set when no pseudo-terminal could be made.
bool OpenPtyLink(PtyLink& link);
// Makes `linkPath` a symbolic link to `target`, replacing an older link; false when that fails.
bool PointSymlink(const std::string& linkPath, const std::string& target);

} // namespace sim
