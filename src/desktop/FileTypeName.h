#pragma once
// The file list's type column in Chinese, whatever language the desktop runs in: the system MIME
// database's Chinese description, else our own for the types a phone holds, else "<EXT> 文件".
#include <QString>

QString ChineseFileTypeName(const QString& fileName);
