#pragma once
#include <string>

// Plays the tune at an address (a local file, or a web address fetched into the cache first) through
// the host's player without waiting for its end; tells the user when it cannot be played.
bool PlayTuneAt(const std::string& url);
