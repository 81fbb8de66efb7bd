#pragma once
// A phonebook entry: vCard 2.1 text in both directions and the 612-byte contact record.
#include "contacts/VObject.h"

class CVCard : public CVObject {
public:
    std::string Name;     // given name, a space, family name ("San Zhang")
    std::string Email;
    std::string Title;
    std::string Org;
    std::string TelHome;
    std::string TelWork;
    std::string TelCell;
    std::string TelFax;
    std::string TelOther; // also what a plain "TEL" holds

    CVCard() = default;

    void CopyFrom(const CVObject& other) override;
    bool Load(const uint8_t* record, size_t size) override;
    // True only for a vCard that carries an "X-IRMC-LUID" (the fields are filled either way).
    bool ParseText(const std::string& text) override;
    std::string ToText() const override;
    // The phone's card with the nine fields replaced; every other property as the phone wrote it.
    std::string ToTextOver(const std::string& previous) const override;
    bool Store(uint8_t* record, size_t& size) const override;
    // -1 when the names differ, 1 when another field differs, else 0 (Luid and Slot not compared).
    int Compare(const CVObject& other) const override;
    // True when text occurs in one of the nine fields.
    virtual bool Contains(const std::string& text) const;
};
