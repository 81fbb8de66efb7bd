#pragma once
// The drawn half of the two progress dialogs: five lines and two bars (CProgressDlg, 250 x 101
// dialog units) or three lines and one bar (CSimpleProgressDlg, 204 x 85), and the Cancel button.
#include <QDialog>
#include <functional>

#include "host/Host.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CProgressWindowQt : public QDialog, public ProgressWindow {
    Q_OBJECT
public:
    CProgressWindowQt(bool simple, QWidget* parent);

    void SetCaption(const std::string& text) override;
    void SetLine(int index, const std::string& text, bool compactPath) override;
    void SetBar(int index, uint32_t total, uint32_t done) override;
    void ShowBar(int index, bool show) override;
    void EnableCancel(bool enable) override;
    void RunModal(const std::function<void()>& onOpen, const std::function<void()>& onCancel,
                  const std::function<bool()>& mayClose) override;
    void Close() override;

    QLabel* Line(int index) const;
    QProgressBar* Bar(int index) const;
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void reject() override; // Escape and the close box

private:
    void Post(std::function<void()> f);

    bool m_simple;
    QLabel* m_lines[5] = {};
    QProgressBar* m_bars[2] = {};
    QPushButton* m_cancel = nullptr;
    std::function<void()> m_onCancel;
    std::function<bool()> m_mayClose;
};
