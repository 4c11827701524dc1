// The local configuration list and the bottom bar's toggle on the real
// configuration controller and files: the default configuration first and
// without buttons, adding, deleting (OK, cancel, refusal), renaming with the
// reload 200 ms later, selecting by name, the click on a row, the rename
// rules and the bar's cut name.

#include "widgets/gsmbottomwidget2.h"
#include "pages/sharedcentre/gsmlistwidgetitemwithtext.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"
#include "widgets/localbytetext.h"
#include "widgets/gsmdialogwarning.h"

#include "common/gsmtipsctl.h"
#include "config/mouseconfigcontrol.h"
#include "config/mouseoledcontrol.h"
#include "config/templates.h"
#include "vocabulary/mousetype.h"

#include "pagestage.h"
#include "recordinganalytics.h"
#include "recordingtips.h"
#include "testenvironment.h"
#include "testmain.h"

#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Every configuration file path, template and list fill in these tests uses this one mouse type,
// so the store, the files and the list all agree on which folder is read.
const int kType = KR740;

// Names from the rows' models, in the order rows() returns them; compared next to shownNames so a
// model and its row widget cannot drift apart unnoticed.
QStringList rowNames(const GSMViewTraditionConfig &list)
{
    QStringList names;
    for (const GSMListWidgetItemWithText *row : list.rows())
        names << row->getModel().configName;
    return names;
}

// The names in the list widget itself, in row order.
QStringList shownNames(const GSMViewTraditionConfig &list)
{
    QStringList names;
    QListWidget *widget = list.listWidget();
    // Each list item's widget is taken to be a GSMListWidgetItemWithText, and its shown name is
    // read from its title edit rather than from the model.
    for (int i = 0; i < widget->count(); ++i)
        names << static_cast<GSMListWidgetItemWithText *>(widget->itemWidget(widget->item(i)))->titleEdit()->text();
    return names;
}

QString nameInFile(int id)
{
    QFile file(MouseConfigControl::getConfigFilePathById(id, kType, MouseConfigControl::kConfigSubFolder));
    // A file that cannot be opened reads as "<no file>", which the delete test expects once a
    // deleted configuration's file is gone.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    // Only the configName key is read, so the check follows what the store wrote and not what the
    // list shows.
    return QJsonDocument::fromJson(file.readAll()).object().value("configName").toString();
}

// Answers the next confirmation when its modal loop runs.
void answerNextQuestion(QObject *context, bool ok, bool *asked)
{
    // The click enters the dialog's modal loop, so the answer must be queued before it; a
    // zero-delay timer fires inside that loop, and the context object drops it if the test object
    // goes away first.
    QTimer::singleShot(0, context, [ok, asked] {
        auto *dialog = qobject_cast<GSMDialogWarning *>(QApplication::activeModalWidget());
        // With no warning dialog up, asked stays false and the caller's check fails rather than
        // hanging.
        if (!dialog)
            return;
        *asked = true;
        // The button is found by its object name, so renaming mOkBtn or mCancelBtn in the dialog
        // breaks this helper.
        QTest::mouseClick(dialog->findChild<QPushButton *>(ok ? QStringLiteral("mOkBtn") : QStringLiteral("mCancelBtn")),
                          Qt::LeftButton);
    });
}

} // namespace

class TestGSMViewTraditionConfig : public QObject
{
    Q_OBJECT

    MouseConfigControl *m_control = nullptr;
    // Records each tip message shown during a test, so the expected tip can be compared with the
    // recorded messages.
    RecordingTips *m_tips = nullptr;
    // The three ids are filled in by init for every test; each is checked to be above zero there.
    int m_defaultId = -1;
    int m_firstId = -1;
    int m_secondId = -1;

    // A configuration from the template with a modification time of its own
    // (the store walks the oldest first).
    int addConfig(const QString &name, int second)
    {
        // The name is made from the template; the file's modification time is then set so the
        // order in which the store walks the files is fixed by the second given, not by how fast
        // the files were written.
        const int id = m_control->addConfigFromDefault(name, false).localId;
        QFile file(MouseConfigControl::getConfigFilePathById(id, kType, MouseConfigControl::kConfigSubFolder));
        // A file that cannot be opened or re-stamped returns -1, which init rejects through its id
        // check.
        if (!file.open(QIODevice::ReadWrite)
            || !file.setFileTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0, second)), QFileDevice::FileModificationTime))
            return -1;
        return id;
    }

private slots:
    void initTestCase() { QVERIFY(usePageLook()); }
    void init()
    {
        // The singletons are reset before the data root is cleared and the templates are
        // reinstalled, so every test starts from the same files and a fresh controller.
        MouseConfigControl::resetInstance();
        MouseOLEDControl::resetInstance();
        clearDataRoot();
        // The template must be present before any configuration is added from it;
        // addThatFailsChangesNothing removes it to make adding fail.
        QVERIFY(installTemplates());
        m_tips = new RecordingTips;
        QVERIFY(GSMTipsCtl::instance()->setTipsWidget(m_tips));
        m_control = MouseConfigControl::init();
        MouseOLEDControl::init();
        // The mouse type is set before the configurations are added, because their file paths
        // depend on it.
        m_control->setMouseType(kType);
        // The default configuration between the two others in the walk.
        m_firstId = addConfig(QStringLiteral("竞技"), 1);
        // With times of 1, 2 and 3 seconds the walk order is 竞技, default, 办公; the list is expected
        // to lift the default configuration to the top anyway, giving default, 竞技, 办公.
        m_defaultId = addConfig(MouseConfigControl::kDefaultConfigName, 2);
        m_secondId = addConfig(QStringLiteral("办公"), 3);
        QVERIFY(m_firstId > 0 && m_defaultId > 0 && m_secondId > 0);
        // The default configuration is the selected one, which leaves 竞技 free to delete unless a
        // test selects it.
        m_control->setSelectConfigId(m_defaultId);
    }
    void cleanup()
    {
        // The tips controller is reset before the recorder it was given is deleted.
        GSMTipsCtl::instance()->reset();
        delete m_tips;
        MouseOLEDControl::resetInstance();
        MouseConfigControl::resetInstance();
    }

    void defaultFirstWithoutButtons()
    {
        auto *listOwned = new GSMViewTraditionConfig;
        PageStage stage(listOwned, QSize(343, 519));
        GSMViewTraditionConfig &list = *listOwned;
        list.updateWidgetData(kType, false);
        // The rows are filled asynchronously, so the test waits for the fill to end before reading
        // them.
        QTRY_VERIFY(!list.isFilling()); // the rows follow the files read on a worker
        const QStringList expected{MouseConfigControl::kDefaultConfigName, "竞技", "办公"};
        QCOMPARE(rowNames(list), expected);
        QCOMPARE(shownNames(list), expected);
        const GSMListWidgetItemWithText *defaultRow = list.rows().at(0);
        // The default row hides all three buttons; the other rows show edit and delete but not
        // share, and their names are not editable until edit is clicked.
        QVERIFY(!defaultRow->editButton()->isVisible());
        QVERIFY(!defaultRow->deleteButton()->isVisible());
        QVERIFY(!defaultRow->sharedButton()->isVisible());
        for (int i = 1; i < 3; ++i) {
            QVERIFY(list.rows().at(i)->editButton()->isVisible());
            QVERIFY(list.rows().at(i)->deleteButton()->isVisible());
            QVERIFY(!list.rows().at(i)->sharedButton()->isVisible());
            QVERIFY(!list.rows().at(i)->titleEdit()->isEnabled());
        }
        // Row 1 must carry the id of the file made first, not just its name.
        QCOMPARE(list.rows().at(1)->getModel().localId, m_firstId);
        QVERIFY(stage.save(QStringLiteral("sharedcentre_localconfigurations")));
    }

    void addAppendsAtTheBottom()
    {
        auto *listOwned = new GSMViewTraditionConfig;
        PageStage stage(listOwned, QSize(343, 519));
        GSMViewTraditionConfig &list = *listOwned;
        list.updateWidgetData(kType, false);
        QTRY_VERIFY(!list.isFilling()); // the rows follow the files read on a worker
        QTest::mouseClick(list.addButton(), Qt::LeftButton);
        QCOMPARE(rowNames(list).size(), 4);
        const TransferModel added = list.rows().last()->getModel();
        // With no earlier added configuration, the first added name ends in 1, and the same name
        // must already be in the file.
        QCOMPARE(added.configName, QStringLiteral("新配置1"));
        QCOMPARE(nameInFile(added.localId), QStringLiteral("新配置1"));
        // The new row is scrolled into view at the bottom of the list.
        QCOMPARE(list.listWidget()->verticalScrollBar()->value(), list.listWidget()->verticalScrollBar()->maximum());
        QVERIFY(list.addButton()->isEnabled());
    }

    // The files are read on a worker. A refill keeps the rows that stay
    // (nothing current, the top in view, as after a rebuild); a row added
    // and a row chosen while a refill reads are not lost when it lands.
    void refillFollowsTheFiles()
    {
        auto *listOwned = new GSMViewTraditionConfig;
        PageStage stage(listOwned, QSize(343, 519));
        GSMViewTraditionConfig &list = *listOwned;
        list.updateWidgetData(kType, false);
        QTRY_VERIFY(!list.isFilling());
        const QVector<GSMListWidgetItemWithText *> before = list.rows();
        // A current row is set so the refill can be shown to clear it.
        list.listWidget()->setCurrentRow(1);
        list.updateWidgetData(kType, false);
        QTRY_VERIFY(!list.isFilling());
        // Pointer equality: the same row widgets survive the refill, not copies with equal names.
        QCOMPARE(list.rows(), before);
        QCOMPARE(list.listWidget()->currentRow(), -1);

        // A file is added behind the list's back, so only the next refill can show it.
        QVERIFY(m_control->addConfigFromDefault(QStringLiteral("外来"), false).localId > 0);
        list.updateWidgetData(kType, false);
        QTest::mouseClick(list.addButton(), Qt::LeftButton);
        list.selectItemByTitle(QStringLiteral("办公"));
        // Still filling here, so the add click and the selection above both happened while the
        // refill was reading.
        QVERIFY(list.isFilling());
        QTRY_VERIFY(!list.isFilling());
        // 外来 comes from the files read by the refill; 新配置1 from the click, kept after the refill
        // landed.
        const QStringList names{MouseConfigControl::kDefaultConfigName, "竞技", "办公", "外来", "新配置1"};
        QCOMPARE(rowNames(list), names);
        QCOMPARE(shownNames(list), names);
        QCOMPARE(list.rows().mid(0, 3), before);
        // Row 2 is 办公, the selection made during the fill.
        QCOMPARE(list.listWidget()->currentRow(), 2);
    }

    void addThatFailsChangesNothing()
    {
        // No stage is needed here: only the rows' models and the add button's state are checked.
        GSMViewTraditionConfig list;
        list.updateWidgetData(kType, false);
        QTRY_VERIFY(!list.isFilling()); // the rows follow the files read on a worker
        // No template: the store cannot make a configuration.
        QVERIFY(QFile::remove(MouseConfigControl::getTemplateFilePath(kType)));
        QTest::mouseClick(list.addButton(), Qt::LeftButton);
        QCOMPARE(rowNames(list), QStringList({MouseConfigControl::kDefaultConfigName, "竞技", "办公"}));
        QVERIFY(list.addButton()->isEnabled());
    }

    void deleteRow_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("tip");
        QTest::newRow("OK") << true << false << true << "";
        QTest::newRow("cancel") << false << false << false << "";
        // When the selected configuration is the one asked to delete, the question is still
        // answered OK, yet nothing is removed and the refusal tip is shown.
        QTest::newRow("OK on the selected one") << true << true << false << "不能删除选中配置";
    }
    void deleteRow()
    {
        QFETCH(bool, ok);
        QFETCH(bool, selected);
        QFETCH(bool, deleted);
        QFETCH(QString, tip);
        // Selecting 竞技, the row clicked below, turns this case into the refusal.
        if (selected)
            m_control->setSelectConfigId(m_firstId);
        // A picture folder holding one file is made for 竞技 so the test can see whether deletion
        // also removes that folder.
        const QString pictures = MouseOLEDControl::pictureFolder(m_firstId);
        QVERIFY(QDir().mkpath(pictures));
        QFile picture(pictures + QStringLiteral("/drawImage.BMP"));
        QVERIFY(picture.open(QIODevice::WriteOnly) && picture.write("BM") == 2);
        picture.close();
        auto *listOwned = new GSMViewTraditionConfig;
        PageStage stage(listOwned, QSize(343, 519));
        GSMViewTraditionConfig &list = *listOwned;
        list.updateWidgetData(kType, false);
        QTRY_VERIFY(!list.isFilling()); // the rows follow the files read on a worker
        bool asked = false;
        // Queued before the click, since the click opens the modal question.
        answerNextQuestion(this, ok, &asked);
        QTest::mouseClick(list.rows().at(1)->deleteButton(), Qt::LeftButton);
        // The question is asked in every row, including the refused one.
        QVERIFY(asked);
        // Lets queued work from the dialog's answer finish before the rows and files are read.
        QCoreApplication::processEvents();
        const QStringList all{MouseConfigControl::kDefaultConfigName, "竞技", "办公"};
        const QStringList left{MouseConfigControl::kDefaultConfigName, "办公"};
        QCOMPARE(rowNames(list), deleted ? left : all);
        QCOMPARE(shownNames(list), deleted ? left : all);
        QCOMPARE(nameInFile(m_firstId), deleted ? QStringLiteral("<no file>") : QStringLiteral("竞技"));
        QCOMPARE(QFileInfo::exists(pictures), !deleted);
        // Tips are joined with '|' so any extra message makes the comparison fail; the OK and
        // cancel rows expect none.
        QCOMPARE(m_tips->messages().join(QLatin1Char('|')), tip);
    }

    // An accepted rename is written at once; the list is reloaded 200 ms
    // later from the files, where the renamed (newest) file comes last.
    void renameReloadsLater()
    {
        auto *listOwned = new GSMViewTraditionConfig;
        PageStage stage(listOwned, QSize(343, 519));
        GSMViewTraditionConfig &list = *listOwned;
        list.updateWidgetData(kType, false);
        QTRY_VERIFY(!list.isFilling()); // the rows follow the files read on a worker
        stage.host()->activateWindow();
        // The window must be active for the title edit to receive focus, which the next checks
        // rely on.
        QVERIFY(QTest::qWaitForWindowActive(stage.host()));
        GSMListWidgetItemWithText *row = list.rows().at(1);
        QTest::mouseClick(row->editButton(), Qt::LeftButton);
        QVERIFY(row->titleEdit()->isEnabled());
        QVERIFY(row->titleEdit()->hasFocus());
        // Clicking edit enables the name field, focuses it and selects the whole old name.
        QCOMPARE(row->titleEdit()->selectedText(), QStringLiteral("竞技"));
        QElapsedTimer clock;
        // The blanks around the name are typed on purpose; they are written to the file as typed.
        commitText(row->titleEdit(), QStringLiteral(" 游戏 "));
        QTest::keyClick(row->titleEdit(), Qt::Key_Return);
        // The clock starts only after Return, so it measures the time until the reload.
        clock.start();
        QCOMPARE(nameInFile(m_firstId), QStringLiteral(" 游戏 "));
        QVERIFY(!row->titleEdit()->isEnabled());
        // Before the reload the row is the same object, still at index 1.
        QCOMPARE(list.rows().at(1), row);
        // The rename wrote 竞技's file last, so it is newest and the walk puts it after 办公.
        const QStringList reloaded{MouseConfigControl::kDefaultConfigName, "办公", " 游戏 "};
        QTRY_COMPARE(rowNames(list), reloaded);
        // The reload must not land at once; it is allowed to come up to 10 ms before the nominal
        // delay.
        QVERIFY(clock.elapsed() >= GSMViewTraditionConfig::kReloadAfterRenameMs - 10);
        QCOMPARE(shownNames(list), reloaded);
    }

    void renameRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("tip");
        QTest::newRow("new name") << "游戏" << "办公" << true << "";
        // The blanks around the name do not count against acceptance.
        QTest::newRow("blanks kept around three letters") << "  abc  " << "办公" << true << "";
        QTest::newRow("eight characters") << "一二三四五六七八" << "办公" << true << "";
        // Eight characters pass and nine are refused with a tip.
        QTest::newRow("nine characters") << "一二三四五六七八九" << "办公" << false << "名称过长";
        QTest::newRow("only blanks") << "   " << "办公" << false << "名称不能为空";
        QTest::newRow("empty") << "" << "办公" << false << "名称不能为空";
        // The unchanged name is refused without any tip.
        QTest::newRow("unchanged") << "办公" << "办公" << false << "";
        // 竞技 already exists for this mouse type, as the store's lookup below reports.
        QTest::newRow("taken") << "竞技" << "办公" << false << "配置名称重复";
        // A blank stored name refuses any rename, with no tip.
        QTest::newRow("stored name blank") << "游戏" << " " << false << "";
    }
    void renameRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, accepted);
        QFETCH(QString, tip);
        // The lookup asks the real store, so the "taken" row depends on the configurations made in
        // init.
        const ConfigRenameCheck check = checkConfigRename(typed, stored, [](const QString &name) {
            return MouseConfigControl::configNameExists(name, kType);
        });
        QCOMPARE(check.accepted, accepted);
        QCOMPARE(check.tip, tip);
    }

    // A refused rename: the tip, the old name back, the field disabled,
    // nothing written, no reload; a second end of editing does nothing.
    void refusedRenameRestoresTheName()
    {
        auto *listOwned = new GSMViewTraditionConfig;
        PageStage stage(listOwned, QSize(343, 519));
        GSMViewTraditionConfig &list = *listOwned;
        list.updateWidgetData(kType, false);
        QTRY_VERIFY(!list.isFilling()); // the rows follow the files read on a worker
        // Row 2 is 办公; typing 竞技, the name of another configuration, forces the refusal.
        GSMListWidgetItemWithText *row = list.rows().at(2);
        // sig_clickBtn3 is the row's rename signal; it must never fire for a refused name.
        QSignalSpy renamed(row, &GSMListWidgetItem::sig_clickBtn3);
        QTest::mouseClick(row->editButton(), Qt::LeftButton);
        commitText(row->titleEdit(), QStringLiteral("竞技"));
        QTest::keyClick(row->titleEdit(), Qt::Key_Return);
        QCOMPARE(m_tips->messages(), QStringList({"配置名称重复"}));
        QCOMPARE(row->titleEdit()->text(), QStringLiteral("办公"));
        QVERIFY(!row->titleEdit()->isEnabled());
        QCOMPARE(nameInFile(m_secondId), QStringLiteral("办公"));
        // A second end of editing, as focus loss after Return would produce, must not repeat the
        // tip or the check.
        emit row->titleEdit()->editingFinished();
        QCOMPARE(m_tips->messages().size(), 1);
        // The wait goes past the reload delay, so a reload, had one been scheduled, would have
        // landed.
        QTest::qWait(GSMViewTraditionConfig::kReloadAfterRenameMs + 50);
        QCOMPARE(renamed.count(), 0);
        QCOMPARE(list.rows().at(2), row);
    }

    void selectByName()
    {
        GSMViewTraditionConfig list;
        list.updateWidgetData(kType, false);
        QTRY_VERIFY(!list.isFilling()); // the rows follow the files read on a worker
        list.selectItemByTitle(QStringLiteral("办公"));
        QCOMPARE(list.listWidget()->currentRow(), 2);
        // An unknown name leaves the current row where it was.
        list.selectItemByTitle(QStringLiteral("没有这个"));
        QCOMPARE(list.listWidget()->currentRow(), 2);
    }

    void clickOnARowAsksToSwitch()
    {
        auto *listOwned = new GSMViewTraditionConfig;
        PageStage stage(listOwned, QSize(343, 519));
        GSMViewTraditionConfig &list = *listOwned;
        list.updateWidgetData(kType, false);
        QTRY_VERIFY(!list.isFilling()); // the rows follow the files read on a worker
        QSignalSpy clicked(&list, &GSMViewTraditionConfig::sig_itemClicked);
        QListWidget *widget = list.listWidget();
        const QRect rect = widget->visualItemRect(widget->item(1));
        // The click lands inside row 1's rectangle, near its left edge and halfway down.
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 5, rect.center().y()));
        QCOMPARE(clicked.count(), 1);
        // The signal carries the row's model, whose id and name must both match 竞技.
        const TransferModel record = clicked.at(0).at(0).value<TransferModel>();
        QCOMPARE(record.localId, m_firstId);
        QCOMPARE(record.configName, QStringLiteral("竞技"));
    }

    void byteCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("cut");
        QTest::newRow("16 letters") << "abcdefghijklmnop" << 16 << "abcdefghijklmnop";
        // Latin letters count one byte each: 17 exceed 16, so 16 are kept and the suffix is added
        // without counting against the limit.
        QTest::newRow("17 letters") << "abcdefghijklmnopq" << 16 << "abcdefghijklmnop...";
        // Chinese characters count two bytes each, so 8 of them fill 16 exactly.
        QTest::newRow("8 Chinese fill 16") << "一二三四五六七八" << 16 << "一二三四五六七八";
        QTest::newRow("9 Chinese") << "一二三四五六七八九" << 16 << "一二三四五六七八...";
        // 15 letters take 15 bytes; 一 would make 17, so the cut stops there even though p alone
        // would still fit.
        QTest::newRow("stops at the first that passes") << "abcdefghijklmno一p" << 16 << "abcdefghijklmno...";
        QTest::newRow("empty") << "" << 16 << "";
        QTest::newRow("10 Chinese in the bar") << "一二三四五六七八九十" << 20 << "一二三四五六七八九十";
        // The bottom bar's budget of 20 bytes holds 10 Chinese characters, and the 11th causes the
        // cut.
        QTest::newRow("11 Chinese in the bar") << "一二三四五六七八九十一" << 20 << "一二三四五六七八九十...";
    }
    void byteCut()
    {
        QFETCH(QString, text);
        QFETCH(int, maxBytes);
        QFETCH(QString, cut);
        QCOMPARE(truncateByLocalBytes(text, maxBytes, QStringLiteral("...")), cut);
    }

    void pixelElide()
    {
        const QString family = QStringLiteral("Noto Sans CJK SC");
        QCOMPARE(elideByPixelWidth(QStringLiteral("短"), 207, QStringLiteral("..."), 12, family), QStringLiteral("短"));
        // Sixty copies of one character are far wider than 207 px, so the text must be cut.
        const QString longText(60, QChar(0x5B8F));
        const QString cut = elideByPixelWidth(longText, 207, QStringLiteral("..."), 12, family);
        QVERIFY(cut.endsWith(QStringLiteral("...")));
        QFont font(family);
        font.setPointSize(12);
        const QString kept = cut.chopped(3);
        // The kept text fits in 207 px without the suffix, and one more character would not fit:
        // it is the longest prefix that fits.
        QVERIFY(QFontMetrics(font).boundingRect(kept).width() <= 207);
        QVERIFY(QFontMetrics(font).boundingRect(kept + QChar(0x5B8F)).width() > 207);
    }

    void bottomBarNameAndToggle()
    {
        auto *barOwned = new GSMBottomWidget2;
        PageStage stage(barOwned, QSize(265, 23));
        GSMBottomWidget2 &bar = *barOwned;
        bar.setConfigName(QStringLiteral("一二三四五六七八九十一"));
        // Eleven Chinese characters are cut to ten plus "...", matching the 20-byte byteCut rows.
        QCOMPARE(bar.configNameLabel()->text(), QStringLiteral("一二三四五六七八九十..."));
        bar.setConfigName(QStringLiteral("<b>x</b>"));
        // Plain text, so markup in a configuration name shows as typed.
        QCOMPARE(bar.configNameLabel()->textFormat(), Qt::PlainText);
        // Created before the clicks so both toggle events are recorded.
        RecordingAnalytics analytics;
        QSignalSpy changed(&bar, &GSMBottomWidget2::sig_shareWidgetStatusChange);
        QTest::mouseClick(bar.toggleButton(), Qt::LeftButton);
        QVERIFY(bar.isOpen());
        QTest::mouseClick(bar.toggleButton(), Qt::LeftButton);
        QVERIFY(!bar.isOpen());
        // Each click toggles and signals the new state: open first, then closed.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        QCOMPARE(changed.at(1).at(0).toBool(), false);
        QStringList actions;
        for (const RecordingAnalytics::Event &event : analytics.events())
            actions << event.action + QLatin1Char('/') + event.extra;
        QCOMPARE(actions, QStringList({"配置列表-开/BottomPage", "配置列表-关/BottomPage"}));
        // A short name is set so the saved stage shows it uncut.
        bar.setConfigName(QStringLiteral("竞技配置"));
        QVERIFY(stage.save(QStringLiteral("sharedcentre_bottomtoggle")));
    }

    void panelSlidesInAndOut()
    {
        QWidget host;
        host.resize(343, 519);
        auto *list = new GSMViewTraditionConfig(&host);
        // Hidden first so that showWithAnimation starts from a hidden panel.
        list->hide();
        host.show();
        list->showWithAnimation();
        QVERIFY(list->isVisible());
        auto *panel = list->findChild<QWidget *>(QStringLiteral("widgetMain"));
        // The inner panel ends filling the whole host.
        QTRY_COMPARE(panel->geometry(), QRect(0, 0, 343, 519));
        list->hideWithAnimation();
        // Hiding takes effect after the animation, hence the wait.
        QTRY_VERIFY(list->isHidden());
    }
};

TESSEL_GUI_TEST_MAIN(TestGSMViewTraditionConfig)
#include "tst_gsmviewtraditionconfig.moc"
