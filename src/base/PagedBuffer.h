#pragma once
#include <cstddef>
#include <cstdint>

// A region of address space of up to m_pageLimit pages of 4,096 bytes, filled from its start; a
// page becomes usable (is committed) when a write first reaches it. Writes go through Write or
// Append, which commit the pages they need and fail, writing nothing, when the write would pass the
// page limit. Owned by the one thread that fills it.
class CPagedBuffer {
public:
    static constexpr size_t kPageSize = 4096;

    explicit CPagedBuffer(unsigned pageLimit = 0) : m_pageLimit(pageLimit) {}
    ~CPagedBuffer() { Release(); }
    CPagedBuffer(const CPagedBuffer&) = delete;
    CPagedBuffer& operator=(const CPagedBuffer&) = delete;

    // Reserves m_pageLimit pages (none usable yet); false when the space cannot be had.
    bool Reserve();
    // Gives the whole range back.
    void Release();

    // Makes the first size bytes usable; false when that passes the limit or committing fails.
    bool Commit(size_t size);
    // Writes bytes at offset; false (and nothing written) when they do not fit.
    bool Write(size_t offset, const void* data, size_t count);
    // Writes bytes after the last byte written so far.
    bool Append(const void* data, size_t count);

    uint8_t* Data() const { return m_base; }
    size_t Size() const { return m_size; } // end of the furthest write
    size_t Capacity() const { return static_cast<size_t>(m_pageLimit) * kPageSize; }

    unsigned m_pageLimit = 0;      // pages that may ever be committed; set before Reserve
    unsigned m_pagesCommitted = 0; // pages committed so far
    uint8_t* m_nextPage = nullptr; // first page not yet committed
    uint8_t* m_base = nullptr;     // start of the reserved range; null when reserving failed

private:
    size_t m_reserved = 0; // bytes reserved by the last Reserve
    size_t m_size = 0;
};
