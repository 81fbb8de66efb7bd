#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

#include "desktop/ChineseTranslations.h"
#include "desktop/ResourceScheme.h"

void DesktopTestShutdown();

// The engine needs one QApplication for the whole run, made after the res: scheme is registered.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    RegisterResourceScheme();
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    InstallChineseTranslations();
    const int result = RUN_ALL_TESTS();
    DesktopTestShutdown(); // the application goes before the QApplication does
    return result;
}
