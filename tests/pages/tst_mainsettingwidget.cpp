// The main settings page as a whole: its tabs and selector, the relays of
// its children's changes, values from the device side that only show, and
// the screenshots of every tab.

#include "mainsettingstestworld.h"
#include "screenshots.h"
#include "testmain.h"

#include "config/coremetatypes.h"

#include "vocabulary/mousetype.h"
#include "pages/computerparameterpage.h"
#include "pages/cpiform.h"
#include "pages/cpipage.h"
#include "pages/drawborderwidget.h"
#include "pages/drawdialog.h"
#include "pages/mainsettingwidget.h"
#include "pages/mousekeybutton.h"
#include "pages/oledchoosewidget.h"
#include "pages/settingbuttonwidget.h"
#include "pages/showmousewidget.h"
#include "widgets/myslider.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <functional>
#include <memory>

namespace {

using PageAction = std::function<void(MainSettingWidget &)>;

// Every relay signal of the page, to see that none fires.
const char *const kRelaySignals[] = {
    SIGNAL(sig_ChangeCPIListValue(QList<DWORD>, QList<BOOL>)),
    SIGNAL(sig_ChangeUSBReportRate(int)),
    SIGNAL(sig_OLEDScreenParameter(int)),
    SIGNAL(sig_OLEDScreenLightIntensity(int)),
    SIGNAL(sig_SetImageOnMouse(QString)),
    SIGNAL(sig_ShareOLEDScreen(QString)),
    SIGNAL(sig_ToSeePopularRecommendation(ItemType)),
    SIGNAL(sig_showKeySettingDialog(KeyEnumList, MouseKeyStringState, QString)),
};

// Builds count entries, each in the function state and numbered from 1, so list index 2 carries
// the text ending in 3. The device-values test expects mouse-picture label 3 to show that text. A
// count of 0 gives an empty list.
QList<MouseKeyStateAndString> buttonList(int count)
{
    QList<MouseKeyStateAndString> list;
    for (int i = 1; i <= count; ++i)
        list << MouseKeyStateAndString{MouseKeyStateFunction, QStringLiteral("功能%1").arg(i)};
    return list;
}

} // namespace

// Lets a std::function sit in a QTest data column and come back out through QFETCH. Without it,
// addColumn<PageAction> and QFETCH(PageAction, …) do not compile.
Q_DECLARE_METATYPE(PageAction)

class TestMainSettingWidget : public QObject
{
    Q_OBJECT

private:
    // The shared test world. It is initialised before each page is built and cleaned only after
    // that page is gone.
    MainSettingsTestWorld m_world;
    // Held by unique_ptr so cleanup can destroy the page before the world. The screenshot test
    // releases it to a host widget instead.
    std::unique_ptr<MainSettingWidget> m_page;

    // Selector index 0 opens the CPI levels, 1 the parameters and 2 the screen tab, as the tab
    // tests below check.
    QPushButton *selectorButton(int index) { return m_page->settingButtons()->button(index); }

private slots:
    // ItemType and KeyEnumList are registered by name so QSignalSpy can turn those relay arguments
    // into QVariants; without this the spies cannot record them.
    void initTestCase()
    {
        useProgramLook();
        registerCoreMetaTypes();
        qRegisterMetaType<ItemType>("ItemType");
        qRegisterMetaType<KeyEnumList>("KeyEnumList");
    }

    void init()
    {
        m_world.init();
        m_page = std::make_unique<MainSettingWidget>();
    }

    // The page is reset before the world is cleaned, the reverse of init, so the page is never
    // alive without its world.
    void cleanup()
    {
        m_page.reset();
        m_world.cleanup();
    }

    // A fresh page opens at 1150×552 on the CPI tab, with the mouse picture on the right.
    void opensOnTheCpiLevelsWithTheMousePicture()
    {
        QCOMPARE(m_page->size(), QSize(1150, 552));
        QCOMPARE(m_page->settingStack()->currentWidget()->objectName(), QStringLiteral("CPIValuePage"));
        QCOMPARE(m_page->rightStack()->currentWidget()->objectName(), QStringLiteral("MouseStackedPage"));
        QCOMPARE(m_page->settingButtons()->currentButton(), 0);
    }

    // The screen tab pairs the screen options with the editor; the other
    // tabs pair their page with the mouse picture.
    void tabsPairTheirPages()
    {
        // The page must be shown for the clicks to land. KR740 keeps the screen button visible, as
        // the model table shows.
        m_page->show();
        m_page->setMouseType(KR740);
        // The steps leave the screen tab and come back to it, so both pairings are checked in each
        // direction, not just from the opening state.
        const struct
        {
            int button;
            const char *left;
            const char *right;
        } steps[] = {{2, "OLEDChoosePage", "OLEDDrawPage"},
                     {0, "CPIValuePage", "MouseStackedPage"},
                     {2, "OLEDChoosePage", "OLEDDrawPage"},
                     {1, "ParameterPage", "MouseStackedPage"}};
        for (const auto &step : steps) {
            QTest::mouseClick(selectorButton(step.button), Qt::LeftButton);
            QCOMPARE(m_page->settingStack()->currentWidget()->objectName(), QLatin1String(step.left));
            QCOMPARE(m_page->rightStack()->currentWidget()->objectName(), QLatin1String(step.right));
        }
    }

    // The first three models keep the screen button; the other three hide it.
    void selectorFollowsTheModel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("screenButton");
        QTest::newRow("KR610") << int(KR610) << true;
        QTest::newRow("KR740") << int(KR740) << true;
        QTest::newRow("KR740Q") << int(KR740Q) << true;
        QTest::newRow("KR740C, no screen") << int(KR740C) << false;
        QTest::newRow("KR64") << int(KR64) << false;
        QTest::newRow("K516C") << int(K516C) << false;
    }
    // The test starts on the screen tab of KR740. This shows that changing the model always
    // returns to the CPI tab, even from the screen tab and even when the new model still has a
    // screen.
    void selectorFollowsTheModel()
    {
        QFETCH(int, type);
        QFETCH(bool, screenButton);
        m_page->show();
        m_page->setMouseType(KR740);
        QTest::mouseClick(selectorButton(2), Qt::LeftButton);

        m_page->setMouseType(type);

        // isVisible is only meaningful because the page was shown above.
        QCOMPARE(selectorButton(0)->isVisible(), true);
        QCOMPARE(selectorButton(1)->isVisible(), true);
        QCOMPARE(selectorButton(2)->isVisible(), screenButton);
        QCOMPARE(m_page->settingButtons()->currentButton(), 0);
        QCOMPARE(m_page->settingStack()->currentIndex(), 0);
        QCOMPARE(m_page->rightStack()->currentWidget()->objectName(), QStringLiteral("MouseStackedPage"));
    }

    // A child's change leaves the page as its own signal, arguments unchanged.
    void childChangesAreRelayed_data()
    {
        // Each row gives a lambda that emits the child's signal, the page signal as a SIGNAL()
        // string for the spy, and the arguments expected on that page signal.
        QTest::addColumn<PageAction>("action");
        QTest::addColumn<QByteArray>("relay");
        QTest::addColumn<QVariantList>("arguments");

        // Seven levels, each with its own enabled flag; the zeros mark disabled levels.
        const QList<DWORD> values{800, 1600, 2400, 3200, 4000, 5000, 6000};
        const QList<BOOL> enabled{1, 1, 0, 1, 0, 0, 1};
        QTest::newRow("CPI levels")
            << PageAction([values, enabled](MainSettingWidget &p) {
                   emit p.cpiPage()->sig_ChangeCPIListValue(values, enabled);
               })
            << QByteArray(SIGNAL(sig_ChangeCPIListValue(QList<DWORD>, QList<BOOL>)))
            << QVariantList{QVariant::fromValue(values), QVariant::fromValue(enabled)};
        // The parameter page's report-rate signal leaves the page under a different name,
        // sig_ChangeUSBReportRate.
        QTest::newRow("report rate")
            << PageAction([](MainSettingWidget &p) { emit p.parameterPage()->sig_SendReportRate(3); })
            << QByteArray(SIGNAL(sig_ChangeUSBReportRate(int))) << QVariantList{3};
        QTest::newRow("screen behaviour")
            << PageAction([](MainSettingWidget &p) { emit p.screenOptionsPage()->sig_OLEDScreenParameter(2); })
            << QByteArray(SIGNAL(sig_OLEDScreenParameter(int))) << QVariantList{2};
        QTest::newRow("brightness")
            << PageAction([](MainSettingWidget &p) { emit p.drawDialog()->sig_OLEDScreenLightIntensity(42); })
            << QByteArray(SIGNAL(sig_OLEDScreenLightIntensity(int))) << QVariantList{42};
        QTest::newRow("picture")
            << PageAction([](MainSettingWidget &p) { emit p.drawDialog()->sig_SetImageOnMouse("7"); })
            << QByteArray(SIGNAL(sig_SetImageOnMouse(QString))) << QVariantList{QStringLiteral("7")};
        QTest::newRow("share")
            << PageAction([](MainSettingWidget &p) { emit p.drawDialog()->sig_ShareOLEDScreen("5"); })
            << QByteArray(SIGNAL(sig_ShareOLEDScreen(QString))) << QVariantList{QStringLiteral("5")};
        QTest::newRow("popular")
            << PageAction([](MainSettingWidget &p) {
                   emit p.drawDialog()->sig_ToSeePopularRecommendation(ItemTypeOled);
               })
            << QByteArray(SIGNAL(sig_ToSeePopularRecommendation(ItemType)))
            << QVariantList{QVariant::fromValue(ItemTypeOled)};
        QTest::newRow("button")
            << PageAction([](MainSettingWidget &p) {
                   emit p.mousePicture()->sig_showKeySettingDialog(RightKey, MouseKeyStateMacro, "宏A");
               })
            << QByteArray(SIGNAL(sig_showKeySettingDialog(KeyEnumList, MouseKeyStringState, QString)))
            << QVariantList{QVariant::fromValue(RightKey), QVariant::fromValue(MouseKeyStateMacro),
                            QStringLiteral("宏A")};
    }
    // The spy exists before the action runs. Requiring exactly one emission catches both a missing
    // relay and a doubled connection.
    void childChangesAreRelayed()
    {
        QFETCH(PageAction, action);
        QFETCH(QByteArray, relay);
        QFETCH(QVariantList, arguments);
        QSignalSpy spy(m_page.get(), relay.constData());

        action(*m_page);

        QCOMPARE(spy.count(), 1);
        // The argument count is checked first, so the per-argument loop cannot index past either
        // list.
        QCOMPARE(spy.at(0).size(), arguments.size());
        for (int i = 0; i < arguments.size(); ++i)
            QCOMPARE(spy.at(0).at(i), arguments.at(i));
    }

    // The editor takes the text size chosen on the screen options.
    void chosenTextSizeReachesTheEditor()
    {
        // The screen options announce text size 204; the editor's canvas must adopt it directly.
        emit m_page->screenOptionsPage()->sig_LineEditFontSize(204);
        QCOMPARE(m_page->drawDialog()->canvas()->fontSize(), 204);
    }

    // Values from the device side change what the children show, and
    // nothing goes back.
    void deviceValuesOnlyShow()
    {
        // A model with a screen, so the screen values have somewhere to show.
        m_page->setMouseType(KR740);
        // One heap spy per relay, since QSignalSpy cannot be copied into a list. They are deleted
        // after the checks.
        QList<QSignalSpy *> spies;
        for (const char *relay : kRelaySignals)
            spies << new QSignalSpy(m_page.get(), relay);

        // Rate index 2 is expected to tick the 500 Hz choice.
        m_page->slot_SetUSBReportRateOnPage(2);
        // Behaviour 0 and brightness 37. Behaviour 0 leaves the screen switch checked, and the
        // slider must read 37.
        m_page->slot_SetOLEDParameterOnPage(0, 37);
        // Index 2 carries 1200 and index 1 is disabled; rows 2 and 1 are checked against exactly
        // these below.
        m_page->slot_SetCurrentDPIListValue({400, 800, 1200, 1600, 2000, 2400, 3000},
                                            {1, 0, 1, 0, 1, 0, 1});
        m_page->slot_RefreashMouseButtonDataList(buttonList(15));

        // The failure message is the relay's signature, so a failing check names the signal that
        // fired.
        for (QSignalSpy *spy : spies)
            QVERIFY2(spy->isEmpty(), spy->signal().constData());
        qDeleteAll(spies);
        QVERIFY(m_page->parameterPage()->findChild<QRadioButton *>("Hz500RadioButton")->isChecked());
        QVERIFY(m_page->screenOptionsPage()->findChild<QCheckBox *>("OLEDCheckBox")->isChecked());
        QCOMPARE(m_page->drawDialog()->brightnessSlider()->value(), 37);
        QCOMPARE(m_page->cpiPage()->row(2)->value(), 1200);
        QCOMPARE(m_page->cpiPage()->row(1)->isChecked(), false);
        QCOMPARE(m_page->mousePicture()->label(3)->keyText(), QStringLiteral("功能3"));
    }

    // Each row picks a model, the selector index to open and the screenshot file name. The CPI tab
    // is shot for two models, KR64 and KR160.
    void screenshots_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::newRow("CPI levels") << int(KR64) << 0 << "mainsettings_cpi";
        QTest::newRow("CPI levels, five") << int(KR160) << 0 << "mainsettings_cpi_fivelevels";
        QTest::newRow("parameters") << int(KR64) << 1 << "mainsettings_parameters";
        QTest::newRow("screen, KR610") << int(KR610) << 2 << "mainsettings_screen_kr610";
        QTest::newRow("screen, KR740") << int(KR740) << 2 << "mainsettings_screen_kr740";
    }
    void screenshots()
    {
        QFETCH(int, type);
        QFETCH(int, tab);
        QFETCH(QString, name);
        // After release, m_page is null and the page is found as a child of host, so it is
        // destroyed with host. The resets in this test and in cleanup then act on nothing.
        std::unique_ptr<QWidget> host(hostOnWindowBackground(m_page.release()));
        auto *page = host->findChild<MainSettingWidget *>();
        host->show();
        page->setMouseType(type);
        // Seven levels with three disabled, and a top value of 16000, so the shot shows mixed
        // states.
        page->slot_SetCurrentDPIListValue({400, 800, 1600, 2400, 3200, 6000, 16000}, {1, 1, 1, 0, 1, 1, 0});
        page->slot_SetUSBReportRateOnPage(3);
        page->slot_SetOLEDParameterOnPage(3, 60);
        QList<MouseKeyStateAndString> buttons = buttonList(15);
        // Entries 1 and 3 become a macro and a macro list, the latter with a long name, so the
        // shot shows more than the plain function state.
        buttons[1] = {MouseKeyStateMacro, QStringLiteral("连发宏")};
        buttons[3] = {MouseKeyStateMacroList, QStringLiteral("一个很长很长的宏列表名称")};
        page->slot_RefreashMouseButtonDataList(buttons);
        QTest::mouseClick(page->settingButtons()->button(tab), Qt::LeftButton);
        // The screen tab gets typed text and one brush stroke, so its shot shows a non-empty
        // canvas.
        if (tab == 2) {
            DrawBorderWidget *canvas = page->drawDialog()->canvas();
            page->drawDialog()->on_TextEditButton_clicked();
            QTest::keyClicks(canvas->textEdit(), QStringLiteral("GG"));
            page->drawDialog()->on_Brush_Button_clicked();
            // The stroke starts 20 px in from the left and bottom edges. It passes through a point
            // 120 right and 40 up, and ends 200 right and 10 up.
            const QPoint from(20, canvas->height() - 20);
            QTest::mousePress(canvas, Qt::LeftButton, {}, from);
            QTest::mouseMove(canvas, from + QPoint(120, -40));
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(200, -10));
        }
        QVERIFY(saveScreenshot(host.get(), name));
        m_page.reset();
    }
};

TESSEL_GUI_TEST_MAIN(TestMainSettingWidget)
#include "tst_mainsettingwidget.moc"
