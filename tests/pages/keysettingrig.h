#pragma once

// The button assignment dialog as the main window opens it: a click on a
// button of the main settings page's mouse picture runs the dialog modal,
// and the steps a test gives drive it from inside its event loop with
// clicks, keys and ticks, as a user would.

#include "macroeditrig.h"

#include "pages/keysetting/keysettingdialog.h"
#include "pages/macrotree/kmacrotreewidgetwithoutsharecontrol.h"
#include "pages/mainsettingwidget.h"
#include "pages/mousekeybutton.h"
#include "pages/showmousewidget.h"
#include "shell/mainwindow.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTimer>

#include <functional>

namespace KeySettingTest {

// A left click in the middle of a part of the dialog, found by object name.
inline void clickPart(KeySettingDialog &dialog, const char *name)
{
    QWidget *part = dialog.findChild<QWidget *>(QLatin1String(name));
    QVERIFY2(part, name);
    MacroEditTest::clickOn(&dialog, part);
}

// A key pressed and released on the dialog, with its xkb key code.
inline void tap(KeySettingDialog &dialog, int qtKey, quint32 xkb)
{
    MacroEditTest::tapKey(&dialog, qtKey, xkb);
}

// Ticks the chooser's row of a macro file below the macro root by a click
// on it, its folders opened first.
inline void tickMacro(KeySettingDialog &dialog, const QString &relative)
{
    KMacroTreeWidgetWithoutShareControl *chooser = dialog.macroChooser();
    QString folder = MacroTreeTest::path(relative);
    while ((folder = QFileInfo(folder).path()) != MacroTreeTest::root()) {
        if (QTreeWidgetItem *item = chooser->itemOf(folder))
            item->setExpanded(true);
    }
    MacroEditTest::clickTreeRow(chooser, relative);
}

// Clicks the row of the basic-function list that carries the code.
inline void chooseFunction(KeySettingDialog &dialog, int code)
{
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("BasicFuctionListWidget"));
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toInt() != code)
            continue;
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        return;
    }
    QFAIL("no row of that function");
}

// The label of a button on the main settings page's mouse picture.
inline MyPushButton *pictureLabel(MainWindow &window, int button)
{
    return window.form().MainSettingPage->mousePicture()->label(button);
}

// Clicks the button's label on the mouse picture; the steps run inside the
// dialog that opens. True when a dialog opened at (0, 0), the steps closed
// it and it is gone.
inline bool assignThroughPicture(MainWindow &window, int button,
                                 const std::function<void(KeySettingDialog &)> &steps)
{
    bool closedBySteps = false;
    // The steps' timer goes with this function when no dialog ran it.
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        auto *dialog = window.findChild<KeySettingDialog *>();
        if (!dialog || dialog->pos() != QPoint(0, 0) || !dialog->isVisible())
            return;
        steps(*dialog);
        closedBySteps = !dialog->isVisible();
        if (!closedBySteps)
            dialog->close();
    });
    MacroEditTest::clickOn(&window, pictureLabel(window, button));
    return closedBySteps && !window.findChild<KeySettingDialog *>();
}

} // namespace KeySettingTest
