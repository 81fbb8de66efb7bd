/*
 * Navigation bar view: loads resource 310 on its first update and sorts links by scheme into
 * dispatch, upload or plain navigation.
 */
#include "desktop/NavbarView.h"

CNavbarView::CNavbarView(QWidget* parent) : CHtmlView(PageView::Navbar, parent) {}

void CNavbarView::InitialUpdate() { NavigateToResource(310); }

CHtmlView::LinkAction CNavbarView::Classify(const QString& url) const
{
    const QString scheme = SchemeOf(url);
    if (scheme == QLatin1String("app")) return LinkAction::Dispatch;
    if (scheme == QLatin1String("upload")) return LinkAction::Upload;
    return LinkAction::Navigate;
}
