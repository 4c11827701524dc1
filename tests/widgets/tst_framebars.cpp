// The frame bars on their own: what each shows for the values the main
// window hands it, and what its clicks report.

#include "widgets/gsmbottomwidget2.h"
#include "widgets/bottomwidget.h"
#include "widgets/navigationbar.h"
#include "widgets/stylesheets.h"
#include "widgets/titlewidget.h"
#include "widgets/topwidget.h"

#include "longtranslation.h"
#include "screenshots.h"
#include "testmain.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Builds the style sheet TopWidget gives its battery button; the comparison is string-equal, so
// spacing counts.
QString batteryPicture(const char *name)
{
    return QStringLiteral("border-image: url(:/pictures/pictures/%1);").arg(QLatin1String(name));
}

// Sends a synthetic mouse event straight to the widget. A move carries no button of its own, only
// the held buttons, and the local position comes from the global one, so the widget must already
// be placed on screen.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Lists, as text and in the bar's order, the targets of the tabs drawn pressed, so a test can
// compare the whole pressed set at once.
QStringList pressedTabs(const NavigationBar &bar)
{
    QStringList pressed;
    for (const NavigationButton *tab : bar.buttons()) {
        if (tab->hasPressedStyle())
            pressed << QString::number(tab->target());
    }
    return pressed;
}

} // namespace

class TestFrameBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useCjkFont(); }

    // Levels 1 to 20 share one picture, 21 and 61 each have their own, and 100 has a fourth, all
    // with the level as a percentage. Levels 0, 101, 103 and -1 show no text and share one
    // picture. Levels between the rows are not checked.
    void battery_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picture");
        QTest::newRow("0: fault") << 0 << "" << batteryPicture("zhu_dianchiyichang.png");
        QTest::newRow("1: lowest") << 1 << "1%" << batteryPicture("zhu_dianchizhengc.png");
        QTest::newRow("20: lowest") << 20 << "20%" << batteryPicture("zhu_dianchizhengc.png");
        QTest::newRow("21") << 21 << "21%" << batteryPicture("zhu_dianchizhengc_t.png");
        QTest::newRow("61") << 61 << "61%" << batteryPicture("zhu_dianchizhengc_f.png");
        QTest::newRow("100: fullest") << 100 << "100%" << batteryPicture("zhu_dianchizhengc_w.png");
        QTest::newRow("101: unknown") << 101 << "" << batteryPicture("zhu_dianchiyichang.png");
        QTest::newRow("103: no valid reading") << 103 << "" << batteryPicture("zhu_dianchiyichang.png");
        QTest::newRow("-1: unknown") << -1 << "" << batteryPicture("zhu_dianchiyichang.png");
    }
    void battery()
    {
        QFETCH(int, level);
        QFETCH(QString, text);
        QFETCH(QString, picture);
        TopWidget bar;
        // A valid reading first, so each row proves the new level replaces earlier text and
        // picture rather than matching the state just after construction.
        bar.setBattery(57);
        bar.setBattery(level);
        QCOMPARE(bar.batteryLabel()->text(), text);
        QCOMPARE(bar.batteryButton()->styleSheet(), picture);
    }

    void wiredState_data()
    {
        QTest::addColumn<bool>("wireless");
        QTest::addColumn<QPoint>("iconPosition");
        QTest::addColumn<QString>("iconStyle");
        QTest::newRow("cable") << false << QPoint(43, 11) << getWiredIconStyleSheet();
        QTest::newRow("receiver") << true << QPoint(126, 8) << getWirelessIconStyleSheet();
    }
    void wiredState()
    {
        QFETCH(bool, wireless);
        QFETCH(QPoint, iconPosition);
        QFETCH(QString, iconStyle);
        TopWidget bar;
        // Shown first, because isVisible is false for any widget whose window is hidden.
        bar.show();
        // Setting the opposite state first makes the second call a real change.
        bar.setWiredState(!wireless);
        bar.setWiredState(wireless);
        // The battery label and button show only with the receiver, and the link icon moves and
        // changes style between the two states.
        QCOMPARE(bar.batteryLabel()->isVisible(), wireless);
        QCOMPARE(bar.batteryButton()->isVisible(), wireless);
        QCOMPARE(bar.wiredWidget()->pos(), iconPosition);
        QCOMPARE(bar.wiredWidget()->styleSheet(), iconStyle);
    }

    void userName()
    {
        TopWidget bar;
        bar.show();
        bar.setUserName(true, QStringLiteral("tessel"));
        QVERIFY(bar.nameLabel()->isVisible());
        QVERIFY(!bar.loginButton()->isVisible());
        QCOMPARE(bar.nameLabel()->text(), QStringLiteral("tessel"));
        // The nickname comes from the server: never read as markup.
        QCOMPARE(bar.nameLabel()->textFormat(), Qt::PlainText);
        // Logging out ignores the name given; the login button, with its tool tip, takes the name
        // label's place.
        bar.setUserName(false, QStringLiteral("ignored"));
        QVERIFY(!bar.nameLabel()->isVisible());
        QVERIFY(bar.loginButton()->isVisible());
        QCOMPARE(bar.loginButton()->toolTip(), QStringLiteral("登录/注册"));
    }

    // The bar's buttons lie above its frame picture and title label, so a
    // click reaches them.
    void buttonsReportTheirClicks()
    {
        TopWidget bar;
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy minimise(&bar, &TopWidget::sig_MinimalButtonClicked);
        QSignalSpy quit(&bar, &TopWidget::sig_QuitButtonClicked);
        QSignalSpy login(&bar, &TopWidget::sig_LoginButtonClicked);
        for (QPushButton *button : {bar.minimumButton(), bar.quitButton(), bar.loginButton()}) {
            const QPoint centre = button->geometry().center();
            // childAt takes the bar's coordinates, which equal geometry() only for a direct child,
            // so getting the button back means nothing covers its centre.
            QCOMPARE(bar.childAt(centre), button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(minimise.count(), 1);
        QCOMPARE(quit.count(), 1);
        QCOMPARE(login.count(), 1);
    }

    void tabsStartWithTheMainSettingsPressed()
    {
        NavigationBar bar;
        // Five tabs 126 pixels wide at a 140-pixel pitch leave 14 pixels between neighbours;
        // target n sits at x equal to 140 times n.
        QCOMPARE(bar.buttons().size(), 5);
        for (int target = 0; target < 5; ++target) {
            QCOMPARE(bar.button(target)->pos(), QPoint(140 * target, 0));
            QCOMPARE(bar.button(target)->size(), QSize(126, 33));
            QVERIFY(bar.button(target)->property("navigationButton").toBool());
        }
        // Before any call, only the tab for target 0 is drawn pressed.
        QCOMPARE(pressedTabs(bar), QStringList{"0"});
        // Tool tips pad the tab's text with two spaces on each side.
        QCOMPARE(bar.button(3)->toolTip(), QStringLiteral("  支持  "));
    }

    // A click marks its tab and asks for the target with reloadData true;
    // the current target stays until the main window sets it.
    void clickMarksAndReports()
    {
        NavigationBar bar;
        bar.setCurrentButton(NavigationMacros);
        QSignalSpy pressed(&bar, &NavigationBar::sig_buttonBePressed);
        // Tab 4 belongs to NavigationPersonalCentre; the signal carries that target and true,
        // while currentButton stays at NavigationMacros.
        QTest::mouseClick(bar.button(4), Qt::LeftButton);
        QCOMPARE(pressedTabs(bar), QStringList{"4"});
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.at(0).at(0).value<NavigationNumber>(), NavigationPersonalCentre);
        QCOMPARE(pressed.at(0).at(1).toBool(), true);
        QCOMPARE(bar.currentButton(), NavigationMacros);

        // reselectButton moves the pressed style back to the current target, 2, and emits again
        // with true.
        bar.reselectButton();
        QCOMPARE(pressedTabs(bar), QStringList{"2"});
        QCOMPARE(pressed.count(), 2);
        QCOMPARE(pressed.at(1).at(0).value<NavigationNumber>(), NavigationMacros);
        QCOMPARE(pressed.at(1).at(1).toBool(), true);
    }

    // Targets 5 and 6 have no tab. setCurrentButton stores the target without emitting, while
    // selectButton emits with reloadData false, unlike a click.
    void targetsWithoutTabLeaveAllNormal_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<int>("target");
        QTest::newRow("setCurrentButton(5)") << false << 5;
        QTest::newRow("selectButton(6)") << true << 6;
    }
    void targetsWithoutTabLeaveAllNormal()
    {
        QFETCH(bool, select);
        QFETCH(int, target);
        NavigationBar bar;
        QSignalSpy pressed(&bar, &NavigationBar::sig_buttonBePressed);
        if (select)
            bar.selectButton(NavigationNumber(target));
        else
            bar.setCurrentButton(NavigationNumber(target));
        QVERIFY(pressedTabs(bar).isEmpty());
        QCOMPARE(pressed.count(), select ? 1 : 0);
        if (select) {
            QCOMPARE(pressed.at(0).at(0).value<NavigationNumber>(), NavigationNumber(target));
            QCOMPARE(pressed.at(0).at(1).toBool(), false);
        } else {
            QCOMPARE(bar.currentButton(), NavigationNumber(target));
        }
    }

    // A translation wider than 80 % of the tab is cut with an ellipsis; the
    // whole text is the tool tip.
    void longTabNameIsElided()
    {
        const QString longName = QStringLiteral("Makrobearbeitung und Aufzeichnung");
        // Created before the bar, so the tab's text is set while this long translation is in
        // place.
        LongTranslation translation(QStringLiteral("宏编辑"), longName);
        NavigationBar bar;
        NavigationButton *tab = bar.button(NavigationMacros);
        QVERIFY(tab->text().endsWith(QChar(0x2026)));
        // The cut text fits 80 % of the width, rounded down; a 126-pixel tab allows at most 100
        // pixels.
        QVERIFY(tab->fontMetrics().horizontalAdvance(tab->text()) <= int(tab->width() * 0.8));
        QCOMPARE(tab->toolTip(), QStringLiteral("  ") + longName + QStringLiteral("  "));
        // A short translation is left whole, which shows the ellipsis comes only from the width
        // limit.
        QVERIFY(!bar.button(NavigationSupport)->text().endsWith(QChar(0x2026)));
    }

    // The title area moves the window by the mouse, but never to a place
    // within the start-drag distance of the screen origin.
    void dragging_data()
    {
        QTest::addColumn<QPoint>("target");
        QTest::addColumn<QPoint>("expected");
        // Half the start-drag distance, well inside the refused zone.
        const int near = QApplication::startDragDistance() / 2;
        QTest::newRow("far") << QPoint(120, 90) << QPoint(120, 90);
        QTest::newRow("near the origin") << QPoint(near, 0) << QPoint(300, 200);
        // With y at 0, a target x equal to the distance is still refused and the window stays at
        // its start, 300,200; one pixel more is accepted.
        QTest::newRow("exactly the distance") << QPoint(QApplication::startDragDistance(), 0)
                                              << QPoint(300, 200);
        QTest::newRow("just past the distance")
            << QPoint(QApplication::startDragDistance() + 1, 0)
            << QPoint(QApplication::startDragDistance() + 1, 0);
    }
    void dragging()
    {
        QFETCH(QPoint, target);
        QFETCH(QPoint, expected);
        // Where the window system performs the move itself, the widget's own position changes
        // cannot be checked.
        if (TitleWidget::windowSystemMovesWindows())
            QSKIP("the window system moves windows here");
        QWidget window;
        window.resize(400, 200);
        auto *central = new QWidget(&window);
        central->setGeometry(0, 0, 400, 200);
        auto *title = new TitleWidget(central);
        title->setGeometry(0, 0, 400, 64);
        window.move(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The press lands 20,10 into the title, so moving the cursor to target plus that offset
        // asks to put the window at target.
        const QPoint grip(20, 10);
        sendMouse(title, QEvent::MouseButtonPress, window.pos() + grip, Qt::LeftButton);
        QVERIFY(title->isDragging());
        sendMouse(title, QEvent::MouseMove, target + grip, Qt::LeftButton);
        QCOMPARE(window.pos(), expected);
        sendMouse(title, QEvent::MouseButtonRelease, target + grip, Qt::NoButton);
        QVERIFY(!title->isDragging());
        // After release, further moves, even with the button held, leave the window where it is.
        sendMouse(title, QEvent::MouseMove, QPoint(500, 400), Qt::LeftButton);
        QCOMPARE(window.pos(), expected);
    }

    void bottomBar()
    {
        BottomWidget bar;
        bar.setModelName(7);
        // Model number 7 shows as KR64 in the highlight style.
        QCOMPARE(bar.modelLabel()->text(), QStringLiteral("KR64"));
        QCOMPARE(bar.modelLabel()->styleSheet(), getHighlightLabelStyleSheet());
        QCOMPARE(bar.configPanel()->objectName(), QStringLiteral("mBottomWidget"));
        QCOMPARE(bar.configPanel()->geometry(), QRect(930, 16, 265, 23));
        QSignalSpy toggled(&bar, &BottomWidget::sig_shareWidgetStatusChange);
        // Each call emits the new state, even without a user click.
        bar.setShareListOpen(true);
        bar.setShareListOpen(false);
        QCOMPARE(toggled.count(), 2);
        QCOMPARE(toggled.at(0).at(0).toBool(), true);
        QCOMPARE(toggled.at(1).at(0).toBool(), false);
        QVERIFY(!bar.isShareListOpen());
        bar.on_setConfigName(QStringLiteral("默认配置"));
        QCOMPARE(bar.configName(), QStringLiteral("默认配置"));
        QCOMPARE(bar.configPanel()->configNameLabel()->text(), QStringLiteral("默认配置"));
        // The toggle's own click reaches the bar's signal.
        QTest::mouseClick(bar.configPanel()->toggleButton(), Qt::LeftButton);
        // The click flips the closed list open and emits a third time.
        QCOMPARE(toggled.count(), 3);
        QVERIFY(bar.isShareListOpen());
    }

    // Each bar on the window's dark ground, as it shows in the window.
    void screenshots()
    {
        QWidget ground;
        ground.setStyleSheet(QStringLiteral("background-color:#061317;"));
        ground.resize(1200, 150);
        // Shown logged in, on the receiver with 76 % battery, above the tab bar with the lighting
        // tab current.
        auto *top = new TopWidget(&ground);
        top->move(17, 16);
        top->setWiredState(true);
        top->setBattery(76);
        top->setUserName(true, QStringLiteral("tessel..."));
        auto *navigation = new NavigationBar(&ground);
        navigation->move(51, 79);
        navigation->setCurrentButton(NavigationLighting);
        QVERIFY(saveScreenshot(&ground, QStringLiteral("bars_top_and_tabs")));
        // The top bar is captured a second time, on its own, after logging out and switching to
        // the cable state.
        top->setUserName(false, QString());
        top->setWiredState(false);
        QVERIFY(saveScreenshot(top, QStringLiteral("bar_top_loggedout")));

        QWidget bottomGround;
        bottomGround.setStyleSheet(QStringLiteral("background-color:#061317;"));
        bottomGround.resize(1200, 70);
        auto *bottom = new BottomWidget(&bottomGround);
        bottom->move(17, 8);
        // The bottom bar with model number 2.
        bottom->setModelName(2);
        QVERIFY(saveScreenshot(&bottomGround, QStringLiteral("bar_bottom")));
    }
};

TESSEL_GUI_TEST_MAIN(TestFrameBars)
#include "tst_framebars.moc"
