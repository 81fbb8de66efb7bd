#pragma once
// The navigation bar: page 310 for the whole run; it never writes the status line.
#include "desktop/HtmlView.h"

class CNavbarView : public CHtmlView {
    Q_OBJECT
public:
    explicit CNavbarView(QWidget* parent);
    void InitialUpdate();
    LinkAction Classify(const QString& url) const override;
};
