// The mouse picture with its button markers and labels: which labels a
// model shows, the picture and macro mark while a button is pointed at,
// clicks on markers and labels, long texts; and every picture the main
// settings page names, per model included, in the bundle.

#include "mainsettingstestworld.h"
#include "testmain.h"

#include "config/coremetatypes.h"

#include "common/mousebuttonlayout.h"
#include "pages/mousekeybutton.h"
#include "pages/showmousewidget.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"

#include <QElapsedTimer>
#include <QHoverEvent>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>

namespace {

// Resource folder of all page pictures; each expected picture path below is this prefix, then the
// model's folder name, then a suffix such as "_normal.png".
const QString kPictures = QStringLiteral(":/pictures/pictures/");

// Renders an icon at 16×16 so that two icons can be compared pixel by pixel; a null icon gives an
// empty QImage, so "no icon" compares equal to QImage().
QImage iconImage(const QIcon &icon)
{
    return icon.isNull() ? QImage() : icon.pixmap(QSize(16, 16)).toImage();
}

void hover(QWidget *button, bool enter)
{
    // Sends the hover event straight to the widget, so no real pointer is needed; the new position
    // (3, 3) lies inside the widget and the old position (-1, -1) lies outside it.
    QHoverEvent event(enter ? QEvent::HoverEnter : QEvent::HoverLeave, QPointF(3, 3), QPointF(-1, -1));
    QCoreApplication::sendEvent(button, &event);
}

// Lists the buttons whose labels are visible, in button order; isVisible is only true once the
// widget is shown, which is why each caller shows the widget first.
QList<int> visibleLabels(ShowMouseWidget &widget)
{
    QList<int> shown;
    for (int button = kFirstPictureButton; button <= kLastPictureButton; ++button) {
        if (widget.label(button)->isVisible())
            shown << button;
    }
    return shown;
}

// Gives every picture button a plain function named "F<number>" and then overrides only the button
// under test, so each of the other labels has a known text.
QList<MouseKeyStateAndString> assignments(int button, int state, const QString &text)
{
    QList<MouseKeyStateAndString> list;
    for (int i = kFirstPictureButton; i <= kLastPictureButton; ++i)
        list << MouseKeyStateAndString{MouseKeyStateFunction, QStringLiteral("F%1").arg(i)};
    // Button numbers map to list positions shifted by one; for example, button 4 goes to list[3].
    list[button - 1] = MouseKeyStateAndString{MouseKeyStringState(state), text};
    return list;
}

} // namespace

class TestShowMouseWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The registered types let QSignalSpy store the sig_showKeySettingDialog arguments that
        // clicksAskForTheButtonDialog reads back.
        useProgramLook();
        registerCoreMetaTypes();
        qRegisterMetaType<KeyEnumList>("KeyEnumList");
    }

    // Pointing at a marker lights the picture of its button and its label;
    // a list macro's mark turns with it, a single macro's stays.
    void pointingAtAButton_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("onMarker");
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<int>>("labels");
        QTest::addColumn<QString>("pressPicture");
        QTest::addColumn<QString>("hoverIcon");
        // The KR740 shows all eleven labels; each other row lists only the labels its own model
        // shows.
        const QList<int> kr740Labels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        QTest::newRow("KR740 fourth button is its first custom one")
            << int(KR740) << 4 << true << int(MouseKeyStateFunction) << kr740Labels << "_Custom1_press.png" << "";
        QTest::newRow("K516 fourth button is forward")
            << int(K81S) << 4 << true << int(MouseKeyStateCombination)
            << QList<int>{1, 2, 3, 4, 5, 8, 9, 10, 11} << "_ForwardKey_press.png" << "";
        QTest::newRow("KR610 single macro keeps its mark")
            << int(KR610) << 13 << false << int(MouseKeyStateMacro)
            << QList<int>{1, 2, 3, 4, 5, 8, 9, 10, 11, 13, 14, 15} << "_Custom2_press.png" << "hong_normal.png";
        QTest::newRow("KR830 list macro lights its mark")
            << int(KR830) << 3 << true << int(MouseKeyStateMacroList)
            << QList<int>{1, 2, 3, 4, 5, 8, 9, 10} << "_RightKey_press.png" << "hong_press.png";
    }
    void pointingAtAButton()
    {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(bool, onMarker);
        QFETCH(int, state);
        QFETCH(QList<int>, labels);
        QFETCH(QString, pressPicture);
        QFETCH(QString, hoverIcon);
        ShowMouseWidget widget;
        widget.show();
        widget.setMouseType(type);
        widget.refreshButtons(assignments(button, state, QStringLiteral("宏")));
        MyPushButton *label = widget.label(button);
        // An onMarker row points at the button's marker, and every other row points at the label
        // itself; in both cases the label must react.
        MyPushButton *pointed = onMarker ? widget.marker(button) : label;
        const QString model = getMouseTypeFolderName(type);

        QCOMPARE(visibleLabels(widget), labels);
        // Without this attribute a real pointer would send no hover events; the synthetic event
        // below is delivered either way.
        QVERIFY(pointed->testAttribute(Qt::WA_Hover));
        hover(pointed, true);
        // While the pointer is on the button, the picture's style sheet names that button's press
        // picture, for example the folder name followed by "_Custom1_press.png".
        QVERIFY(widget.picture()->styleSheet().contains(kPictures + model + pressPicture));
        QVERIFY(label->styleSheet().contains(QLatin1String("#00d5f5")));
        // Rows with an empty hoverIcon expect the label to have no icon at all, so the label's
        // icon must compare equal to an empty image.
        QCOMPARE(iconImage(label->icon()),
                 hoverIcon.isEmpty() ? QImage() : iconImage(QIcon(kPictures + hoverIcon)));
        // Leaving the button restores the normal picture and drops the highlight colour; a macro
        // label's mark goes back to hong_normal.png.
        hover(pointed, false);
        QVERIFY(widget.picture()->styleSheet().contains(kPictures + model + "_normal.png"));
        QVERIFY(!label->styleSheet().contains(QLatin1String("#00d5f5")));
        if (!hoverIcon.isEmpty())
            QCOMPARE(iconImage(label->icon()), iconImage(QIcon(kPictures + "hong_normal.png")));
    }

    // Every label stands at its marker, touching it or a few pixels beside
    // it, on every model: the wheel's labels as the others.
    void labelsStandAtTheirMarkers_data()
    {
        QTest::addColumn<int>("type");
        // One row per model, named by its folder name.
        for (int type = kFirstMouseType; type <= kLastMouseType; ++type)
            QTest::addRow("%s", qPrintable(getMouseTypeFolderName(type))) << type;
    }
    void labelsStandAtTheirMarkers()
    {
        QFETCH(int, type);
        ShowMouseWidget widget;
        widget.show();
        widget.setMouseType(type);
        const QList<int> shown = visibleLabels(widget);
        // Without this check, a model that showed no labels would pass without checking anything.
        QVERIFY(!shown.isEmpty());
        for (int button : shown) {
            const QRect label = widget.label(button)->geometry();
            const QRect marker = widget.marker(button)->geometry();
            // This is the gap between the two spans, zero when they touch or overlap. For example,
            // label 100–149 and marker 152–170 give 152 − 149 − 1 = 2 pixels; label right edge 149
            // with marker left edge 150 gives 0.
            const int apartX = qMax(0, qMax(label.left(), marker.left()) - qMin(label.right(), marker.right()) - 1);
            const int apartY = qMax(0, qMax(label.top(), marker.top()) - qMin(label.bottom(), marker.bottom()) - 1);
            QVERIFY2(apartX <= 6 && apartY <= 6,
                     qPrintable(QStringLiteral("button %1: %2 and %3 pixels apart").arg(button).arg(apartX).arg(apartY)));
        }
    }

    // A marker's click carries its label's assignment, like the label's.
    void clicksAskForTheButtonDialog()
    {
        ShowMouseWidget widget;
        widget.show();
        widget.setMouseType(KR740);
        widget.refreshButtons(assignments(3, MouseKeyStateCombination, QStringLiteral("Ctrl+C")));
        // The spy must exist before the clicks, or their emissions would not be recorded.
        QSignalSpy asked(&widget, &ShowMouseWidget::sig_showKeySettingDialog);

        QTest::mouseClick(widget.marker(3), Qt::LeftButton);
        QTest::mouseClick(widget.label(3), Qt::LeftButton);

        QCOMPARE(asked.count(), 2);
        for (const QList<QVariant> &call : asked) {
            // Both emissions must carry the same three arguments: the button, the assignment's
            // state and its text.
            QCOMPARE(call.at(0).value<KeyEnumList>(), KeyEnumList(3));
            QCOMPARE(call.at(1).value<MouseKeyStringState>(), MouseKeyStateCombination);
            QCOMPARE(call.at(2).toString(), QStringLiteral("Ctrl+C"));
        }
    }

    void longTextIsCutWithItsTip()
    {
        ShowMouseWidget widget;
        // The widget is never shown here, because only texts and tooltips are checked.
        widget.setMouseType(KR740);
        const QString text = QStringLiteral("一个非常非常非常非常非常长的按键功能名称");
        QList<MouseKeyStateAndString> shortList{{MouseKeyStateFunction, QStringLiteral("左键")}};
        widget.refreshButtons(assignments(2, MouseKeyStateFunction, text));
        // The second list covers only button 1. The checks below show that button 2 keeps its long
        // text, so a shorter list changes only the buttons it covers.
        widget.refreshButtons(shortList);

        // The shown text is cut and ends in the ellipsis character U+2026, while the tooltip and
        // keyText keep the whole string.
        QVERIFY(widget.label(2)->text().endsWith(QChar(0x2026)));
        QCOMPARE(widget.label(2)->toolTip(), text);
        QCOMPARE(widget.label(1)->keyText(), QStringLiteral("左键"));
        QCOMPARE(widget.label(2)->keyText(), text);
    }

    // Every picture the page names exists: the frames, the screen switch,
    // the editor's tools, the macro marks, and each model's pictures.
    void everyNamedPictureIsInTheBundle()
    {
        QStringList names{"zhu_shezhikuang.png", "zhu_shubiaokuang.png", "zhu_oled_kai.png",
                          "zhu_oled_guang.png", "hong_normal.png", "hong_press.png",
                          "zhu_oled_yansean_press.png", "zhu_oled_yanseliang_press.png",
                          "led_Save_nr.png", "led_Save_ov.png"};
        // Each tool contributes two names, a normal one and a press one, so the five tools add ten
        // names.
        for (const char *tool : {"bianji", "bi", "tupian", "qingchu", "fanhui"}) {
            names << QStringLiteral("zhu_oled_%1_normal.png").arg(tool)
                  << QStringLiteral("zhu_oled_%1_press.png").arg(tool);
        }
        for (const ModelInfo &model : modelTable()) {
            const QStringList modelNames = mousePictureNames(model.mouseType);
            // Each model must name more than one picture; the failure message gives the model's
            // folder name.
            QVERIFY2(modelNames.size() > 1, qPrintable(getMouseTypeFolderName(model.mouseType)));
            names << modelNames;
        }
        // Missing names are collected rather than failing at the first one, so a failure lists
        // every missing picture at once.
        QStringList missing;
        for (const QString &name : names) {
            if (QPixmap(kPictures + name).isNull())
                missing << name;
        }
        QCOMPARE(missing, QStringList());
    }
};

// Builds the test program's entry point around this test class.
TESSEL_GUI_TEST_MAIN(TestShowMouseWidget)
#include "tst_showmousewidget.moc"
