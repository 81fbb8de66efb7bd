#pragma once
// An edit field that accepts one kind of character and says so: a beep and a balloon
// "输入无效:" / "请输入有效的<kind>" whenever it removes something.
#include <QLineEdit>
#include <string>

class CMaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    enum Kind { Digits = 0, Alphanumeric = 1, Letters = 2, Printable = 3, PhoneNumber = 4 };

    explicit CMaskedEdit(QWidget* parent = nullptr);
    void SetMaskKind(int kind);
    int MaskKind() const { return m_kind; }

    // The text with what the kind does not accept removed; GBK double-byte characters always go.
    static std::string Filter(const std::string& gbk, int kind);
    static bool Accepts(unsigned char c, int kind);
    static QString KindName(int kind);

    // The last balloon shown (title, text), for whoever checks the field.
    QString lastBalloonTitle, lastBalloonText;
    int beeps = 0;

private:
    void Validate();

    int m_kind = Digits;
    bool m_validating = false;
};
