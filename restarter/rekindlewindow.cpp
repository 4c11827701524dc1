/*
 * Builds the restarter's window as a copy of the main window's frame, covers it with the loading
 * overlay, and after one timer tick ends the running main program and starts it again. The form is
 * built before the overlay is created, so the overlay, the last child added, lies above it. The
 * timer starts in the constructor and is killed in its first event, so the restart happens once.
 */
#include "restarter/rekindlewindow.h"

#include "common/programstarter.h"
#include "restarter/rekindlelanguage.h"
#include "widgets/formchild.h"
#include "widgets/bottomwidget.h"
#include "widgets/loadmessagedialog.h"
#include "widgets/topwidget.h"

#include <QAbstractButton>
#include <QDebug>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>

namespace Rekindle {

namespace {

// A child of the form: its name, place and look.
QWidget *plainWidget(QWidget *parent, const char *name, const QRect &geometry,
                     const QString &style = QString())
{
    return formChild<QWidget>(parent, name, geometry, style);
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    buildForm();
    setWindowTitle(QStringLiteral("TesselDriver"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/pictures/128-128.png")));
    // Coarse timing is enough here; the restart only has to follow about one second after
    // construction.
    m_timerId = startTimer(kRestartDelayMsec, Qt::CoarseTimer);
    // Changing the flags hides the window, so it appears only when the caller shows it.
    setWindowFlags(Qt::FramelessWindowHint);
    // A child of the window, placed at its top-left corner and shown now, so it becomes visible
    // together with the window.
    m_overlay = new LoadMessageDialog(this);
    m_overlay->move(0, 0);
    m_overlay->show();
}

void MainWindow::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainWindow"));
    resize(1200, 730);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    central->setStyleSheet(QStringLiteral(
        "QWidget#centralWidget\n{\nborder-image: url(:/pictures/pictures/zhu_qudongbeijing.png);\n}"));

    auto *label = formChild<QLabel>(central, "label", QRect(11, 32, 14, 661));
    QWidget *navigation = plainWidget(central, "navigationWidget", QRect(51, 79, 830, 34));
    auto *left = formChild<QLabel>(central, "label_2", QRect(11, 32, 15, 661),
                              QStringLiteral("border-image: url(:/pictures/pictures/zhu_shezhikuang_z.png);"));
    auto *right = formChild<QLabel>(central, "label_3", QRect(1176, 36, 15, 661),
                               QStringLiteral("border-image: url(:/pictures/pictures/zhu_shezhikuang_y.png);"));
    auto *top = formChild<TopWidget>(central, "Top_Widget", QRect(17, 16, 1168, 48));
    QWidget *title = plainWidget(central, "Title_Widget", QRect(0, 0, 1200, 64),
                                 QStringLiteral("QWidget#Title_Widget\n{\nbackground:transparent;\n"
                                                "border:0px;\n}\n\t"));
    auto *bottom = formChild<BottomWidget>(central, "mBottomWidget", QRect(17, 665, 1168, 53));
    setCentralWidget(central);

    // Raising in this order leaves the later widgets above the earlier ones: the title strip over
    // the side bands and navigation area, and the top and bottom bars over everything.
    for (QWidget *widget : {static_cast<QWidget *>(label), navigation,
                            static_cast<QWidget *>(left), static_cast<QWidget *>(right), title,
                            static_cast<QWidget *>(top), static_cast<QWidget *>(bottom)})
        widget->raise();
    // The constructor sets its own title after buildForm returns, so this one does not remain.
    setWindowTitle(tr("MainWindow"));
    // The bars as their constructors leave them, but for the login text,
    // which comes from the restarter's own translation file.
    top->setLoginText(loginButtonText());
}

void MainWindow::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event);
    // The running main program is ended first; the timer is stopped next so this handler runs only
    // once, and only after that is the new instance started.
    ProgramStarter::instance()->endRunning(Program::Main);
    killTimer(m_timerId);
    // Zero tells restartTimerId that the timer has fired.
    m_timerId = 0;
    restartAnotherProcess();
}

void MainWindow::restartAnotherProcess()
{
    // No arguments are passed; locating the executable is left to ProgramStarter.
    ProgramStarter::instance()->startDetached(Program::Main, QStringList());
}

} // namespace Rekindle
