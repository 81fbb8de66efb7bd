#pragma once
// A small JSON writer for --json output: objects and arrays built in order, texts given as UTF-8.
#include <string>

std::string JsonString(const std::string& utf8);

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(const std::string& name);
    JsonWriter& Text(const std::string& utf8);
    JsonWriter& Number(long long value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    const std::string& Result() const { return m_out; }

private:
    void Separate();
    std::string m_out;
    bool m_needComma = false;
};
