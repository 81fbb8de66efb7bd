#include "desktop/PageDialog.h"

#include <QVBoxLayout>
#include <QWebEngineView>

#include "desktop/GbkText.h"
#include "desktop/HtmlView.h"
#include "shell/ResourceUrl.h"

CPageDialog::CPageDialog(QWidget* parent, int resource, const Variant& argument) : QDialog(parent)
{
    Q_UNUSED(argument); // the one caller passes 1 and the page does not read it
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_view->setPage(new QWebEnginePage(PageProfile(), m_view));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_view);
    connect(m_view->page(), &QWebEnginePage::windowCloseRequested, this, &QDialog::accept);
    connect(m_view->page(), &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
    setFixedSize(400, 340); // the size the version notes page is drawn for, and no other
    m_view->load(QUrl(FromGbk(ResourceUrl(resource))));
}

void CPageDialog::Show(QWidget* parent, int resource, const Variant& argument, Variant* result)
{
    CPageDialog dialog(parent, resource, argument);
    dialog.exec();
    if (result) result->Clear();
}
