/*
 * Checks how a ToolWindow reacts to keys and to being closed, using a small subclass that records
 * each ApplyControls call. Closing is reported to a handler shared by all tool windows; the
 * fixture installs one that counts the call and deletes the window through the fixture's pointer.
 * Deletion is deferred, so tests flush it by hand before checking that the object is gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>

#include "platform/ui/ToolWindow.h"

namespace {

class SampleToolWindow : public ToolWindow {
public:
    explicit SampleToolWindow(QWidget* frame) : ToolWindow(frame, "Построение линий"), edit(new QLineEdit(this)) {}
    void EnableToolKeys(bool on) { SetToolKeys(on); }

    QLineEdit* edit;
    int applied = 0;
    std::string appliedText;

protected:
    void ApplyControls() override {
        ++applied;
        appliedText = edit->text().toStdString();
    }
};

void Press(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Objects given to deleteLater normally die when control returns to the event loop, which these
// tests do not run, so their deletion events are delivered here.
void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The frame side: one pointer to its open window, cleared and deleted on close.
class ToolWindowTest : public ::testing::Test {
protected:
    ToolWindowTest() {
        // The handler captures this but is static, so the destructor has to remove it before the
        // fixture goes away.
        ToolWindow::SetCloseHandler([this](ToolWindow&) {
            ++closes;
            DeleteToolWindow(window);
        });
        frame.show();
    }
    ~ToolWindowTest() override {
        ToolWindow::SetCloseHandler(nullptr);
        // The pointer is already null here if the test closed its window; otherwise the window is
        // deleted while the frame still exists.
        DeleteToolWindow(window);
        RunDeferredDeletes();
    }

    QMainWindow frame;
    SampleToolWindow* window = nullptr;
    int closes = 0;
};

TEST_F(ToolWindowTest, EscapeAndTheCloseBoxCloseThroughTheFrameOnce) {
    for (const char* how : {"escape in a control", "escape on the window", "close box"}) {
        closes = 0;
        OpenToolWindow(window, &frame);
        // QPointer becomes null when the object is destroyed, which tells real deletion apart from
        // the mere clearing of window.
        QPointer<SampleToolWindow> alive = window;
        const std::string way = how;
        if (way == "escape in a control") Press(window->edit, Qt::Key_Escape);
        else if (way == "escape on the window") Press(window, Qt::Key_Escape);
        else window->close();
        EXPECT_EQ(closes, 1) << how;
        EXPECT_EQ(window, nullptr) << how;  // the frame's pointer is cleared first
        RunDeferredDeletes();
        EXPECT_TRUE(alive.isNull()) << how;
    }
}

TEST_F(ToolWindowTest, EnterAppliesTheControlsAndKeepsTheWindowOpen) {
    OpenToolWindow(window, &frame);
    window->edit->setText("2.5");
    window->edit->setFocus();
    // Return goes to the edit and the keypad's Enter to the window itself; each must apply once,
    // giving 2.
    Press(window->edit, Qt::Key_Return);
    Press(window, Qt::Key_Enter);
    EXPECT_EQ(window->applied, 2);
    EXPECT_EQ(window->appliedText, "2.5");
    EXPECT_EQ(closes, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(frame.focusWidget(), &frame);  // the focus went to the frame
}

TEST_F(ToolWindowTest, OneWindowOfAKindAndKeysOfOtherWindowsAreLeftAlone) {
    SampleToolWindow& first = OpenToolWindow(window, &frame);
    EXPECT_EQ(&OpenToolWindow(window, &frame), &first);

    // Belongs to the frame and not to the tool window, so its Escape and Return must neither close
    // nor apply anything.
    QLineEdit outside(&frame);
    Press(&outside, Qt::Key_Escape);
    Press(&outside, Qt::Key_Return);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(first.applied, 0);

    first.EnableToolKeys(false);
    Press(first.edit, Qt::Key_Return);
    EXPECT_EQ(first.applied, 0);
    first.reject();  // every other way of closing still goes through the frame
    EXPECT_EQ(closes, 1);
}

TEST(ToolWindow, WithoutAFrameHandlerClosingOnlyHides) {
    ToolWindow::SetCloseHandler(nullptr);
    QMainWindow frame;
    // Lives on the stack, so closing must leave the object intact; it is still queried after
    // Escape.
    SampleToolWindow window(&frame);
    window.show();
    Press(window.edit, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
