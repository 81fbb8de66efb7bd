// The window as a user handles it: Chinese buttons on message boxes and file dialogs, the caption
// band's double click, Alt+F4, and the size and position kept between runs.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "DesktopFixture.h"
#include "desktop/FileDialogEx.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/QtHost.h"
#include "desktop/WindowPlacement.h"
#include "shell/CalyxaDoc.h"

namespace {

// Runs once the next modal dialog is up: hands it to `act`, which closes it.
void WhenModalShown(const std::function<void(QWidget*)>& act)
{
    // The timer has no parent and polls every 50 ms, because the caller goes straight on into a
    // call that shows the dialog and returns only once the dialog is closed; the checks therefore
    // run from that call's own event loop, and deleteLater frees the timer afterwards.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // A tick that comes before the dialog exists, or while it is still hidden, does nothing
        // and waits for the next tick.
        if (!modal || !modal->isVisible()) return;
        // The timer is stopped before act runs, so act is called only once.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start(50);
}

QStringList ButtonTexts(QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* b : box->buttons()) texts << b->text();
    // Sorting makes the comparison ignore the order in which the box lays out its buttons; the
    // expected lists are written sorted as well, for example 否 before 是.
    texts.sort();
    return texts;
}

} // namespace

TEST_F(DesktopTest, MessageBoxButtonsAreChinese)
{
    QtHost& host = App().Host();
    // With boxHook cleared, host.MessageBox is expected to put up a real QMessageBox for the
    // callback to find; the saved hook is put back once every case has run.
    const auto hook = host.boxHook;
    host.boxHook = nullptr;
    struct Case {
        BoxButtons buttons;
        QStringList texts; // sorted
        const char* press;
        int answer;
    } cases[] = {
        {BoxButtons::YesNo, {QStringLiteral("否"), QStringLiteral("是")}, "是", IDYES},
        {BoxButtons::Ok, {QStringLiteral("确定")}, "确定", IDOK},
        {BoxButtons::OkCancel, {QStringLiteral("取消"), QStringLiteral("确定")}, "取消", IDCANCEL},
        {BoxButtons::AbortRetryIgnore, {QStringLiteral("中止"), QStringLiteral("忽略"), QStringLiteral("重试")}, "重试", IDRETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        QStringList shown;
        // This must be armed before MessageBox is called, which blocks until a button is pressed;
        // shown and c are captured by reference and are still alive while that call runs.
        WhenModalShown([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            shown = ButtonTexts(box);
            if (c.buttons == BoxButtons::YesNo) SaveScreenshot(box, QStringLiteral("question-box-chinese-buttons"));
            // Only the button whose text equals press is clicked; for OkCancel that is 取消, so the
            // answer must be IDCANCEL, which proves the Chinese labels map back to the right
            // return codes.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8(c.press)) b->click();
        });
        const int answer = host.MessageBox(
            ToGbk(QStringLiteral("程序正在工作，如果现在退出，可能会丢失数据，请确认是否强制退出?")),
            BoxIcon::Question, c.buttons);
        EXPECT_EQ(shown, c.texts);
        EXPECT_EQ(answer, c.answer);
    }
    host.boxHook = hook;
}

TEST_F(DesktopTest, FileDialogsAreChinese)
{
    // Each pass builds an open dialog when open is true and a save dialog when it is false.
    for (bool open : {true, false}) {
        SCOPED_TRACE(open);
        CFileDialogEx dialog(open, QStringLiteral("导入"), {{"CSV (*.csv)", "*.csv"}}, false, QString(),
                             QStringLiteral("csv"), &Frame());
        QString accept, reject, fileName;
        WhenModalShown([&](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(fd, nullptr);
            accept = fd->labelText(QFileDialog::Accept);
            reject = fd->labelText(QFileDialog::Reject);
            // The FileName label is only checked for containing 文件, since its exact wording comes
            // from Qt's translation.
            fileName = fd->labelText(QFileDialog::FileName); // Qt's own catalogue
            fd->reject();
        });
        // Rejecting the dialog must make DoModal return 2 in both modes.
        EXPECT_EQ(dialog.DoModal(), 2);
        EXPECT_EQ(accept, open ? QStringLiteral("打开") : QStringLiteral("保存"));
        EXPECT_EQ(reject, QStringLiteral("取消"));
        EXPECT_TRUE(fileName.contains(QStringLiteral("文件"))) << fileName.toStdString();
    }
}

TEST_F(DesktopTest, CaptionDoubleClickMaximisesAndRestores)
{
    CMainFrame& frame = Frame();
    frame.showNormal();
    // Starting from a normal window means the first double click has to maximise it.
    ASSERT_TRUE(WaitUntil([&] { return !frame.isMaximized(); }));
    // The point lies halfway across the width and halfway down the CSkinFrame::kCaption band.
    const QPoint band(frame.width() / 2, CSkinFrame::kCaption / 2);
    QTest::mouseDClick(&frame, Qt::LeftButton, Qt::NoModifier, band);
    EXPECT_TRUE(WaitUntil([&] { return frame.isMaximized(); }));
    // The second double click, made inside the band of the now maximised window, must restore it;
    // isVisible confirms the double clicks neither closed nor hid the window.
    QTest::mouseDClick(&frame, Qt::LeftButton, Qt::NoModifier, QPoint(frame.width() / 2, CSkinFrame::kCaption / 2 + 2));
    EXPECT_TRUE(WaitUntil([&] { return !frame.isMaximized(); }));
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(DesktopTest, AltF4ClosesAsTheCloseCommandDoes)
{
    // While busy the close asks first; answering no keeps the window, which shows the key arrived.
    CMainFrame& frame = Frame();
    // If several actions carry Alt+F4, the last one found is kept.
    QAction* altF4 = nullptr;
    for (QAction* a : frame.actions())
        if (a->shortcut() == QKeySequence(Qt::ALT | Qt::Key_F4)) altF4 = a;
    ASSERT_NE(altF4, nullptr);
    // A WindowShortcut fires only while the frame's window is active, which is why the window is
    // activated first below.
    EXPECT_EQ(altF4->shortcutContext(), Qt::WindowShortcut);
    Record().boxes.clear();
    // The single queued answer, IDNO, declines the forced exit.
    Record().boxAnswers = {IDNO};
    {
        // The session counts as busy until this block ends, so the close must ask for
        // confirmation.
        CBusyState::Scope busy(Session().Busy());
        // The key itself when the window has the focus (a headless display may give it none).
        frame.activateWindow();
        if (QTest::qWaitForWindowActive(&frame, 2000)) QTest::keyClick(&frame, Qt::Key_F4, Qt::AltModifier);
        else altF4->trigger();
    }
    // Exactly one box shows that the key went through the busy confirmation once.
    ASSERT_EQ(Record().boxes.size(), 1u);
    EXPECT_EQ(Record().boxes[0], "程序正在工作，如果现在退出，可能会丢失数据，请确认是否强制退出?");
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(DesktopTest, WindowPlacementIsKeptInTheProfile)
{
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"10,20,900,700,0", true}, {"10,20,900,700,1", true}, {"-5,0,800,600,0", true},
        {"10,20,900,700", false},  {"10,20,100,700,0", false}, {"a,20,900,700,0", false},
        {"10,20,900,700,2", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::FromText(QString::fromLatin1(c.text)).has_value(), c.valid) << c.text;

    CMainFrame& frame = Frame();
    frame.showNormal();
    WaitUntil([&] { return !frame.isMaximized(); });
    const QRect screen = frame.screen()->availableGeometry();
    const QRect wanted(screen.left() + 40, screen.top() + 30, 900, 640);
    frame.setGeometry(wanted);
    // Only the size is waited for and compared later; the position the window ends up at is not
    // checked.
    WaitUntil([&] { return frame.geometry().size() == wanted.size(); });
    StoreWindowPlacement(frame);
    const auto stored = StoredWindowPlacement();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->normal.size(), wanted.size());
    EXPECT_FALSE(stored->maximised);

    // A window left where no screen is any more opens where a new one would.
    TheHost().WriteProfileString("Settings", "WindowPlacement", "50000,50000,800,600,0");
    EXPECT_FALSE(StoredWindowPlacement().has_value());
}
