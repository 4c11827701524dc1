// The pairing page: its two steps, the pair button's request and usage
// event, and what the user sees on each step.

#include "pages/codewidget.h"

#include "pagestage.h"
#include "recordinganalytics.h"
#include "testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

// Each test builds its own CodeWidget, hands it to a PageStage at the 1150×552 size, and then
// drives it through real mouse clicks or its step-switching methods.
class TestCodeWidget : public QObject
{
    Q_OBJECT

private:
    // findChild returns null when no button carries that object name, so a renamed button fails at
    // the caller's click or visibility check.
    QPushButton *button(CodeWidget &page, const char *name)
    {
        return page.findChild<QPushButton *>(QLatin1String(name));
    }

private slots:
    // A failure in initTestCase skips every test in the class, so none of them runs without the
    // page look.
    void initTestCase() { QVERIFY(usePageLook()); }

    // Each press of "配对" sends its usage event, then asks for pairing.
    void pairButtonAsksEachTime()
    {
        RecordingAnalytics analytics;
        auto *page = new CodeWidget;
        PageStage stage(page, QSize(1150, 552));
        // Records how many analytics events already exist each time sig_startCode fires. An entry
        // of n means the n-th usage event was sent before that request.
        QList<int> eventsAtRequest;
        connect(page, &CodeWidget::sig_startCode, this,
                [&] { eventsAtRequest << analytics.events().size(); });

        QTest::mouseClick(button(*page, "pushButton_code"), Qt::LeftButton);
        // The second press checks that the button still works after the first request, rather than
        // acting only once.
        QTest::mouseClick(button(*page, "pushButton_code"), Qt::LeftButton);

        // Trace: at the first request one event is recorded, and at the second request two are, so
        // each event precedes its request.
        QCOMPARE(eventsAtRequest, (QList<int>{1, 2}));
        const QList<RecordingAnalytics::Event> events = analytics.events();
        QCOMPARE(events.size(), 2);
        for (const RecordingAnalytics::Event &event : events) {
            QCOMPARE(event.kind, RecordingAnalytics::Event::UI);
            QCOMPARE(event.action, QStringLiteral("配对按钮"));
            QCOMPARE(event.label, QStringLiteral("MatchCode"));
            QCOMPARE(event.extra, QStringLiteral("对码界面"));
        }
    }

    // The steps as the main window shows them, each with its pictures and
    // captions; no stop button on either. Screenshots of both.
    void stepsShowTheirPicturesAndNoStopButton_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QStringList>("captions");
        // Captions are compared after sorting, so their order here does not matter. Pictures are
        // compared unsorted, in the order the page yields its labels.
        QTest::newRow("step 1") << 1 << QStringList{"peidui_yi", "peidui_er", "peidui_san"}
                                << QStringList{"将接收器插入电脑", "关闭鼠标电源开关",
                                               "点击下方的“配对”按钮", "配对"};
        QTest::newRow("step 2") << 2 << QStringList{"peidui_si", "peidui_wu"}
                                << QStringList{"打开鼠标电源开关", "请同时按下左、中、右三键"};
    }
    void stepsShowTheirPicturesAndNoStopButton()
    {
        QFETCH(int, step);
        QFETCH(QStringList, pictures);
        QFETCH(QStringList, captions);
        auto *page = new CodeWidget;
        PageStage stage(page, QSize(1150, 552));
        // The page goes to step 2 first, so step 1 is reached by switching back rather than by
        // being the page's starting state.
        page->showSecondCodePage();
        if (step == 1)
            page->showFirstCodePage();

        QWidget *shown = page->steps()->currentWidget();
        QCOMPARE(shown->objectName(), QStringLiteral("page_code_%1").arg(step));
        QStringList shownPictures;
        QStringList shownCaptions;
        for (QLabel *label : shown->findChildren<QLabel *>()) {
            // isVisibleTo(page) judges a label against the page itself, skipping labels hidden on
            // this step.
            if (!label->isVisibleTo(page))
                continue;
            const QString style = label->styleSheet();
            // A label whose style sets a border-image counts as a picture; any other label counts
            // as a caption.
            if (style.contains(QStringLiteral("border-image")))
                shownPictures << style.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
            else
                shownCaptions << label->text();
        }
        shownCaptions.sort();
        captions.sort();
        QCOMPARE(shownPictures, pictures);
        QCOMPARE(shownCaptions, captions);
        // The regular expression catches every button whose name starts with pushButton_stopCode,
        // whatever its suffix.
        for (QPushButton *stop : page->findChildren<QPushButton *>(
                 QRegularExpression(QStringLiteral("^pushButton_stopCode")))) {
            QVERIFY2(!stop->isVisibleTo(page), qPrintable(stop->objectName()));
        }
        // The pair button is visible on step 1 and hidden on step 2.
        QCOMPARE(button(*page, "pushButton_code")->isVisibleTo(page), step == 1);
        // Saves the screenshots as pairing_step1 and pairing_step2; a failed save fails the row.
        QVERIFY(stage.save(QStringLiteral("pairing_step%1").arg(step)));
    }
};

TESSEL_GUI_TEST_MAIN(TestCodeWidget)
#include "tst_codewidget.moc"
