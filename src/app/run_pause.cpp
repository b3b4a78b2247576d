/*
 * Keeps the event loop running through a timed wait and filters out the user's input during a
 * check run. PauseWithRepaint runs nested event loops until the clock has measured the full wait.
 * A UserInputBlocker hooks itself onto the application object when it is built and unhooks when it
 * is destroyed, so its lifetime is exactly the span that input is blocked. An application object
 * must exist before a blocker is built.
 */
#include "app/run_pause.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace quorbel::app {

// With 200 ms asked and a wake-up at 199 ms, left becomes 1 and one more 1 ms loop runs. Zero or a
// negative value skips the loop and returns at once.
void PauseWithRepaint(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // A precise timer never fires early; the loop still guards the lower
    // bound should a wake-up come a little before the deadline.
    for (qint64 left = milliseconds; left > 0; left = milliseconds - clock.elapsed()) {
        // Each pass gets a fresh loop, and the single-shot timer is bound to that loop as its
        // context, so it only quits the loop it was made for.
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

UserInputBlocker::UserInputBlocker() { QCoreApplication::instance()->installEventFilter(this); }

UserInputBlocker::~UserInputBlocker() { QCoreApplication::instance()->removeEventFilter(this); }

bool UserInputBlocker::eventFilter(QObject* watched, QEvent* event) {
    // Only events from the window system count as spontaneous, so events the program posts or
    // sends itself always pass.
    if (!event->spontaneous()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::Close:
            // Returning true swallows the event, and Close is listed so no window can be shut
            // mid-run.
            return true;
        default:
            return QObject::eventFilter(watched, event);
    }
}

}  // namespace quorbel::app
