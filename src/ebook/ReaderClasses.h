#pragma once
// The compiled reader classes that go into every e-book, built from reader/ and embedded at build
// time (the generated ReaderClasses.cpp). Resources 193 to 199 are "Reader.class", "a.class" ...
// "f.class"; a number the reader does not need has no class.
#include <cstddef>
#include <cstdint>

constexpr int kFirstReaderResource = 193;
constexpr int kLastReaderResource = 199;

struct ReaderClass {
    const uint8_t* data;
    size_t size;
};

// The class of a resource number, or data null when there is none.
ReaderClass FindReaderClass(int resource);
