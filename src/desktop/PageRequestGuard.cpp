/*
 * Blocks each profile request that Allows refuses.
 */
#include "desktop/PageRequestGuard.h"

#include <QUrl>

bool CPageRequestGuard::Allows(const QUrl& url, const QUrl& initiator)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("qrc")) return false;
    // res: passes for an empty or invalid initiator, or one that is itself res:; every other
    // scheme but qrc passes.
    if (scheme == QLatin1String("res"))
        return initiator.isEmpty() || !initiator.isValid() || initiator.scheme() == QLatin1String("res");
    return true;
}

void CPageRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!Allows(info.requestUrl(), info.initiator())) info.block(true);
}
