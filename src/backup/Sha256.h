#pragma once
// SHA-256 of a file as 64 lowercase hexadecimal digits (OpenSSL); empty when it cannot be read.
#include <string>

std::string Sha256OfFile(const std::string& path);
