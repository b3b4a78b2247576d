// What keeps the window alive but untouchable while a check run pauses.
#pragma once

#include <QObject>

namespace quorbel::app {

// Pauses for at least `milliseconds` while the event loop goes on, so the
// window repaints; pair it with a UserInputBlocker so the user cannot start
// anything meanwhile.
void PauseWithRepaint(int milliseconds);

// While it lives, every input that comes from the user (mouse, keys, wheel,
// touch, closing a window) is dropped, in every window of the program. Events
// the program sends itself pass.
class UserInputBlocker : public QObject {
public:
    UserInputBlocker();
    ~UserInputBlocker() override;

    UserInputBlocker(const UserInputBlocker&) = delete;
    UserInputBlocker& operator=(const UserInputBlocker&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quorbel::app
