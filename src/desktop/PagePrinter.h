#pragma once
// Printing the page shown in the main view: the print dialog (Ctrl+P) and the page set-up, which
// share one printer so the set-up holds for the next print. A PDF file works as the printer.
#include <QObject>
#include <QPrinter>
#include <functional>

class QWidget;
class QWebEngineView;

class CPagePrinter : public QObject {
    Q_OBJECT
public:
    explicit CPagePrinter(QObject* parent = nullptr);

    QPrinter& Printer() { return m_printer; }
    // The print dialog, then the page; false when the user cancelled.
    bool Print(QWidget* parent, QWebEngineView* view);
    void PageSetup(QWidget* parent);
    // Prints without a dialog to the printer as it is set; done(ok) runs when the page is printed.
    void PrintPage(QWebEngineView* view, const std::function<void(bool)>& done = {});

private:
    QPrinter m_printer;
    bool m_printing = false;
};
