// The base of the centre's dialogs: the name and description checks with
// their tips, the button events with the window title as screen name, and
// closing with deferred deletion.

#include "widgets/gsmdialogbase.h"

#include "recordinganalytics.h"
#include "recordingtips.h"
#include "testmain.h"

#include <QPointer>

namespace {

class PlainDialog : public GSMDialogBase
{
public:
    int fills = 0;

protected:
    void fillFromModel() override { ++fills; }
};

} // namespace

class TestGSMDialogBase : public QObject
{
    Q_OBJECT

private slots:
    void checks_data()
    {
        QTest::addColumn<bool>("isName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::newRow("name empty") << true << "" << "配置名称不能为空";
        QTest::newRow("name of spaces") << true << "   \t" << "配置名称不能为空";
        QTest::newRow("name of one character") << true << "a" << "";
        QTest::newRow("name of 15") << true << QString(15, QChar(0x914d)) << "";
        QTest::newRow("name of 15 inside spaces") << true << "  " + QString(15, 'n') + "  " << "";
        QTest::newRow("name of 16") << true << QString(16, 'n') << "配置名称超过最大长度";
        QTest::newRow("description empty") << false << "" << "描述不能为空";
        QTest::newRow("description of spaces") << false << "     " << "描述不能为空";
        QTest::newRow("description of 35") << false << QString(35, QChar(0x63cf)) << "";
        QTest::newRow("description of 36") << false << QString(36, 'd') << "描述超过最大长度";
    }
    void checks()
    {
        QFETCH(bool, isName);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        RecordingTips tips;
        const bool passed = isName ? GSMDialogBase::checkName(text) : GSMDialogBase::checkDescription(text);
        QCOMPARE(passed, tip.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(tips.messages(), tip.isEmpty() ? QStringList() : QStringList{tip});
        for (const RecordingTips::Tip &shown : tips.tips()) {
            QCOMPARE(shown.type, GSMDialogTipsFail);
            QCOMPARE(shown.msec, 2000);
        }
    }

    void setModelFillsAndEventsNameTheWindow()
    {
        RecordingAnalytics analytics;
        QPointer<PlainDialog> dialog = new PlainDialog;
        dialog->setWindowTitle("宏-分享");
        TransferModel item;
        item.configName = "名字";
        dialog->setModel(item);
        QCOMPARE(dialog->fills, 1);
        QCOMPARE(dialog->model(), item);
        dialog->sendButtonEvent(CentreButtonEvents::Ok);
        QCOMPARE(analytics.events().size(), 1);
        const RecordingAnalytics::Event event = analytics.events().first();
        QCOMPARE(event.kind, RecordingAnalytics::Event::UI);
        QCOMPARE(event.action, QString("确定"));
        QCOMPARE(event.label, QString("Normal"));
        QCOMPARE(event.extra, QString("宏-分享"));

        dialog->show();
        dialog->closeDialog();
        QVERIFY(!dialog->isVisible());
        QVERIFY(dialog);
        QTRY_VERIFY(dialog.isNull());
    }
};

TESSEL_GUI_TEST_MAIN(TestGSMDialogBase)
#include "tst_gsmdialogbase.moc"
