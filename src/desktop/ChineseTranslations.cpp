/*
 * Loads Qt's Chinese translation catalogues into the application and sets Chinese texts directly
 * on message-box and file-dialog buttons.
 */
#include "desktop/ChineseTranslations.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

bool InstallChineseTranslations()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool any = false;
    for (const char* name : {"qtbase_zh_CN", "qtwebengine_zh_CN"}) {
        // Each translator is parented to the application so it lives as long; one that fails to
        // load is deleted, and the result is true if either catalogue loaded.
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QString::fromLatin1(name), folder)) {
            QCoreApplication::installTranslator(translator);
            any = true;
        } else {
            delete translator;
        }
    }
    return any;
}

void SetChineseButtonTexts(QMessageBox& box)
{
    static const struct {
        QMessageBox::StandardButton button;
        const char16_t* text;
    } kTexts[] = {
        {QMessageBox::Ok, u"确定"},    {QMessageBox::Cancel, u"取消"}, {QMessageBox::Yes, u"是"},
        {QMessageBox::No, u"否"},      {QMessageBox::Abort, u"中止"},  {QMessageBox::Retry, u"重试"},
        {QMessageBox::Ignore, u"忽略"},
    };
    // button returns null for a button the box lacks, so only the box's own buttons are renamed.
    for (const auto& t : kTexts)
        if (QAbstractButton* b = box.button(t.button)) b->setText(QString::fromUtf16(t.text));
}

void SetChineseButtonTexts(QFileDialog& dialog)
{
    // The accept label follows the accept mode at the time of the call, so the mode must be set
    // first.
    dialog.setLabelText(QFileDialog::Accept, dialog.acceptMode() == QFileDialog::AcceptOpen ? QStringLiteral("打开")
                                                                                            : QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
}
