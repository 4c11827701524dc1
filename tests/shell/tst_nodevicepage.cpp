// The no-device page on its own: what it shows, its veil and warning
// parts, and what its button reports.

#include "shell/deviceinexistencewidget.h"

#include "longtranslation.h"
#include "screenshots.h"
#include "testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

// initTestCase runs useCjkFont before any slot, so every page checked below is built after it.
class TestNoDevicePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useCjkFont(); }

    void noDevicePage()
    {
        // The page is a child of a 1200×730 window, so (600, 365) is the centre. The warning must
        // be found there, and the veil at (100, 100), outside the warning.
        QWidget window;
        window.resize(1200, 730);
        DeviceInexistenceWidget page(&window);
        window.show();
        // The page is a child widget, not a top-level window.
        QVERIFY(!page.isWindow());
        QCOMPARE(page.titleLabel()->text(), QStringLiteral("设备检测中"));
        QCOMPARE(page.okButton()->text(), QStringLiteral("退出程序"));
        QVERIFY(page.messageEdit()->isReadOnly());
        QCOMPARE(page.messageEdit()->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(page.messageEdit()->toPlainText().startsWith(QStringLiteral("尚未检测到您的鼠标")));
        QCOMPARE(page.childAt(QPoint(600, 365))->window(), &window);
        QVERIFY(page.warningWidget()->isAncestorOf(page.childAt(QPoint(600, 365)))
                || page.childAt(QPoint(600, 365)) == page.warningWidget());
        QCOMPARE(page.childAt(QPoint(100, 100)), page.veil());

        // Hiding the warning leaves the veil shown. Restoring the warning and then the page brings
        // both back.
        page.setWarningWidgetHidden(true);
        QVERIFY(page.veil()->isVisible());
        QVERIFY(!page.warningWidget()->isVisible());
        page.setPageHidden(true);
        QVERIFY(!page.isVisible());
        page.setWarningWidgetHidden(false);
        page.setPageHidden(false);
        QVERIFY(page.veil()->isVisible());
        QVERIFY(page.warningWidget()->isVisible());

        // The spy counts sig_closeWindow; one click must emit it exactly once.
        QSignalSpy closing(&page, &DeviceInexistenceWidget::sig_closeWindow);
        QTest::mouseClick(page.okButton(), Qt::LeftButton);
        QCOMPARE(closing.count(), 1);
    }

    // A long title is cut at 1.2 times the label's width and shown whole as
    // the tool tip.
    void noDevicePageLongTitle()
    {
        const QString longTitle = QStringLiteral(
            "Recherche de la souris en cours, veuillez patienter un instant s'il vous plaît");
        // Installed before the page is built, so the page takes the long French text as its title.
        LongTranslation translation(QStringLiteral("设备检测中"), longTitle);
        DeviceInexistenceWidget page;
        QLabel *title = page.titleLabel();
        // U+2026 is the ellipsis that marks the cut.
        QVERIFY(title->text().endsWith(QChar(0x2026)));
        QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) <= int(title->width() * 1.2));
        QCOMPARE(title->toolTip(), longTitle);
    }

    void screenshot()
    {
        DeviceInexistenceWidget page;
        // saveScreenshot returns true once the image is saved.
        QVERIFY(saveScreenshot(&page, QStringLiteral("page_nodevice_alone")));
    }
};

TESSEL_GUI_TEST_MAIN(TestNoDevicePage)
#include "tst_nodevicepage.moc"
