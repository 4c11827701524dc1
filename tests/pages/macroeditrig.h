#pragma once

// The input a user gives the macro editor, as the window system delivers
// it: key events with the xkb key codes of Linux sent to the widget that
// holds the keyboard focus, mouse presses and releases that land on the
// widget under the pointer, pointer entries and wheel turns; and macro files
// written and read without the editor.

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "pages/macroedit/kmacroeditmenu.h"
#include "pages/macroedit/kmacroeditwidget.h"
#include "pages/macroedit/kmacroeditwidgetitem.h"

#include "filetestutils.h"
#include "macrotreerig.h"

#include <QApplication>
#include <QEnterEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

namespace MacroEditTest {

// xkb key codes (evdev + 8) of a PC keyboard.
enum XkbKey : quint32 {
    XkbA = 38,
    XkbB = 56,
    XkbC = 54,
    XkbD = 40,
    XkbTab = 23,
    XkbLeftShift = 50,
    XkbRightShift = 62,
    XkbLeftCtrl = 37,
    XkbRightCtrl = 105,
    XkbLeftAlt = 64,
    XkbRightAlt = 108,
    XkbVolumeUp = 123,
};

inline QString macroPath(const QString &relative)
{
    return MouseConfigControl::getMacroFolderPath() + QLatin1Char('/') + relative;
}

// A macro file with the events and the members given (written as the
// program writes macro files).
inline QString writeMacro(const QString &relative, const QList<MacroItem> &events,
                          const QJsonObject &members = QJsonObject())
{
    QJsonObject file{{"Name", QFileInfo(relative).baseName()}, {"MacroType", 0},
                     {"RepeatTimes", 1}, {"IgnoreDelayTime", 0}};
    for (auto it = members.begin(); it != members.end(); ++it)
        file.insert(it.key(), it.value());
    file.insert("Macro", JsonHandle::macroEventsToJsonArray(events));
    file.insert("MacroLength", events.size());
    const QString path = macroPath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return JsonHandle::writeJsonFile(file, path) ? path : QString();
}

inline QJsonObject fileObject(const QString &path)
{
    return QJsonDocument::fromJson(FileTest::readBytes(path)).object();
}

inline QList<MacroItem> fileEvents(const QString &path)
{
    return JsonHandle::getMacroEvents(path);
}

// A key event as the window system delivers it, to the focused widget.
inline void sendKey(QWidget *window, QEvent::Type type, int qtKey, quint32 xkb,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent event(type, qtKey, modifiers, xkb, 0, 0, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

inline void tapKey(QWidget *window, int qtKey, quint32 xkb, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendKey(window, QEvent::KeyPress, qtKey, xkb, modifiers);
    sendKey(window, QEvent::KeyRelease, qtKey, xkb, modifiers);
}

// A press or release at a point of top, on the widget under the pointer.
inline void mouseAt(QWidget *top, QEvent::Type type, QPoint pos, Qt::MouseButton button)
{
    QWidget *target = MacroTreeTest::targetAt(top, pos);
    if (type == QEvent::MouseButtonPress)
        QTest::mousePress(target, button, {}, pos);
    else
        QTest::mouseRelease(target, button, {}, pos);
}

inline void clickAt(QWidget *top, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    mouseAt(top, QEvent::MouseButtonPress, pos, button);
    mouseAt(top, QEvent::MouseButtonRelease, pos, button);
}

// A click in the middle of a child widget, through the widget under the pointer.
inline void clickOn(QWidget *top, QWidget *child, Qt::MouseButton button = Qt::LeftButton)
{
    clickAt(top, child->mapTo(top, child->rect().center()), button);
}

inline void pointerEnters(QWidget *widget)
{
    const QPointF local = widget->rect().center();
    QEnterEvent event(local, widget->mapTo(widget->window(), local.toPoint()),
                      widget->mapToGlobal(local.toPoint()));
    QApplication::sendEvent(widget, &event);
}

inline void turnWheel(QWidget *widget, int delta)
{
    const QPointF pos = widget->rect().center();
    QWheelEvent event(pos, widget->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

template <typename T = QPushButton>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// A left click on the tree row of a path below the macro root, on the widget
// under the pointer.
inline void clickTreeRow(KMacroTreeWidgetControl *control, const QString &relative)
{
    QTreeWidgetItem *item = control->itemOf(MacroTreeTest::path(relative));
    QVERIFY2(item, qPrintable(relative));
    KMacroTreeWidget *tree = control->treeWidget();
    tree->scrollToItem(item);
    const QRect rect = tree->visualItemRect(item);
    QPoint pos = tree->viewport()->mapTo(tree, QPoint(rect.left() + 100, rect.center().y()));
    QWidget *target = MacroTreeTest::targetAt(tree, pos);
    QTest::mouseClick(target, Qt::LeftButton, {}, pos);
}

// A command of the editor's pop-up on the row at index: the right click
// that opens it, the pointer on "添加" for the second level, the click.
inline void popupCommand(KMacroEditWidget *editor, int row, const char *button)
{
    KMacroEditWidgetItem *item = editor->items().at(row);
    clickOn(editor, item, Qt::RightButton);
    QPushButton *target = child(editor->menu(), button);
    if (!target->isVisible())
        pointerEnters(child(editor->menu(), "mAdd"));
    QVERIFY2(target->isVisible(), button);
    clickOn(editor, target);
}

} // namespace MacroEditTest
