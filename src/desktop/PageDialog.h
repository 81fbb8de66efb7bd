#pragma once
// The modal HTML dialog: a page resource in a window of its own, closed by the page's window.close().
#include <QDialog>

#include "host/Variant.h"

class QWebEngineView;

class CPageDialog : public QDialog {
    Q_OBJECT
public:
    CPageDialog(QWidget* parent, int resource, const Variant& argument);
    static void Show(QWidget* parent, int resource, const Variant& argument, Variant* result);
    QWebEngineView* View() const { return m_view; }

private:
    QWebEngineView* m_view;
};
