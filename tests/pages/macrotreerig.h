#pragma once

// A macro tree on screen (offscreen platform) with its controller, over the
// macro root of the test's data root, and the input a user gives it: clicks
// and right-clicks that land on the widget under the pointer, as they would.

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "pages/macrotree/kmacromenumovefolder.h"
#include "pages/macrotree/kmacrotreewidget.h"
#include "pages/macrotree/kmacrotreewidgetcontrol.h"
#include "pages/macrotree/kmacrotreewidgetitem.h"
#include "pages/macrotree/kmacrotreewidgetwithoutsharecontrol.h"

#include "filetestutils.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTest>

#include <memory>

namespace MacroTreeTest {

inline QString root()
{
    return MouseConfigControl::getMacroFolderPath();
}

inline QString path(const QString &relative)
{
    return relative.isEmpty() ? root() : root() + QLatin1Char('/') + relative;
}

// Writes a macro file with the title; files and folders get modification
// times one minute apart in the order they are made, so the walk's order is
// the order of the fixture.
class Files
{
public:
    QString macro(const QString &relative, const QString &name)
    {
        const QString p = path(relative);
        FileTest::writeBytes(p, QJsonDocument(QJsonObject{{"Name", name}, {"MacroType", 0}}).toJson());
        stamp(p);
        return p;
    }
    QString file(const QString &relative, const QByteArray &bytes)
    {
        const QString p = path(relative);
        FileTest::writeBytes(p, bytes);
        stamp(p);
        return p;
    }
    QString folder(const QString &relative)
    {
        const QString p = path(relative);
        QDir().mkpath(p);
        return p;
    }
    // Folders are stamped after their files were written (a new file changes
    // its folder's time).
    void stamp(const QString &p)
    {
        const QDateTime time = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(60 * ++m_clock);
        QVERIFY(FileTest::setModificationTime(p, time));
    }

private:
    int m_clock = 0;
};

// Every entry below the macro root, relative and sorted, hidden ones included.
inline QStringList disk()
{
    QStringList entries;
    QDirIterator it(root(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(root().size() + 1);
    entries.sort();
    return entries;
}

// The deepest widget at a point of top that takes mouse input.
inline QWidget *targetAt(QWidget *top, QPoint &pos)
{
    QWidget *target = top->childAt(pos);
    if (!target)
        return top;
    pos = target->mapFrom(top, pos);
    return target;
}

struct Rig
{
    // tickLimit 0: the macro page's controller; else the chooser's.
    explicit Rig(int tickLimit = 0)
    {
        if (tickLimit > 0)
            control = std::make_unique<KMacroTreeWidgetWithoutShareControl>(nullptr, tickLimit);
        else
            control = std::make_unique<KMacroTreeWidgetControl>();
        tree.setStyleSheet(macroTreeStyleSheet());
        tree.setHeaderHidden(true);
        tree.resize(380, 700);
        tree.show();
        exposed = QTest::qWaitForWindowExposed(&tree);
    }

    void attach() { control->setTreeWidget(&tree, true); }

    KMacroTreeWidgetWithoutShareControl *chooser() const
    {
        return static_cast<KMacroTreeWidgetWithoutShareControl *>(control.get());
    }

    QTreeWidgetItem *item(const QString &relative) const { return control->itemOf(path(relative)); }
    KMacroTreeWidgetItem *row(const QString &relative) const { return control->rowOf(path(relative)); }

    // The tree's rows, top to bottom, as "relative path" with two blanks of
    // indentation per level (collapsed branches included).
    QStringList rows() const
    {
        QStringList result;
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
            result << QString(2 * depth, QLatin1Char(' '))
                          + control->pathOf(item).mid(root().size() + 1);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            walk(tree.topLevelItem(i), 0);
        return result;
    }

    // A left click at x on the row of the path, landing on the widget under
    // the pointer.
    void click(const QString &relative, int x = 100)
    {
        QTreeWidgetItem *target = item(relative);
        QVERIFY2(target, qPrintable(relative));
        tree.scrollToItem(target);
        const QRect rect = tree.visualItemRect(target);
        QPoint pos = tree.viewport()->mapTo(&tree, QPoint(rect.left() + x, rect.center().y()));
        QWidget *widget = targetAt(&tree, pos);
        QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    }

    // A right click on the row of the path ("" for empty space below the
    // rows); the context menu opens.
    void rightClick(const QString &relative)
    {
        QPoint viewportPos(40, tree.viewport()->height() - 5);
        if (!relative.isNull()) {
            QTreeWidgetItem *target = item(relative);
            QVERIFY2(target, qPrintable(relative));
            tree.scrollToItem(target);
            viewportPos = tree.visualItemRect(target).center();
        }
        QPoint pos = tree.viewport()->mapTo(&tree, viewportPos);
        QWidget *widget = targetAt(&tree, pos);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
        QApplication::sendEvent(widget, &event);
    }

    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction *action : control->contextMenu()->actions())
            texts << action->text();
        return texts;
    }

    // Chooses an entry of the open context menu by its text.
    void choose(const QString &text)
    {
        for (QAction *action : control->contextMenu()->actions()) {
            if (action->text() == text) {
                action->trigger();
                return;
            }
        }
        QFAIL(qPrintable("no entry " + text));
    }

    // The "移动至" entry of a folder, by the names on the way ("/" for the
    // root entry): the action of a leaf folder, the menu of a folder with
    // sub-folders.
    QObject *moveEntry(const QStringList &names) const
    {
        QMenu *menu = control->moveMenu();
        for (int i = 0; i < names.size(); ++i) {
            QObject *found = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->text() == names.at(i))
                    found = action->menu() ? static_cast<QObject *>(action->menu()) : action;
            }
            if (!found || i == names.size() - 1)
                return found;
            menu = qobject_cast<QMenu *>(found);
            if (!menu)
                return nullptr;
        }
        return nullptr;
    }

    // Moves the right-clicked row into the folder named by the way there.
    void moveTo(const QStringList &names)
    {
        QObject *entry = moveEntry(names);
        QVERIFY2(entry, qPrintable(names.join('/')));
        if (auto *action = qobject_cast<KMacroActionMoveFolder *>(entry)) {
            action->trigger();
        } else {
            // A folder with sub-folders: released inside its menu, off its entries.
            auto *menu = qobject_cast<KMacroMenuMoveFolder *>(entry);
            menu->popup(QPoint(0, 0));
            QTest::mouseRelease(menu, Qt::LeftButton, {}, QPoint(menu->width() / 2, 1));
        }
    }

    std::unique_ptr<KMacroTreeWidgetControl> control;
    KMacroTreeWidget tree;
    bool exposed = false;
};

} // namespace MacroTreeTest
