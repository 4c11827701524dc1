/*
 * Drives WarningDialog through its warning numbers and checks its texts, visible buttons,
 * geometry, emitted signals, opened web addresses and usage events. Before every test, init writes
 * the web settings, resets the MouseConfigControl singleton, removes the remind file, installs
 * templates, sets the test mouse type and builds a new parent window. After every test, cleanup
 * destroys that window and resets the singleton again, so no test sees another's state. SignalLog,
 * RecordingAnalytics and RecordingUrlOpener record what the dialog does. The expected answers for
 * each number come from kRows, and each _data slot feeds rows to the test slot of the same name.
 */
#include "widgets/warningdialog.h"

#include "common/appsettings.h"
#include "common/dataroot.h"
#include "vocabulary/warnings.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "config/staterecords.h"
#include "config/templates.h"
#include "widgets/stylesheets.h"

#include "filetestutils.h"
#include "warningrows.h"
#include "recordinganalytics.h"
#include "recordingurlopener.h"
#include "screenshots.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMetaMethod>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace {

// The mouse type init sets on the fresh config singleton; macroSwitchByMouseType replaces it for
// each of its rows.
constexpr int kTestMouseType = KR64;
// Written into the [Web] section by init; supportLayout expects exactly this address to be opened
// by the web site button.
const QString kWebSite = QStringLiteral("https://site.example/");
// Address the dialog falls back to when its own download address is empty or not http/https, as
// the newVersion rows check.
const QString kDownloadCentre = QStringLiteral("https://download.example/centre");

// Records every signal of the dialog's own, as "name(arguments)".
class SignalLog
{
public:
    // Walks only the methods from methodOffset on, so the signals inherited from QDialog and its
    // bases are left out. The spies exist from construction on, so only signals emitted after the
    // log is built are seen.
    explicit SignalLog(WarningDialog *dialog)
    {
        const QMetaObject *meta = dialog->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.emplace_back(std::make_unique<QSignalSpy>(dialog, method));
        }
    }

    // everyNumber pins this at 18, so adding or removing a signal on the dialog fails that test
    // until the count is updated.
    int signalCount() const { return int(m_spies.size()); }

    // Spies are visited in the order the signals are declared, not the order they fired, so with
    // several signals the list is grouped by signal. Each emission becomes a text like
    // sig_GetMouseProfileAgain() or name(a,b), with every argument passed through
    // QVariant::toString.
    QStringList emitted() const
    {
        QStringList result;
        for (const auto &spy : m_spies) {
            for (const QList<QVariant> &arguments : *spy) {
                QStringList texts;
                for (const QVariant &argument : arguments)
                    texts.append(argument.toString());
                // section keeps only the signal name before the first parenthesis; the argument
                // texts replace the parameter types.
                result.append(QString::fromLatin1(spy->signal()).section('(', 0, 0) + '('
                              + texts.join(',') + ')');
            }
        }
        return result;
    }

private:
    // Held through unique_ptr because QSignalSpy is a QObject and cannot be copied or moved inside
    // the vector.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

// A stand-in main window at the dialog's size, with the program's look.
std::unique_ptr<QMainWindow> standInWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->resize(1200, 730);
    auto *central = new QWidget;
    // The object name matches the ID selector below, so the border image is drawn on this widget
    // only, not on its children.
    central->setObjectName("centralWidget");
    central->setStyleSheet(
        "QWidget#centralWidget{border-image: url(:/pictures/pictures/zhu_qudongbeijing.png);}");
    window->setCentralWidget(central);
    QString sheet;
    // readApplicationStyleSheet fills sheet through its reference argument; applying it gives the
    // dialogs the program's styling, which the geometry checks and screenshots depend on.
    readApplicationStyleSheet(sheet);
    window->setStyleSheet(sheet);
    window->show();
    return window;
}

// Empty for a hidden button, so an empty ok or cancel text in kRows means that button must not be
// visible. isVisibleTo asks about the dialog, so this works whether or not the dialog itself is
// shown.
QString shownText(QPushButton *button, QWidget *dialog)
{
    return button->isVisibleTo(dialog) ? button->text() : QString();
}

// Linear search of kRows by number. everyNumber_data takes its numbers from kRows, so every lookup
// there finds its row; in a release build Q_ASSERT does nothing and a miss returns the first row.
const Row &rowOf(int number)
{
    for (const Row &row : kRows) {
        if (row.number == number)
            return row;
    }
    Q_ASSERT(false);
    return kRows[0];
}

} // namespace

// Each private slot is a test run by the test main, with init before and cleanup after every test
// function and every data row.
class TestWarningDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useCjkFont(); }

    // Order: settings written and reloaded, singleton reset, remind file removed, templates
    // installed, then the type set on the instance init() returns. Removing the file lets each
    // test start with isNoLongerRemind false, which everyNumber asserts after every press.
    void init()
    {
        writeWebSettings(kWebSite, kDownloadCentre);
        MouseConfigControl::resetInstance();
        QFile::remove(getApplicationDirPath() + "/NoLongerRemind.ini");
        // A failed template install aborts the current test before any dialog is built.
        QVERIFY(installTemplates());
        MouseConfigControl::init()->setMouseType(kTestMouseType);
        m_window = standInWindow();
    }

    void cleanup()
    {
        // Destroying the window also deletes every dialog created with new and parented to it, as
        // in messageFitsThePanel and screenshots.
        m_window.reset();
        MouseConfigControl::resetInstance();
    }

    // One row per kRows entry, named by its warning number.
    void everyNumber_data()
    {
        QTest::addColumn<int>("number");
        for (const Row &row : kRows)
            QTest::newRow(qPrintable(QString::number(row.number))) << row.number;
    }

    // Texts, visible buttons, the answer of OK and of Cancel and the usage
    // event of each, for every number.
    void everyNumber()
    {
        QFETCH(int, number);
        const Row &row = rowOf(number);
        // Each number runs twice, once pressing OK and once Cancel, each time with a new dialog,
        // new recorders and a new spy, so nothing carries over between the two passes.
        for (bool pressOk : {true, false}) {
            RecordingAnalytics analytics;
            RecordingUrlOpener opener;
            // A factory-reset selection shows up here and is reported below as the action [default
            // configuration].
            QSignalSpy selections(MouseConfigControl::instance(),
                                  &MouseConfigControl::sig_selectConfigByModel);
            WarningDialog dialog(m_window.get());
            // Built before setDownloadUrl and show, so any signal those emit would also be logged.
            SignalLog log(&dialog);
            QCOMPARE(log.signalCount(), 18);
            // A valid https address, so a number that opens the download address opens this one
            // rather than the download centre.
            dialog.setDownloadUrl("https://site.example/new");
            dialog.show();
            dialog.setWarningType(number);

            const Ui_WarningDialog &ui = dialog.form();
            // The title is compared like the buttons: an empty title in the row means the label
            // must be hidden.
            QCOMPARE(ui.Title_Label->isVisibleTo(&dialog) ? ui.Title_Label->text() : QString(),
                     QString::fromUtf8(row.title));
            QCOMPARE(ui.WarningTextEdit->toPlainText(), QString::fromUtf8(row.message));
            QCOMPARE(shownText(ui.OkButton, &dialog), QString::fromUtf8(row.ok));
            QCOMPARE(shownText(ui.Cancle_Button, &dialog), QString::fromUtf8(row.cancel));
            // Only WarningNewSoftware shows the tick box.
            QCOMPARE(ui.NoLongerRemindCheckBox->isVisibleTo(&dialog), number == WarningNewSoftware);
            // The progress panel never appears through setWarningType.
            QVERIFY(!ui.UpdateWidget->isVisibleTo(&dialog));

            QPushButton *pressed = pressOk ? ui.OkButton : ui.Cancle_Button;
            // A row without this button skips this pass: no click, no actions and no usage event
            // are checked.
            if (!pressed->isVisibleTo(&dialog))
                continue;
            QTest::mouseClick(pressed, Qt::LeftButton);
            // Whichever button is visible, pressing it closes the dialog for each row of kRows.
            QVERIFY(!dialog.isVisible());

            const QString answer = QString::fromUtf8(pressOk ? row.okAnswer : row.cancelAnswer);
            // Signals, then opened addresses, then the selection marker, in that order. A row's
            // answer names at most one action, so the whole list must equal that single string or
            // be empty.
            QStringList actions = log.emitted();
            for (const QUrl &url : opener.opened())
                actions.append("[open " + url.toString() + "]");
            if (!selections.isEmpty())
                actions.append("[default configuration]");
            QCOMPARE(actions, answer.isEmpty() ? QStringList() : QStringList{answer});

            // Exactly one usage event per press: its action is the pressed button's text plus a
            // fixed suffix, and its label is the row title behind Warning_.
            QCOMPARE(analytics.events().size(), 1);
            const RecordingAnalytics::Event event = analytics.events().first();
            QCOMPARE(event.kind, RecordingAnalytics::Event::UI);
            QCOMPARE(event.action, QString::fromUtf8(pressOk ? row.ok : row.cancel) + "按钮");
            QCOMPARE(event.label, "Warning_" + QString::fromUtf8(row.title));
            QCOMPARE(event.extra, QString("提示"));
            // The tick box is never ticked in this test, so neither button may write the remind
            // flag.
            QVERIFY(!isNoLongerRemind());
        }
    }

    // OK of 0 rebuilds and selects the model's default configuration.
    void factoryResetSelectsTheDefaultConfiguration()
    {
        MouseConfigControl *control = MouseConfigControl::instance();
        // Spy on the singleton that init prepared, so the selection made by the OK press is
        // caught.
        QSignalSpy selections(control, &MouseConfigControl::sig_selectConfigByModel);
        WarningDialog dialog(m_window.get());
        dialog.setWarningType(WarningFactoryReset);
        QTest::mouseClick(dialog.form().OkButton, Qt::LeftButton);
        QCOMPARE(selections.size(), 1);
        // The first argument is the selected TransferModel; the second is a flag that must be
        // true.
        const auto selected = selections.at(0).at(0).value<TransferModel>();
        QCOMPARE(selected.configName, MouseConfigControl::kDefaultConfigName);
        QCOMPARE(selections.at(0).at(1).toBool(), true);
        // The default configuration must now exist for the test mouse type and be the selection
        // stored in the ini, with the same local id as the signalled model.
        QVERIFY(control->configNameExists(MouseConfigControl::kDefaultConfigName, kTestMouseType));
        QCOMPARE(control->getSelectConfigIdFromIni(), selected.localId);
    }

    // 1 and 52: the flag is written only for a ticked box (52 has none); only
    // an http or https download address is opened, any other counts as
    // empty and sends the user to the download centre of the settings.
    void newVersion_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("pressOk");
        QTest::addColumn<QString>("downloadUrl");
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<QString>("opened");
        // Used both as the dialog's download address and as the address expected to open.
        const QString http = "http://files.example/TesselDriver.zip";
        QTest::newRow("1 ticked, OK") << 1 << true << true << http << true << http;
        QTest::newRow("1 unticked, OK") << 1 << false << true << http << false << http;
        // Ticking and then cancelling still writes the flag: the flag follows the box, not the
        // pressed button.
        QTest::newRow("1 ticked, Cancel") << 1 << true << false << http << true << "";
        QTest::newRow("1 unticked, Cancel") << 1 << false << false << http << false << "";
        QTest::newRow("1 empty address") << 1 << false << true << "" << false << kDownloadCentre;
        // A file address is neither http nor https, so it counts as empty and the download centre
        // opens instead.
        QTest::newRow("1 file address") << 1 << false << true << "file:///tmp/evil.sh" << false
                                        << kDownloadCentre;
        QTest::newRow("1 no scheme") << 1 << false << true << "files.example/x" << false
                                     << kDownloadCentre;
        // 52 has no tick box, so remembered stays false whichever button is pressed.
        QTest::newRow("52 OK") << 52 << false << true << http << false << http;
        QTest::newRow("52 empty address") << 52 << false << true << "" << false << kDownloadCentre;
        QTest::newRow("52 Cancel") << 52 << false << false << http << false << "";
    }
    void newVersion()
    {
        QFETCH(int, number);
        QFETCH(bool, tick);
        QFETCH(bool, pressOk);
        QFETCH(QString, downloadUrl);
        QFETCH(bool, remembered);
        QFETCH(QString, opened);
        RecordingUrlOpener opener;
        WarningDialog dialog(m_window.get());
        dialog.setDownloadUrl(downloadUrl);
        dialog.setWarningType(number);
        QCheckBox *box = dialog.form().NoLongerRemindCheckBox;
        QCOMPARE(box->isVisibleTo(&dialog), number == WarningNewSoftware);
        // Clicked near the box's left edge, where QCheckBox draws its indicator, so the press
        // toggles it.
        if (tick)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 9));
        QCOMPARE(box->isChecked(), tick);
        QTest::mouseClick(pressOk ? dialog.form().OkButton : dialog.form().Cancle_Button,
                          Qt::LeftButton);
        // init removed the remind file, so a true here was written by this press.
        QCOMPARE(isNoLongerRemind(), remembered);
        // An empty expectation means that no address at all may be opened.
        QCOMPARE(opener.opened(), opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    }

    // Without a usable download-centre setting nothing is opened.
    void noDownloadCentreOpensNothing()
    {
        // Replaces the download-centre setting that init wrote with an empty one and reloads the
        // settings.
        writeWebSettings(kWebSite, QString());
        RecordingUrlOpener opener;
        WarningDialog dialog(m_window.get());
        dialog.setWarningType(WarningNewSoftwareNoReminder);
        // ignoreMessage also fails the test if the dialog never logs this warning, so the warning
        // is required, not just tolerated.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no web address to open"));
        QTest::mouseClick(dialog.form().OkButton, Qt::LeftButton);
        QVERIFY(opener.opened().isEmpty());
    }

    // The macro-written message depends on the mouse type: the first two types name one key
    // combination, the last two the other.
    void macroSwitchByMouseType_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QString>("message");
        const QString cpiKey = "同时按下后退键和CPI键,即可进行宏切换!";
        const QString cpiMinusKey = "同时按下后退键和CPI-键,即可进行宏切换!";
        QTest::newRow("KR830") << int(KR830) << cpiKey;
        QTest::newRow("KR830S") << int(KR830S) << cpiKey;
        QTest::newRow("KR420S") << int(KR420S) << cpiMinusKey;
        QTest::newRow("K516C") << int(K516C) << cpiMinusKey;
    }
    void macroSwitchByMouseType()
    {
        QFETCH(int, mouseType);
        QFETCH(QString, message);
        // The type must be set before setWarningType for the message to follow it.
        MouseConfigControl::instance()->setMouseType(mouseType);
        WarningDialog dialog(m_window.get());
        dialog.setWarningType(WarningListMacroWritten);
        QCOMPARE(dialog.form().WarningTextEdit->toPlainText(), message);
    }

    // 32 offers the wake-up help only for a receiver; pressing it turns the
    // open dialog into 33 with both buttons side by side at y 163.
    void wakeUpHelp_data()
    {
        // Only the two pids labelled receiver show the wake-up button; the cable pid and 0 do not.
        QTest::addColumn<int>("pid");
        QTest::addColumn<bool>("offered");
        QTest::newRow("receiver 0x180B") << 0x180B << true;
        QTest::newRow("receiver 0x4133") << 0x4133 << true;
        QTest::newRow("cable 0x4130") << 0x4130 << false;
        QTest::newRow("no device") << 0 << false;
    }
    void wakeUpHelp()
    {
        QFETCH(int, pid);
        QFETCH(bool, offered);
        RecordingAnalytics analytics;
        WarningDialog dialog(m_window.get());
        SignalLog log(&dialog);
        // SetPid comes before setWarningType, so the pid is known when the warning is set up.
        dialog.SetPid(USHORT(pid));
        dialog.show();
        dialog.setWarningType(WarningReadOrWrite);
        const Ui_WarningDialog &ui = dialog.form();
        QCOMPARE(ui.WakeUpMouseFailePushButton->isVisibleTo(&dialog), offered);
        if (!offered)
            return;
        QTest::mouseClick(ui.WakeUpMouseFailePushButton, Qt::LeftButton);
        // Unlike OK and Cancel in everyNumber, this button keeps the dialog open and switches its
        // warning type in place.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.warningType(), int(WarningWakeUpFailed));
        QCOMPARE(ui.Title_Label->text(), QString("唤醒失败"));
        QVERIFY(!ui.WakeUpMouseFailePushButton->isVisibleTo(&dialog));
        QVERIFY(ui.Cancle_Button->isVisibleTo(&dialog));
        QCOMPARE(ui.Cancle_Button->pos(), QPoint(62, 163));
        QCOMPARE(ui.OkButton->pos(), QPoint(189, 163));
        QCOMPARE(ui.Cancle_Button->text(), QString("知道了"));
        QCOMPARE(ui.OkButton->text(), QString("配对"));
        QCOMPARE(analytics.events().size(), 1);
        // The press is logged with the action suffix and an empty title, so the label is Warning_
        // alone.
        QCOMPARE(analytics.events().first().action, QString("唤醒失败?点我解决按钮"));
        QCOMPARE(analytics.events().first().label, QString("Warning_"));
        // Switching to 33 emits none of the dialog's signals; the Cancel button of 33 then emits
        // exactly one signal, with no arguments.
        QVERIFY(log.emitted().isEmpty());
        QTest::mouseClick(ui.Cancle_Button, Qt::LeftButton);
        QCOMPARE(log.emitted(), QStringList{"sig_GetMouseProfileAgain()"});
    }

    // The update notes hide the title and use a larger panel and text box, with OK placed lower;
    // every paragraph must be left-aligned, and the usage label carries the hidden title as empty.
    void notesLayout()
    {
        RecordingAnalytics analytics;
        WarningDialog dialog(m_window.get());
        dialog.setWarningType(WarningUpdateNotes);
        const Ui_WarningDialog &ui = dialog.form();
        QVERIFY(!ui.Title_Label->isVisibleTo(&dialog));
        QCOMPARE(ui.WarningWidget->geometry(), QRect(415, 245, 330, 300));
        QCOMPARE(ui.WarningTextEdit->geometry(), QRect(25, 30, 280, 170));
        QCOMPARE(ui.OkButton->pos(), QPoint(125, 215));
        for (QTextBlock block = ui.WarningTextEdit->document()->begin(); block.isValid();
             block = block.next())
            QCOMPARE(block.blockFormat().alignment(), Qt::AlignLeft);
        QTest::mouseClick(ui.OkButton, Qt::LeftButton);
        QCOMPARE(analytics.events().first().label, QString("Warning_"));
    }

    // 44 offers only the web site; pressing it leaves the dialog open.
    void supportLayout()
    {
        RecordingAnalytics analytics;
        RecordingUrlOpener opener;
        WarningDialog dialog(m_window.get());
        dialog.show();
        dialog.setWarningType(WarningReceiverPairedElsewhere);
        const Ui_WarningDialog &ui = dialog.form();
        QVERIFY(ui.SupportButton->isVisibleTo(&dialog));
        // Centred; its height follows the message (messageFitsThePanel).
        QCOMPARE(ui.SupportButton->x(), 125);
        QCOMPARE(ui.SupportButton->text(), QString("官方网站"));
        QTest::mouseClick(ui.SupportButton, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // Opens the site address from the settings, not the download address.
        QCOMPARE(opener.opened(), QList<QUrl>{QUrl(kWebSite)});
        QCOMPARE(analytics.events().first().action, QString("官方网站按钮"));
        // The label carries the row's title, as for the OK and Cancel presses.
        QCOMPARE(analytics.events().first().label, QString("Warning_通讯失败"));
    }

    void messagePath_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // Rows give the number, the message passed in, the expected title and the text expected in
        // the box.
        QTest::newRow("9") << 9 << "服务器错误" << "检查固件更新" << "服务器错误";
        QTest::newRow("16") << 16 << "超时" << "上传失败" << "超时";
        QTest::newRow("19") << 19 << "超时" << "下载失败" << "超时";
        QTest::newRow("54 network error") << 54 << "Network Error, please try again later"
                                          << "检查软件更新" << "网络异常";
        // The tags come back unchanged from toPlainText, so the message is set as plain text, not
        // rendered as rich text; any other number also gets an empty title.
        QTest::newRow("other number") << 28 << "<b>x</b>" << "" << "<b>x</b>";
    }
    void messagePath()
    {
        QFETCH(int, number);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        WarningDialog dialog(m_window.get());
        SignalLog log(&dialog);
        dialog.setWarningMessage(number, message);
        const Ui_WarningDialog &ui = dialog.form();
        QCOMPARE(ui.Title_Label->text(), title);
        QCOMPARE(ui.WarningTextEdit->toPlainText(), shown);
        // Every message path shows OK alone at y 135, and its press emits none of the dialog's
        // signals.
        QVERIFY(!ui.Cancle_Button->isVisibleTo(&dialog));
        QCOMPARE(ui.OkButton->text(), QString("确定"));
        QCOMPARE(ui.OkButton->pos(), QPoint(125, 135));
        QTest::mouseClick(ui.OkButton, Qt::LeftButton);
        QVERIFY(log.emitted().isEmpty());
    }

    void progressPanel_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("12") << 12 << "下载进行中,请稍后";
        QTest::newRow("13") << 13 << "更新进行中，请稍后。升级过程中请不要插拔鼠标,不要移动 鼠标。";
        QTest::newRow("42") << 42 << "";
    }
    void progressPanel()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        WarningDialog dialog(m_window.get());
        // showUpdatingPanel hides the warning panel and shows the progress panel in its place.
        dialog.showUpdatingPanel(number);
        const Ui_WarningDialog &ui = dialog.form();
        QVERIFY(!ui.WarningWidget->isVisibleTo(&dialog));
        QVERIFY(ui.UpdateWidget->isVisibleTo(&dialog));
        QCOMPARE(ui.UpdateWidget->pos(), QPoint(375, 344));
        // The label's tool tip holds the text for 12 and 13 and is empty for 42.
        QCOMPARE(ui.updatingLabel->toolTip(), text);
        // A maximum of 0 with a minimum of 0 is QProgressBar's busy mode, which shows no
        // percentage.
        QCOMPARE(ui.progressBar->maximum(), 0);
    }

    // A title wider than its label is cut; the tool tip and the usage label
    // carry the cut title as shown.
    void longTitleIsCut()
    {
        RecordingAnalytics analytics;
        WarningDialog dialog(m_window.get());
        // Narrowed before setWarningType, so the title is cut to this width when it is set.
        dialog.form().Title_Label->resize(60, 53);
        dialog.setWarningType(WarningMouseDiffers);
        const QString title = "鼠标配置与当前配置数据不一致";
        // The tool tip keeps the full, uncut title.
        QCOMPARE(dialog.form().Title_Label->toolTip(), title);
        const QString shown = dialog.form().Title_Label->text();
        // 0x2026 is the horizontal ellipsis that ends the cut text.
        QVERIFY(shown != title && shown.endsWith(QChar(0x2026)));
        QTest::mouseClick(dialog.form().OkButton, Qt::LeftButton);
        // The usage label uses the cut title, not the full one.
        QCOMPARE(analytics.events().first().label, "Warning_" + shown);
    }

    // A wrapped message has lines of about one length, never a lone last
    // character, and the buttons below keep clear of its last line, with
    // one button or two.
    void messageFitsThePanel_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("1, two buttons and a tick box") << 1;
        QTest::newRow("38, two buttons") << 38;
        QTest::newRow("44, the web site button") << 44;
        QTest::newRow("55, OK only") << 55;
        QTest::newRow("380, two paragraphs") << 380;
    }
    void messageFitsThePanel()
    {
        QFETCH(int, number);
        // Created with new and parented to the window, which cleanup deletes. Showing it and
        // waiting for the window lets the text layout run at real widths.
        auto *dialog = new WarningDialog(m_window.get());
        dialog->setWarningType(number);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const Ui_WarningDialog &ui = dialog->form();
        const QTextDocument *document = ui.WarningTextEdit->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            // 1e9 as the start value, so the first line always sets shortest.
            qreal shortest = 1e9;
            qreal longest = 0;
            for (int i = 0; i < layout->lineCount(); ++i) {
                shortest = qMin(shortest, layout->lineAt(i).naturalTextWidth());
                longest = qMax(longest, layout->lineAt(i).naturalTextWidth());
            }
            // The shortest line must be at least half as wide as the longest one; a last line
            // holding a single character would fail this.
            QVERIFY2(shortest >= longest / 2, qPrintable(block.text()));
        }
        // Bottom of the last block, mapped from the viewport into WarningWidget coordinates, in
        // which the button y values are compared.
        const QRectF last = document->documentLayout()->blockBoundingRect(document->lastBlock());
        const int textBottom = ui.WarningTextEdit->viewport()->mapTo(ui.WarningWidget, last.bottomLeft().toPoint()).y();
        for (QPushButton *button : {ui.Cancle_Button, ui.OkButton, ui.SupportButton}) {
            // Each visible button must start at least 16 pixels below the text; on failure the
            // message names the button and the gap.
            if (button->isVisibleTo(ui.WarningWidget))
                QVERIFY2(button->y() - textBottom >= 16, qPrintable(QStringLiteral("%1: %2 under the text")
                                                                        .arg(button->objectName())
                                                                        .arg(button->y() - textBottom)));
        }
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("two buttons") << 38 << "warning_dialog_two_buttons";
        QTest::newRow("OK only") << 55 << "warning_dialog_ok_only";
        QTest::newRow("33") << 33 << "warning_dialog_33";
        QTest::newRow("41") << 41 << "warning_dialog_41";
        QTest::newRow("44") << 44 << "warning_dialog_44";
        QTest::newRow("panel 13") << 13 << "warning_dialog_panel_13";
        QTest::newRow("1") << 1 << "warning_dialog_1";
        QTest::newRow("380") << 380 << "warning_dialog_380";
    }
    void screenshots()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        // Parented to the window, so cleanup deletes it; placed at 0,0 so each screenshot frames
        // it the same way.
        auto *dialog = new WarningDialog(m_window.get());
        dialog->move(0, 0);
        dialog->show();
        // The running-update number is shown through the progress panel; every other number goes
        // through setWarningType.
        if (number == WarningUpdateRunning)
            dialog->showUpdatingPanel(number);
        else
            dialog->setWarningType(number);
        // Captures the whole window with the dialog on top of it.
        QVERIFY(saveScreenshot(m_window.get(), name));
    }

private:
    // Overwrites the settings file with only a [Web] section, then reloads AppSettings so the
    // dialog reads the new addresses. A failed write makes QVERIFY return from this helper only,
    // so the calling test is marked failed but carries on.
    static void writeWebSettings(const QString &site, const QString &downloadCentre)
    {
        QVERIFY(FileTest::writeIniFile(
            AppSettings::filePath(),
            QStringLiteral("[Web]\nSiteUrl=%1\nDownloadCentreUrl=%2\n")
                .arg(site, downloadCentre)
                .toUtf8()));
        AppSettings::reload();
    }

    // Parent of every dialog; init rebuilds it and cleanup destroys it.
    std::unique_ptr<QMainWindow> m_window;
};

TESSEL_GUI_TEST_MAIN(TestWarningDialog)
#include "tst_warningdialog.moc"
