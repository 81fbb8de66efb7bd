/*
 * Names a file's type in Chinese for the list. A MIME type matched by extension gives its Chinese
 * comment when the database's Chinese and English comments differ, cached by type name. Otherwise
 * a built-in table keyed by lower-case suffix answers, and failing that the upper-cased suffix
 * followed by "文件".
 */
#include "desktop/FileTypeName.h"

#include <QHash>
#include <QLocale>
#include <QMimeDatabase>

namespace {
struct OwnName {
    const char* suffix;
    const char16_t* name;
};
// The types found on the phone and in what is sent to it, for a MIME database without Chinese.
const OwnName kOwnNames[] = {
    {"jpg", u"JPEG 图像"},      {"jpeg", u"JPEG 图像"},    {"gif", u"GIF 图像"},
    {"png", u"PNG 图像"},       {"bmp", u"BMP 图像"},      {"wbmp", u"WBMP 图像"},
    {"mid", u"MIDI 音频"},      {"midi", u"MIDI 音频"},    {"imy", u"iMelody 铃声"},
    {"emy", u"eMelody 铃声"},   {"amr", u"AMR 音频"},      {"wav", u"WAV 音频"},
    {"mp3", u"MP3 音频"},       {"mmf", u"SMAF 音频"},     {"xmf", u"XMF 音频"},
    {"mxmf", u"XMF 音频"},      {"3gp", u"3GPP 视频"},     {"mp4", u"MPEG-4 视频"},
    {"jar", u"Java 应用程序"},  {"jad", u"Java 应用描述"}, {"thm", u"主题"},
    {"vcf", u"电子名片"},       {"vcs", u"日历项"},        {"txt", u"文本文档"},
};

// QMimeType describes itself in the default locale's language.
QString SystemChineseName(const QMimeType& type)
{
    // Reads the comment under the C locale and under the China locale, then restores the previous
    // default; a Chinese comment equal to the English one counts as missing.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    const QString english = type.comment();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString chinese = type.comment();
    QLocale::setDefault(before);
    return chinese != english ? chinese : QString();
}
} // namespace

QString ChineseFileTypeName(const QString& fileName)
{
    static QMimeDatabase db;
    static QHash<QString, QString> systemNames; // by type name: the locale switch is not free
    // Only the text after the last dot, lower-cased: "a.b.JPG" gives "jpg"; a name without a dot
    // has no suffix and ends as plain "文件".
    const QString suffix = fileName.contains(QLatin1Char('.')) ? fileName.section(QLatin1Char('.'), -1).toLower() : QString();
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isDefault()) {
        auto known = systemNames.find(type.name());
        // An empty result is cached too, so a type without Chinese text skips the locale switch
        // next time and falls through to the table.
        if (known == systemNames.end()) known = systemNames.insert(type.name(), SystemChineseName(type));
        if (!known->isEmpty()) return *known;
    }
    for (const OwnName& own : kOwnNames)
        if (suffix == QLatin1String(own.suffix)) return QString::fromUtf16(own.name);
    return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
}
