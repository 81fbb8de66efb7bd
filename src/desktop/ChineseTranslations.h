#pragma once
// The program speaks Chinese whatever the system's language: Qt's own Chinese catalogues (the
// Debian package qt6-translations-l10n) for the standard dialogs, and our own texts where Qt's
// catalogues have none.
class QMessageBox;
class QFileDialog;

// Installs the catalogues into the application; false when none could be loaded.
bool InstallChineseTranslations();
// The buttons of a message box: 确定, 取消, 是, 否, 中止, 重试, 忽略.
void SetChineseButtonTexts(QMessageBox& box);
// The accept and reject buttons of a file dialog: 打开 or 保存, and 取消.
void SetChineseButtonTexts(QFileDialog& dialog);
