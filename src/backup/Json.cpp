/*
 * Writes JSON text in one pass: JsonString quotes and escapes a single string, and JsonWriter
 * appends keys, values and containers to one buffer, with m_needComma placing the commas between
 * siblings. Nothing checks that Begin and End calls pair up or that keys fall inside objects;
 * callers keep that order.
 */
#include "backup/Json.h"

#include <cstdio>

std::string JsonString(const std::string& utf8)
{
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

void JsonWriter::Separate()
{
    if (m_needComma) m_out += ",";
    m_needComma = true;
}

JsonWriter& JsonWriter::BeginObject()
{
    Separate();
    m_out += "{";
    m_needComma = false;
    return *this;
}

JsonWriter& JsonWriter::EndObject()
{
    m_out += "}";
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::BeginArray()
{
    Separate();
    m_out += "[";
    m_needComma = false;
    return *this;
}

JsonWriter& JsonWriter::EndArray()
{
    m_out += "]";
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::Key(const std::string& name)
{
    Separate();
    m_out += JsonString(name) + ":";
    // The value after a key follows the colon without a comma.
    m_needComma = false;
    return *this;
}

JsonWriter& JsonWriter::Text(const std::string& utf8)
{
    Separate();
    m_out += JsonString(utf8);
    return *this;
}

JsonWriter& JsonWriter::Number(long long value)
{
    Separate();
    m_out += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value)
{
    Separate();
    m_out += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null()
{
    Separate();
    m_out += "null";
    return *this;
}
