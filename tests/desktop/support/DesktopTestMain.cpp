/*
 * Sets up the one QApplication that every desktop test in the run shares, then runs all tests and
 * calls beforeQuit while that QApplication is still alive.
 */
#include "DesktopTestMain.h"

#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

#include "desktop/ChineseTranslations.h"
#include "desktop/ResourceScheme.h"
#include "desktop/ViewRendering.h"

int RunDesktopTests(int argc, char** argv, const std::function<void()>& beforeQuit)
{
    testing::InitGoogleTest(&argc, argv);
    // Both of these run before the QApplication is constructed, which the scheme registration
    // requires.
    RegisterResourceScheme();
    ChooseViewRendering();
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    InstallChineseTranslations();
    const int result = RUN_ALL_TESTS();
    // The QApplication is destroyed only when this function returns, so whatever beforeQuit tears
    // down can still use it.
    if (beforeQuit) beforeQuit();
    return result;
}
