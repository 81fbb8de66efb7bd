#include "desktop/PagePrinter.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QWebEnginePage>
#include <QWebEngineView>

CPagePrinter::CPagePrinter(QObject* parent) : QObject(parent), m_printer(QPrinter::HighResolution) {}

bool CPagePrinter::Print(QWidget* parent, QWebEngineView* view)
{
    QPrintDialog dialog(&m_printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() != QDialog::Accepted) return false;
    PrintPage(view);
    return true;
}

void CPagePrinter::PageSetup(QWidget* parent)
{
    QPageSetupDialog dialog(&m_printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    dialog.exec();
}

void CPagePrinter::PrintPage(QWebEngineView* view, const std::function<void(bool)>& done)
{
    // One print at a time: the engine renders into the printer after this returns.
    if (m_printing) {
        if (done) done(false);
        return;
    }
    m_printing = true;
    auto connection = std::make_shared<QMetaObject::Connection>();
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty()) {
        // A PDF file is written by the engine itself: its text stays text (the printer path would
        // hand the printer a picture of each page).
        *connection = connect(view->page(), &QWebEnginePage::pdfPrintingFinished, this,
                              [this, done, connection](const QString&, bool ok) {
                                  disconnect(*connection);
                                  m_printing = false;
                                  if (done) done(ok);
                              });
        view->page()->printToPdf(m_printer.outputFileName(), m_printer.pageLayout(), m_printer.pageRanges());
        return;
    }
    *connection = connect(view, &QWebEngineView::printFinished, this, [this, done, connection](bool ok) {
        disconnect(*connection);
        m_printing = false;
        if (done) done(ok);
    });
    view->print(&m_printer);
}
