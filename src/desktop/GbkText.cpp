#include "desktop/GbkText.h"

#include <QList>

#include "host/CodePage.h"

QString FromGbk(const std::string& gbk)
{
    if (gbk.empty()) return {};
    const std::string utf8 = ConvertCodePage(gbk, kCpAnsi, kCpUtf8);
    if (!utf8.empty()) return QString::fromUtf8(utf8);
    // Damaged GBK: keep the readable single bytes rather than losing the whole text.
    QString out;
    for (unsigned char c : gbk) out += c < 0x80 ? QChar(c) : QChar(0xFFFD);
    return out;
}

std::string ToGbk(const QString& text)
{
    if (text.isEmpty()) return {};
    const QByteArray utf8 = text.toUtf8();
    std::string gbk = ConvertCodePage(std::string(utf8.constData(), static_cast<size_t>(utf8.size())), kCpUtf8, kCpAnsi);
    if (!gbk.empty()) return gbk;
    // Some character has no GBK form: convert one code point at a time.
    gbk.clear();
    for (const uint cp : text.toUcs4()) {
        const QByteArray one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1).toUtf8();
        const std::string part = cp == 0 ? std::string() : ConvertCodePage(one.toStdString(), kCpUtf8, kCpAnsi);
        gbk += part.empty() ? std::string("?") : part;
    }
    return gbk;
}
