/*
 * Sets up and tears down the shared test state: the three singletons, a cleared data root with
 * templates, a fake desktop and the recorders. It also hosts a page on the window background and
 * waits for the pointer-settings controller to go idle.
 */
#include "mainsettingstestworld.h"

#include "screenshots.h"
#include "testenvironment.h"

#include "config/mouseconfigcontrol.h"
#include "config/mouseoledcontrol.h"
#include "config/sysparametercontroll.h"
#include "config/templates.h"
#include "widgets/stylesheets.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTest>

void MainSettingsTestWorld::init()
{
    // The singletons are reset before the data root is cleared, so none of them still holds the
    // files being removed.
    SysParameterControll::resetInstance();
    MouseOLEDControl::resetInstance();
    MouseConfigControl::resetInstance();
    clearDataRoot();
    QVERIFY(installTemplates());
    QVERIFY(MouseConfigControl::init());
    QVERIFY(MouseOLEDControl::init());
    desktop = std::make_shared<FakePointerSettings::State>();
    QVERIFY(SysParameterControll::init(std::make_unique<FakePointerSettings>(desktop)));
    tips = std::make_unique<RecordingTips>();
    analytics = std::make_unique<RecordingAnalytics>();
    QVERIFY(settle());
}

void MainSettingsTestWorld::cleanup()
{
    // The fake desktop is released while the controller that uses it still exists.
    if (desktop)
        FakePointerSettings::release(*desktop);
    SysParameterControll::resetInstance();
    MouseOLEDControl::resetInstance();
    MouseConfigControl::resetInstance();
    analytics.reset();
    tips.reset();
    desktop.reset();
}

void useProgramLook()
{
    useCjkFont();
    QString sheet;
    if (readApplicationStyleSheet(sheet))
        qApp->setStyleSheet(sheet);
}

QWidget *hostOnWindowBackground(QWidget *page)
{
    // The page stands at (26, 113) of the 1200 x 730 window.
    auto *host = new QLabel;
    host->resize(page->size());
    // The crop starts at the page's own offset in the window, so the background under the page
    // lines up with the real window.
    host->setPixmap(QPixmap(QStringLiteral(":/pictures/pictures/zhu_qudongbeijing.png"))
                        .copy(QRect(QPoint(26, 113), page->size())));
    page->setParent(host);
    page->move(0, 0);
    return host;
}

bool settle()
{
    const SysParameterControll *controller = SysParameterControll::instance();
    // qWaitFor keeps processing events while it polls, for at most 5000 ms.
    const bool idle = QTest::qWaitFor([controller] { return !controller->isBusy(); }, 5000);
    QCoreApplication::sendPostedEvents();
    return idle;
}
