#pragma once

// Driving the centre's modal dialogs from a test: a button is pressed once
// the dialog's own modal loop runs, and a dialog that a button opens is
// answered when it shows. A dialog missing what the test expects is closed,
// so a failing test cannot hang. A watcher that has not acted when its test
// ends (its dialog never came) is ended by cancelWatchers() in the test's
// cleanup(): it would otherwise act on a later test's dialog with the
// locals of an ended one.

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace ShareDialogRig {

// Owns the watchers of whenShown(); it goes with the application.
inline QObject *watcherOwner()
{
    static QPointer<QObject> owner;
    if (!owner)
        owner = new QObject(qApp);
    return owner;
}

// Ends every watcher that has not acted yet.
inline void cancelWatchers()
{
    qDeleteAll(watcherOwner()->children());
}

// Runs action with the dialog of that object (or class) name once it is the active
// modal window (polls the event loop; gives up after timeoutMs and closes
// whatever modal window is open).
inline void whenShown(const QString &objectName, std::function<void(QDialog *)> action, int timeoutMs = 5000)
{
    auto *timer = new QTimer(watcherOwner());
    auto elapsed = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, action, elapsed, timeoutMs] {
        *elapsed += 10;
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()
            && (dialog->objectName() == objectName
                || QLatin1String(dialog->metaObject()->className()) == objectName)) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            if (dialog)
                dialog->reject();
        }
    });
    timer->start();
}

inline void click(QDialog *dialog, const char *button)
{
    auto *target = dialog->findChild<QPushButton *>(QLatin1String(button));
    if (!target) {
        dialog->reject();
        return;
    }
    QTest::mouseClick(target, Qt::LeftButton);
}

// Types the text as a user does: ASCII on the keyboard, other characters
// committed by the input method, as Chinese text arrives.
inline void typeText(QLineEdit *edit, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(edit, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(edit, &commit);
        }
    }
}

// Types text into the field (after clearing it) and presses the button.
inline void typeAndClick(QDialog *dialog, const char *field, const QString &text, const char *button)
{
    if (auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(field))) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }
    click(dialog, button);
}

} // namespace ShareDialogRig
