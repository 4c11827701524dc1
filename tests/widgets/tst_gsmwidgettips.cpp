/*
 * Tests the tips toast. TipsQueue keeps the tip on screen plus a bounded list of waiting tips and
 * drops the oldest waiting one when a new one arrives. GSMWidgetTips picks a logo picture by tip
 * type and plays a show animation for each tip. GSMTipsCtl is the process-wide controller: it
 * forwards showTips to its registered widget from any thread and forgets the widget once it is
 * destroyed. init resets the controller before every test, so a widget or queue from one test
 * never reaches the next.
 */
#include "widgets/gsmwidgettips.h"

#include "testmain.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QThread>

namespace {

// Reduces tips to their texts in order, so lists can be compared by message.
QStringList messagesOf(const QVector<TipsModel> &tips)
{
    QStringList result;
    for (const TipsModel &tip : tips)
        result.append(tip.msg);
    return result;
}

} // namespace

class TestGSMWidgetTips : public QObject
{
    Q_OBJECT

private slots:
    void init() { GSMTipsCtl::instance()->reset(); }

    // The waiting rule on its own: offered in order, with the tip on screen
    // finishing only after all were offered.
    void queueKeepsTwoNewest_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one") << QStringList{"A"} << QStringList{"A"};
        QTest::newRow("three") << QStringList{"A", "B", "C"} << QStringList{"A", "B", "C"};
        // Trace for four offers: A goes on screen at once, B and C wait, and D pushes out B, the
        // oldest waiting tip. Finishing then yields C and D. With six offers only E and F survive
        // in the waiting list.
        QTest::newRow("four") << QStringList{"A", "B", "C", "D"} << QStringList{"A", "C", "D"};
        QTest::newRow("six") << QStringList{"A", "B", "C", "D", "E", "F"}
                             << QStringList{"A", "E", "F"};
    }
    void queueKeepsTwoNewest()
    {
        QFETCH(QStringList, offered);
        QFETCH(QStringList, shown);
        TipsQueue queue;
        QStringList result;
        for (const QString &msg : offered) {
            // offer returns true only when the tip goes straight on screen. Waiting tips are
            // collected later from finishCurrent.
            if (queue.offer(TipsModel{msg, GSMDialogTipsSuccess, 10}))
                result.append(msg);
        }
        QVERIFY(queue.waiting().size() <= TipsQueue::kMaxWaiting);
        // finishCurrent moves the next waiting tip on screen and returns it, leaving the queue
        // busy. It returns nothing when none is waiting, after which the queue is idle.
        while (const std::optional<TipsModel> next = queue.finishCurrent()) {
            QVERIFY(queue.isBusy());
            result.append(next->msg);
        }
        QVERIFY(!queue.isBusy());
        QCOMPARE(result, shown);
        // An offer accepted at once shows that the queue ended idle.
        QVERIFY(queue.offer(TipsModel{"again", GSMDialogTipsSuccess, 10})); // idle again
    }

    void logoByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("picture");
        QTest::newRow("success") << 0 << ":/logo_success.png";
        QTest::newRow("failure") << 1 << ":/logo_fail.png";
        // Type 0 uses the success picture, 1 the failure picture, 2 its own picture, and type 5
        // falls back to the success picture.
        QTest::newRow("second kind") << 2 << ":/2.png";
        QTest::newRow("unknown") << 5 << ":/logo_success.png";
    }
    void logoByType()
    {
        QFETCH(int, type);
        QFETCH(QString, picture);
        GSMWidgetTips widget;
        widget.showTips("消息", GSMDialogTipsType(type), 1000);
        auto *logo = widget.findChild<QLabel *>("mLogo");
        QVERIFY(logo);
        QVERIFY2(logo->styleSheet().contains("url(" + picture + ")"), qPrintable(logo->styleSheet()));
        QCOMPARE(widget.findChild<QLabel *>("mTitle")->text(), QString("消息"));
    }

    // The three logos are in the resource bundle, drawn and distinct.
    void picturesAreInTheBundle()
    {
        QList<QImage> images;
        for (const char *path : {":/logo_success.png", ":/logo_fail.png", ":/2.png"}) {
            const QImage image(QString::fromLatin1(path));
            QVERIFY2(!image.isNull(), path);
            QCOMPARE(image.size(), QSize(60, 60));
            // A corner that is fully transparent and a point near the top that is fully opaque
            // show that each picture is actually drawn.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);      // transparent corner
            QCOMPARE(qAlpha(image.pixel(30, 6)), 255);   // filled badge
            images.append(image);
        }
        QVERIFY(images[0] != images[1] && images[1] != images[2] && images[0] != images[2]);
    }

    // Four tips in quick succession, one of them from another thread: A shows,
    // B gives way to D, then C and D show after A has rolled away.
    void tipsWaitAndTheOldestGivesWay()
    {
        QMainWindow window;
        window.resize(400, 300);
        auto *central = new QWidget(&window);
        window.setCentralWidget(central);
        window.show();
        auto *widget = new GSMWidgetTips(central);
        QVERIFY(GSMTipsCtl::instance()->setTipsWidget(widget));

        QStringList shown;
        auto *showAnimation = widget->findChild<QPropertyAnimation *>("mShowAnimation");
        QVERIFY(showAnimation);
        // Each time the show animation starts, the message then on screen is recorded, so shown
        // lists the tips in the order they appeared.
        connect(showAnimation, &QAbstractAnimation::stateChanged, this,
                [&](QAbstractAnimation::State state) {
                    if (state == QAbstractAnimation::Running)
                        shown.append(widget->currentTip().msg);
                });

        GSMTipsCtl *tips = GSMTipsCtl::instance();
        tips->showTips("A", GSMDialogTipsSuccess, 30);
        tips->showTips("B", GSMDialogTipsFail, 30);
        // C comes from another thread and reaches the widget later, hence the retrying comparison
        // below.
        QThread *worker = QThread::create([tips] { tips->showTips("C", GSMDialogTipsFail, 30); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        // A is on screen, while B and C wait.
        QTRY_COMPARE(messagesOf(widget->waitingTips()), (QStringList{"B", "C"}));
        tips->showTips("D", GSMDialogTipsInfo, 30);
        // D drops B, the oldest waiting tip.
        QCOMPARE(messagesOf(widget->waitingTips()), (QStringList{"C", "D"}));
        QVERIFY(widget->isVisible());
        // The toast is centred in its parent's area, measured in the parent's coordinates.
        QCOMPARE(widget->geometry().center(), central->rect().center());

        // The show animations take far longer than the 30 ms durations, hence the 5 second limit.
        QTRY_COMPARE_WITH_TIMEOUT(shown, (QStringList{"A", "C", "D"}), 5000);
        QTRY_VERIFY(widget->isHidden());
        // The last tip shown, D, stays the current tip after the widget hides.
        QCOMPARE(widget->currentTip().type, GSMDialogTipsInfo);
        QVERIFY(widget->waitingTips().isEmpty());
    }

    void tipAfterWidgetIsGoneDoesNothing()
    {
        {
            // The parent is destroyed at the end of this block and takes the widget with it, so
            // the controller must drop its pointer.
            QWidget parent;
            auto *widget = new GSMWidgetTips(&parent);
            QVERIFY(GSMTipsCtl::instance()->setTipsWidget(widget));
        }
        QCOMPARE(GSMTipsCtl::instance()->tipsWidget(), nullptr);
        // A late tip only prints this debug message. The test fails if the message is not printed.
        QTest::ignoreMessage(QtDebugMsg, "error: mTipsWidget == nullptr");
        GSMTipsCtl::instance()->showTips("late", GSMDialogTipsFail, 2000);
    }
};

TESSEL_GUI_TEST_MAIN(TestGSMWidgetTips)
#include "tst_gsmwidgettips.moc"
