#pragma once
#include <cstdint>
#include <string>

#include "host/SystemTime.h"

// The answer of a value query: empty, a 32-bit integer, a text (GBK), a boolean or a date.
//
// A text is TEXT: the page escapes it where it enters the page, so phone, file, message and web
// data may go in as they are. Only a page module's own markup (links, pictures, colours it builds
// itself, with HtmlEscape around every outside part) is marked with FromMarkup/SetMarkup; it still
// has the type Text and AsText gives its source. Nothing else ever reaches a page unescaped.
class Variant {
public:
    enum class Type { Empty, Int, Text, Bool, Date };

    Variant() = default;
    static Variant FromInt(int32_t v) { Variant r; r.m_type = Type::Int; r.m_int = v; return r; }
    static Variant FromText(std::string v) { Variant r; r.m_type = Type::Text; r.m_text = std::move(v); return r; }
    static Variant FromMarkup(std::string v) { Variant r = FromText(std::move(v)); r.m_markup = true; return r; }
    static Variant FromBool(bool v) { Variant r; r.m_type = Type::Bool; r.m_int = v ? 1 : 0; return r; }
    static Variant FromDate(const SystemTime& v) { Variant r; r.m_type = Type::Date; r.m_date = v; return r; }

    void SetInt(int32_t v) { *this = FromInt(v); }
    void SetText(std::string v) { *this = FromText(std::move(v)); }
    void SetMarkup(std::string v) { *this = FromMarkup(std::move(v)); }
    void SetBool(bool v) { *this = FromBool(v); }
    void SetDate(const SystemTime& v) { *this = FromDate(v); }
    void Clear() { *this = Variant(); }

    Type type() const { return m_type; }
    bool IsEmpty() const { return m_type == Type::Empty; }
    bool IsMarkup() const { return m_type == Type::Text && m_markup; }
    int32_t AsInt() const { return m_int; }
    bool AsBool() const { return m_int != 0; }
    const std::string& AsText() const { return m_text; }
    const SystemTime& AsDate() const { return m_date; }

private:
    Type m_type = Type::Empty;
    int32_t m_int = 0;
    std::string m_text;
    bool m_markup = false;
    SystemTime m_date;
};
