/*
 * Decides, from environment variables read before the application exists, whether Qt Quick
 * composes the web views in software, and sets the graphics API to match.
 */
#include "desktop/ViewRendering.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

bool ComposesViewsInSoftware(const QByteArray& engineFlags, bool userChoseBackend)
{
    if (userChoseBackend) return false;
    // simplified() collapses whitespace so each flag is a separate token. Only the exact token
    // matches, so "--disable-gpu-compositing" does not.
    for (const QByteArray& flag : engineFlags.simplified().split(' '))
        if (flag == "--disable-gpu") return true;
    return false;
}

void ChooseViewRendering()
{
    // Either variable counts as the user's own choice.
    const bool userChose = qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
    if (ComposesViewsInSoftware(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), userChose))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
