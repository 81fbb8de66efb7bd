/*
 * Reserves address space with mmap as inaccessible and opens it one page at a time with mprotect
 * as writes reach further. Reserve must come before Commit, Write or Append, and Release or the
 * destructor unmaps the range.
 */
#include "base/PagedBuffer.h"

#include <cstring>
#include <sys/mman.h>

bool CPagedBuffer::Reserve()
{
    // Any earlier range is given back first, so a second Reserve gives a fresh, empty buffer.
    Release();
    m_pagesCommitted = 0;
    m_size = 0;
    if (m_pageLimit == 0) return false;
    m_reserved = Capacity();
    // With PROT_NONE and MAP_NORESERVE the range cannot be touched until pages are made readable
    // and writable.
    void* base = mmap(nullptr, m_reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) {
        m_reserved = 0;
        return false;
    }
    m_base = static_cast<uint8_t*>(base);
    m_nextPage = m_base;
    return true;
}

void CPagedBuffer::Release()
{
    if (m_base) munmap(m_base, m_reserved);
    m_base = nullptr;
    m_nextPage = nullptr;
    m_pagesCommitted = 0;
    m_reserved = 0;
    m_size = 0;
}

bool CPagedBuffer::Commit(size_t size)
{
    if (!m_base) return false;
    if (size > m_reserved) return false;
    // Pages open in order from the start: Commit(5000) with none committed opens two pages (8192
    // bytes). A failing mprotect keeps the pages opened so far.
    while (static_cast<size_t>(m_pagesCommitted) * kPageSize < size) {
        if (mprotect(m_nextPage, kPageSize, PROT_READ | PROT_WRITE) != 0) return false;
        ++m_pagesCommitted;
        m_nextPage += kPageSize;
    }
    return true;
}

bool CPagedBuffer::Write(size_t offset, const void* data, size_t count)
{
    // Written as a subtraction so that offset + count cannot overflow.
    if (offset > m_reserved || count > m_reserved - offset) return false;
    if (!Commit(offset + count)) return false;
    if (count) std::memcpy(m_base + offset, data, count);
    // The size only grows; rewriting earlier bytes leaves the end where it was.
    if (offset + count > m_size) m_size = offset + count;
    return true;
}

bool CPagedBuffer::Append(const void* data, size_t count) { return Write(m_size, data, count); }
