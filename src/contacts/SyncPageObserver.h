#pragma once
// What a synchronisation step shows on a page: the status line, the first-read notice, and the
// page's own progress text while the whole store comes in.
#include <string>

#include "contacts/SyncService.h"

class CSyncPageObserver : public SyncObserver {
public:
    CSyncPageObserver(CProgressSink& page, std::string kind) : m_page(page), m_kind(std::move(kind)) {}

    void FirstRead() override;
    void Fetching(int number, int total) override;
    void Copying(int k, int n) override;
    void Deleting(int k, int n) override;
    void Done() override;
    int OnProgress(uint32_t done, uint32_t total) override { return m_page.OnProgress(done, total); }

private:
    CProgressSink& m_page;
    std::string m_kind;
};
