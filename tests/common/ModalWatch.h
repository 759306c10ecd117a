// ModalWatch: runs a test's action on the next modal window as soon as it shows, so a
// test that opens a modal dialog never waits on a user. The watch stops when it fires or
// when it goes out of scope.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            timer_.stop();
            fired_ = true;
            act_(modal);
        });
        timer_.start();
    }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    // Whether a modal window showed and the action ran.
    bool Fired() const { return fired_; }

private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    bool fired_ = false;
};
