#pragma once
// The main view: the frameset 300 with the banner and the content frame "view".
#include "desktop/HtmlView.h"

class CCalyxaView : public CHtmlView {
    Q_OBJECT
public:
    explicit CCalyxaView(QWidget* parent);

    void InitialUpdate();
    // A refresh of the document: only the content frame is loaded again while our frameset is shown.
    void Update();
    LinkAction Classify(const QString& url) const override;

    bool CanGoBack() const { return m_back; }
    bool CanGoForward() const { return m_forward; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void PageInstalled() override;

private:
    bool m_back = false;
    bool m_forward = false;
};
