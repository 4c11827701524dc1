/*
 * Checks the style-sheet texts from three angles. Each look from allLooks is applied to a fresh
 * widget of the kind it is meant for, and messagesDuring must catch no Qt message while it is
 * polished and painted. Every url found in the looks and in the application sheet must open as a
 * non-empty file. Data-driven rows pin the exact texts for battery levels, key-page frame kinds
 * and the composed per-model texts. The last part checks that setStyleSheetWhenShown holds sheets
 * back until a page shows, and that picturesWaitingToShow lists the pictures still waiting.
 */
#include "widgets/stylesheets.h"

#include "widgets/lookwhenshown.h"

#include "vocabulary/mousetype.h"
#include "widgets/uspinbox.h"

#include "stylesheeturls.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <functional>

namespace {

// Every look with the widget kind it is set on. The composed looks appear
// with arguments that reach each of their branches; the per-model pictures
// are drawn with the pages of each model and are not part of this list.
struct Look
{
    // Used only as the prefix of failure messages; the battery and key-page entries repeat one
    // name for every argument they are built with.
    const char *name;
    // The sheet is computed once, when allLooks builds the list, not when it is applied.
    QString text;
    // Returns a new parentless widget that the caller owns; warningsOfApplying wraps it in a
    // QScopedPointer.
    std::function<QWidget *()> makeWidget;
};

// These factories give parentless widgets, so each look gets its own widget and no sheet leaks
// from a parent.
QWidget *pushButton() { return new QPushButton(QStringLiteral("按钮")); }
QWidget *label() { return new QLabel(QStringLiteral("文字")); }
QWidget *slider() { return new QSlider(Qt::Horizontal); }
QWidget *plainWidget() { return new QWidget; }

// Each call calls every getter again and builds a new list, so the two tests that use it see
// separate widgets and texts.
QList<Look> allLooks()
{
    QList<Look> looks = {
        {"getOLEDPenButtonNormalStyleSheet", getOLEDPenButtonNormalStyleSheet(), pushButton},
        {"getOLEDPenButtonPressStyleSheet", getOLEDPenButtonPressStyleSheet(), pushButton},
        {"getOLEDEditButtonNormalStyleSheet", getOLEDEditButtonNormalStyleSheet(), pushButton},
        {"getOLEDEditButtonPressStyleSheet", getOLEDEditButtonPressStyleSheet(), pushButton},
        {"getFilledButtonStyleSheet", getFilledButtonStyleSheet(), pushButton},
        {"getLabelDisabledStyleSheet", getLabelDisabledStyleSheet(), label},
        {"getLabelNormalStyleSheet", getLabelNormalStyleSheet(), label},
        {"getLabelDarkStyleSheet", getLabelDarkStyleSheet(), label},
        {"getCPILabelStyleSheet", getCPILabelStyleSheet(), label},
        {"getHighlightLabelStyleSheet", getHighlightLabelStyleSheet(), label},
        {"getCheckBoxHoverStyleSheet", getCheckBoxHoverStyleSheet(),
         [] { return new QCheckBox(QStringLiteral("选择")); }},
        {"getRadioButtonStyleSheet", getRadioButtonStyleSheet(),
         [] { return new QRadioButton(QStringLiteral("选择")); }},
        {"getSliderStyleSheet", getSliderStyleSheet(), slider},
        {"getHandleSliderStyleSheet", getHandleSliderStyleSheet(), slider},
        {"getDrawSliderStyleSheet", getDrawSliderStyleSheet(), slider},
        {"getComboBoxItemStyleSheet", getComboBoxItemStyleSheet(), label},
        {"getComboBoxStyleSheet", getComboBoxStyleSheet(), [] { return new QComboBox; }},
        {"getTextButtonNormalStyleSheet", getTextButtonNormalStyleSheet(), pushButton},
        {"getTextButtonCheckedStyleSheet", getTextButtonCheckedStyleSheet(), pushButton},
        {"getNavigationButtonNormalStyleSheet", getNavigationButtonNormalStyleSheet(), pushButton},
        {"getNavigationButtonPressedStyleSheet", getNavigationButtonPressedStyleSheet(), pushButton},
        {"getSettingButtonNormalStyleSheet", getSettingButtonNormalStyleSheet(), pushButton},
        {"getSettingButtonPressedStyleSheet", getSettingButtonPressedStyleSheet(), pushButton},
        {"getUserLineEditStyleSheet", getUserLineEditStyleSheet(), [] { return new QLineEdit; }},
        {"getWiredIconStyleSheet", getWiredIconStyleSheet(), plainWidget},
        {"getWirelessIconStyleSheet", getWirelessIconStyleSheet(), plainWidget},
        {"getSpinBoxNormalStyleSheet", getSpinBoxNormalStyleSheet(),
         [] { return new OneKindStepUSpinBox(nullptr, 100, 16000, 100); }},
        {"getSpinBoxActiveStyleSheet", getSpinBoxActiveStyleSheet(),
         [] { return new OneKindStepUSpinBox(nullptr, 100, 16000, 100); }},
        {"getColorTextButtonStyleSheet(true)", getColorTextButtonStyleSheet(true), pushButton},
        {"getColorTextButtonStyleSheet(false)", getColorTextButtonStyleSheet(false), pushButton},
        {"getMouseKeyButtonNormalStyleSheet(true)", getMouseKeyButtonNormalStyleSheet(true), pushButton},
        {"getMouseKeyButtonHoverStyleSheet(false)", getMouseKeyButtonHoverStyleSheet(false), pushButton},
    };
    // One level from each band pinned by battery_data: 81 and up, 61–80, 41–60, 21–40, 1–20, and
    // 0, so every picture the battery sheet can name is checked.
    for (int level : {100, 70, 50, 30, 10, 0})
        looks.append({"getBatteryStyleSheet", getBatteryStyleSheet(level), plainWidget});
    // Kinds 0 to 4 reach each distinct text in keyPageFrame_data; kind 5 gives the same text as
    // kind 0 and is not needed.
    for (int kind : {0, 1, 2, 3, 4})
        looks.append({"getKeyPageFrameStyleSheet", getKeyPageFrameStyleSheet(kind), plainWidget});
    return looks;
}

// True only if the file opens for reading and is not empty. A path starting with ":/" is read from
// Qt's resource system, so this checks the bundle.
bool opens(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() > 0;
}

// Collects the messages Qt logs while a block runs.
QStringList messagesDuring(const std::function<void()> &block)
{
    // The handler must be a captureless lambda, because it converts to the QtMessageHandler
    // function pointer, so this static pointer is how it reaches the local list. It is reset to
    // null afterwards, so a later message is dropped rather than written to a list that no longer
    // exists.
    static QStringList *collected = nullptr;
    QStringList messages;
    collected = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &message) {
            // Debug output is ignored; warnings, info and critical messages are all collected.
            if (type != QtDebugMsg && collected)
                collected->append(message);
        });
    block();
    qInstallMessageHandler(previous);
    collected = nullptr;
    return messages;
}

// Applies the sheet to a fresh widget and has it styled, as a page does.
QStringList warningsOfApplying(const Look &look)
{
    // ensurePolished makes Qt parse the sheet, and grab paints the widget off screen, where
    // pictures load. Messages from both steps fall inside the capture, and the widget is deleted
    // only after it ends.
    QScopedPointer<QWidget> widget(look.makeWidget());
    return messagesDuring([&] {
        widget->setStyleSheet(look.text);
        widget->ensurePolished();
        widget->grab();
    });
}

} // namespace

class TestStyleSheets : public QObject
{
    Q_OBJECT

private slots:
    void everyPictureOfTheLooksIsInTheBundle()
    {
        // The count guards against urlsIn finding nothing, which would let the loop pass without
        // checking a single picture.
        int urls = 0;
        for (const Look &look : allLooks()) {
            for (const QString &url : urlsIn(look.text)) {
                ++urls;
                QVERIFY2(opens(url), qPrintable(QString::fromLatin1(look.name) + ": " + url));
            }
        }
        QVERIFY(urls > 40);
        // These three paths are used directly rather than through a sheet, so they are checked on
        // their own.
        for (const QString &path : {getLoadingPicturePath(), getMacroIconPressedPath(),
                                    getMacroIconNormalPath()})
            QVERIFY2(opens(path), qPrintable(path));
    }

    void everyPictureOfTheApplicationSheetIsInTheBundle()
    {
        QString sheet;
        QVERIFY(readApplicationStyleSheet(sheet));
        // The text read from the file must not start with a byte order mark.
        QVERIFY(!sheet.startsWith(QChar(0xFEFF)));
        const QStringList urls = urlsIn(sheet);
        // Exactly five; adding or removing a picture in the application sheet means changing this
        // count.
        QCOMPARE(urls.size(), 5);
        for (const QString &url : urls)
            QVERIFY2(opens(url), qPrintable(url));
    }

    // Every look applies without a word from Qt's parser ("Could not parse
    // stylesheet of object ..." drops the widget's whole sheet); the
    // slider's "Horizontal!enabled" rule and the doubled semicolon of the
    // drawing slider pass silently.
    void everyLookParses()
    {
        // Collects every look that warns instead of stopping at the first, and compares with an
        // empty list so that one run names them all.
        QStringList failing;
        for (const Look &look : allLooks()) {
            const QStringList warnings = warningsOfApplying(look);
            if (!warnings.isEmpty())
                failing.append(QString::fromLatin1(look.name) + ": " + warnings.join(' '));
        }
        QCOMPARE(failing, QStringList());
    }

    void applicationSheetParsesAndStyles()
    {
        QString sheet;
        QVERIFY(readApplicationStyleSheet(sheet));
        QMainWindow window;
        auto *title = new QLabel(QStringLiteral("标题"), &window);
        // The object name lets the sheet's rules for this name reach the title, while the plain
        // label gets only the general label rules.
        title->setObjectName("Title_Label");
        auto *plain = new QLabel(QStringLiteral("文字"), &window);
        const QStringList warnings = messagesDuring([&] {
            window.setStyleSheet(sheet);
            window.ensurePolished();
            window.grab();
        });
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        // The later, more specific rules win.
        QCOMPARE(plain->font().pixelSize(), 16);
        QCOMPARE(title->font().pixelSize(), 20);
        QVERIFY(title->font().bold());
        QCOMPARE(plain->font().family(), QString("Source Han Sans CN"));
    }

    // Each band is tested at both edges: 81 and above (150 included) share one picture, then
    // 61–80, 41–60, 21–40 and 1–20. Zero has its own picture, and a negative level falls back to
    // the 1–20 picture.
    void battery_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("picture");
        QTest::newRow("150") << 150 << "zhu_dianchizhengc_w.png";
        QTest::newRow("81") << 81 << "zhu_dianchizhengc_w.png";
        QTest::newRow("80") << 80 << "zhu_dianchizhengc_f.png";
        QTest::newRow("61") << 61 << "zhu_dianchizhengc_f.png";
        QTest::newRow("60") << 60 << "zhu_dianchizhengc_s.png";
        QTest::newRow("41") << 41 << "zhu_dianchizhengc_s.png";
        QTest::newRow("40") << 40 << "zhu_dianchizhengc_t.png";
        QTest::newRow("21") << 21 << "zhu_dianchizhengc_t.png";
        QTest::newRow("20") << 20 << "zhu_dianchizhengc.png";
        QTest::newRow("1") << 1 << "zhu_dianchizhengc.png";
        QTest::newRow("0") << 0 << "zhu_dianchiyichang.png";
        QTest::newRow("-5") << -5 << "zhu_dianchizhengc.png";
    }
    void battery()
    {
        QFETCH(int, level);
        QFETCH(QString, picture);
        // The whole text is compared, so any change of spacing or punctuation fails.
        QCOMPARE(getBatteryStyleSheet(level),
                 "border-image: url(:/pictures/pictures/" + picture + ");");
    }

    void keyPageFrame_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sheet");
        // Kinds 3 and 4 share a picture, and the out-of-range kind 5 gives the same border text as
        // kind 0.
        QTest::newRow("0") << 0 << "border-top:1px solid #68aeb4;";
        QTest::newRow("1") << 1 << "border-image: url(:/pictures/pictures/peizhi_c.png);";
        QTest::newRow("2") << 2 << "border-image: url(:/pictures/pictures/peizhi_a.png);";
        QTest::newRow("3") << 3 << "border-image: url(:/pictures/pictures/peizhi_b.png);";
        QTest::newRow("4") << 4 << "border-image: url(:/pictures/pictures/peizhi_b.png);";
        QTest::newRow("5") << 5 << "border-top:1px solid #68aeb4;";
    }
    void keyPageFrame()
    {
        QFETCH(int, kind);
        QFETCH(QString, sheet);
        QCOMPARE(getKeyPageFrameStyleSheet(kind), sheet);
    }

    // A hidden page lists the pictures its waiting looks will decode when it
    // shows: those of widgets that show with it, each once; none once shown.
    void picturesWaitingToShow()
    {
        // The page stays hidden until its show below, so every sheet set through
        // setStyleSheetWhenShown is still waiting.
        QWidget page;
        page.resize(200, 200);
        auto *frame = new QWidget(&page);
        frame->setObjectName(QStringLiteral("frame"));
        setStyleSheetWhenShown(frame, QStringLiteral("QWidget#frame{border-image:url(:/pictures/pictures/a.png);}"));
        auto *second = new QWidget(&page);
        setStyleSheetWhenShown(second, QStringLiteral("background-image: url(\"/b.png\"); border-image: url(:/pictures/pictures/a.png);"));
        auto *hiddenPopup = new QWidget(&page);
        hiddenPopup->hide();
        setStyleSheetWhenShown(hiddenPopup, QStringLiteral("border-image:url(:/pictures/pictures/c.png);"));
        // The list follows the order pictures first appear. a.png, named by both frame and second,
        // appears once. The quotes around /b.png are gone. c.png is left out, because hiddenPopup
        // was hidden explicitly and will not show with the page.
        QCOMPARE(::picturesWaitingToShow(&page),
                 QStringList({QStringLiteral(":/pictures/pictures/a.png"), QStringLiteral("/b.png")}));
        QVERIFY(frame->styleSheet().isEmpty());

        page.show();
        // Waiting for exposure lets the show events run, which is when the waiting sheets are set.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(::picturesWaitingToShow(&page).isEmpty());
        QVERIFY(frame->styleSheet().contains(QStringLiteral("a.png")));
        // A widget that shows later on its own gets its sheet at that time.
        hiddenPopup->show();
        QVERIFY(hiddenPopup->styleSheet().contains(QStringLiteral("c.png")));
    }

    void composedTexts()
    {
        // The model name appears in lower case in the picture name, while the key name "LeftKey"
        // keeps its case. The KR740 text has no semicolon before its closing brace, and the exact
        // comparison pins that.
        QCOMPARE(getMousePictureStyleSheet(KR740),
                 QString("QWidget#widget{border-image: url(:/pictures/pictures/kr740_normal.png)}"));
        QCOMPARE(getMouseButtonPressPictureStyleSheet(K420, "LeftKey"),
                 QString("QWidget#widget{border-image: "
                         "url(:/pictures/pictures/k420_LeftKey_press.png);}"));
        QCOMPARE(getModelTileStyleSheet(K420),
                 QString("border-image: url(:/pictures/pictures/sj_k420.png);"));
        QCOMPARE(getMouseKeyButtonNormalStyleSheet(true),
                 QString("QPushButton{border:0px;color: #258596;background-color: transparent;"
                         "text-align:left;}"));
        QCOMPARE(getMouseKeyButtonHoverStyleSheet(false),
                 QString("QPushButton{border:0px;color: #00d5f5;background-color: transparent;"
                         "text-align:right;}"));
        QCOMPARE(getColorTextButtonStyleSheet(false),
                 QString("QPushButton{background:transparent;color: #238090;}"));
    }

    // A tab character and runs of blanks are part of the designed texts.
    void constantTextsKeepTheirSpacing()
    {
        // The tab after the opening brace is compared literally.
        QVERIFY(getFilledButtonStyleSheet().contains("QPushButton:hover{\tbackground-color:#0696ab;}"));
        QVERIFY(getLabelNormalStyleSheet().startsWith("QLabel{        color: #76b4ba;"));
        // The wireless icon text ends with a blank after the closing parenthesis.
        QVERIFY(getWirelessIconStyleSheet().endsWith("zhu_wifi.png); "));
    }
};

TESSEL_GUI_TEST_MAIN(TestStyleSheets)
#include "tst_stylesheets.moc"
