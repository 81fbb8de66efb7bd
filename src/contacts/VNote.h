#pragma once
// A note (vNote 1.1). Notes only go to the phone; they are never kept in a record store.
#include "contacts/VObject.h"

class CVNote : public CVObject {
public:
    std::string Body; // lines separated by CR LF

    CVNote() = default;

    void CopyFrom(const CVObject& other) override;
    bool Load(const uint8_t* record, size_t size) override;
    bool ParseText(const std::string& text) override; // the whole text becomes the body
    std::string ToText() const override;
    bool Store(uint8_t* record, size_t& size) const override;
    int Compare(const CVObject& other) const override;
};
