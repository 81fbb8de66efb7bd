#pragma once
// The base of the objects that carry one phone record (a contact or a note): its IrMC
// identifier, its slot in a record store, and the conversions to text and to the stored record.
#include <cstddef>
#include <cstdint>
#include <string>

class CVObject {
public:
    std::string Luid; // the phone's IrMC identifier; empty when never on the phone
    int32_t Slot = -1; // slot in its record store; -1 when not stored

    CVObject() = default;
    virtual ~CVObject() = default;

    virtual void CopyFrom(const CVObject& other) = 0;
    virtual bool Load(const uint8_t* record, size_t size) = 0;
    // Reads "X-IRMC-LUID"; true when the object now has one.
    virtual bool ParseText(const std::string& text);
    virtual std::string ToText() const = 0;
    // The text to write over the phone's record as last read (`previous`): what the object holds
    // replaces its part of it. By default the object's own text.
    virtual std::string ToTextOver(const std::string& previous) const
    {
        (void)previous;
        return ToText();
    }
    // record null: a size query (size receives the record size).
    virtual bool Store(uint8_t* record, size_t& size) const = 0;
    virtual int Compare(const CVObject& other) const = 0;

protected:
    CVObject(const CVObject&) = default;
    CVObject& operator=(const CVObject&) = default;
};
