/*
 * Keeps a line edit's text to one kind of character. Every change runs Validate, which converts
 * the text to GBK, drops each multi-byte character and each byte the kind rejects, and compares
 * the result with the text. If anything was removed, it puts the filtered text back, beeps and
 * shows a tooltip balloon naming the kind. The m_validating flag stops the setText inside Validate
 * from re-entering through textChanged.
 */
#include "desktop/MaskedEdit.h"

#include <QApplication>
#include <QToolTip>

#include "desktop/GbkText.h"
#include "host/CodePage.h"

CMaskedEdit::CMaskedEdit(QWidget* parent) : QLineEdit(parent)
{
    // textChanged covers typing, pasting and text set by the program.
    connect(this, &QLineEdit::textChanged, this, &CMaskedEdit::Validate);
}

void CMaskedEdit::SetMaskKind(int kind)
{
    m_kind = kind;
    // Re-checks the current text, so a narrower kind removes at once what it no longer accepts.
    Validate();
}

bool CMaskedEdit::Accepts(unsigned char c, int kind)
{
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    switch (kind) {
    case Digits: return digit;
    case Alphanumeric: return digit || letter;
    case Letters: return letter;
    case Printable: return c >= 32 && c < 127;
    case PhoneNumber: return digit || c == '#' || c == '*' || c == '+';
    // A kind outside the enum accepts nothing, so every character is removed.
    default: return false;
    }
}

QString CMaskedEdit::KindName(int kind)
{
    switch (kind) {
    case Digits: return QStringLiteral("数字");
    case Alphanumeric: return QStringLiteral("数字和字母");
    case Letters: return QStringLiteral("字母");
    case Printable: return QStringLiteral("数字、字母或者符号");
    case PhoneNumber: return QStringLiteral("电话号码");
    default: return QString();
    }
}

std::string CMaskedEdit::Filter(const std::string& gbk, int kind)
{
    std::string out;
    for (size_t i = 0; i < gbk.size(); ++i) {
        const auto c = static_cast<unsigned char>(gbk[i]);
        // Skipping the whole character keeps its trail byte from being tested on its own, where it
        // could pass as a letter or digit.
        if (const size_t width = AnsiCharLength(gbk, i); width > 1) {
            i += width - 1; // a multi-byte character goes whole
            continue;
        }
        if (Accepts(c, kind)) out += static_cast<char>(c);
    }
    return out;
}

void CMaskedEdit::Validate()
{
    if (m_validating) return;
    const QString current = text();
    const QString filtered = FromGbk(Filter(ToGbk(current), m_kind));
    // Unchanged text returns before any beep, so valid typing stays silent.
    if (filtered == current) return;
    m_validating = true;
    const int cursor = cursorPosition();
    ++beeps;
    QApplication::beep();
    setText(filtered);
    // The cursor is clamped to the shorter text: "12a3" with the cursor at 4 becomes "123" with
    // the cursor at 3.
    setCursorPosition(std::min<int>(cursor, static_cast<int>(filtered.size())));
    lastBalloonTitle = QStringLiteral("输入无效:");
    lastBalloonText = QStringLiteral("请输入有效的") + KindName(m_kind);
    QToolTip::showText(mapToGlobal(QPoint(width() / 2, height())),
                       QStringLiteral("<b>%1</b><br>%2").arg(lastBalloonTitle, lastBalloonText), this);
    m_validating = false;
}
