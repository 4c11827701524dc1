#include "restarter/rekindlewindow.h"

#include "common/programstarter.h"
#include "restarter/rekindlelanguage.h"
#include "shell/loadmessagedialog.h"
#include "shell/texthelpers.h"

#include <QAbstractButton>
#include <QDebug>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>

namespace Rekindle {

namespace {

// A child of the form: its name, place and look.
template<typename Widget>
Widget *formChild(QWidget *parent, const char *name, const QRect &geometry,
                  const QString &style = QString())
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    widget->setStyleSheet(style);
    return widget;
}

QWidget *plainWidget(QWidget *parent, const char *name, const QRect &geometry,
                     const QString &style = QString())
{
    return formChild<QWidget>(parent, name, geometry, style);
}

// The title bar as far as the restarter shows it: its frame picture and the
// login button, which carries the restarter's only text of its own.
QWidget *topBar(QWidget *parent)
{
    QWidget *bar = plainWidget(parent, "Top_Widget", QRect(17, 16, 1168, 48));
    plainWidget(bar, "widget", QRect(0, 0, 1168, 48),
                QStringLiteral("border-image: url(:/pictures/pictures/zhu_shezhikuang_s.png);"));
    auto *login = new QPushButton(bar);
    login->setObjectName(QStringLiteral("LoginButton"));
    login->setGeometry(903, 14, 121, 21);
    login->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border:none;font-size:15px;text-align:right;"
        "color:#89b6ba;}QPushButton:hover{color:#BCBCBC;}"));
    return bar;
}

QWidget *bottomBar(QWidget *parent)
{
    QWidget *bar = plainWidget(parent, "mBottomWidget", QRect(17, 665, 1168, 53));
    plainWidget(bar, "backgroundWidget", QRect(0, 0, 1168, 53),
                QStringLiteral("border-image: url(:/pictures/pictures/zhu_shezhikuang_x.png);"));
    return bar;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    buildForm();
    setWindowTitle(QStringLiteral("TesselDriver"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/pictures/128-128.png")));
    m_timerId = startTimer(kRestartDelayMsec, Qt::CoarseTimer);
    setWindowFlags(Qt::FramelessWindowHint);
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
    QWidget *top = topBar(central);
    QWidget *title = plainWidget(central, "Title_Widget", QRect(0, 0, 1200, 64),
                                 QStringLiteral("QWidget#Title_Widget\n{\nbackground:transparent;\n"
                                                "border:0px;\n}\n\t"));
    QWidget *bottom = bottomBar(central);
    setCentralWidget(central);

    for (QWidget *widget : {static_cast<QWidget *>(label), navigation,
                            static_cast<QWidget *>(left), static_cast<QWidget *>(right), title, top,
                            bottom})
        widget->raise();
    setWindowTitle(tr("MainWindow"));
    showLoginText();
}

void MainWindow::showLoginText()
{
    if (auto *login = findChild<QAbstractButton *>(QStringLiteral("LoginButton")))
        setButtonTextElided(login, loginButtonText(), 1.0);
}

void MainWindow::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event);
    ProgramStarter::instance()->endRunning(Program::Main);
    killTimer(m_timerId);
    m_timerId = 0;
    restartAnotherProcess();
}

void MainWindow::restartAnotherProcess()
{
    ProgramStarter::instance()->startDetached(Program::Main, QStringList());
}

} // namespace Rekindle
