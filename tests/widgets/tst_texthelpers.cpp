/*
 * Checks the helpers that cut texts to fit their widgets and show the whole text in the tool tip.
 * It covers getElidedText at 80 % of a width, each setter with its own width factor, markup that
 * must show as plain text, centring in a text edit, and the result-code messages. Setter puts a
 * widget factory, a write, a read-back and a factor into one value, so one data-driven test runs
 * over buttons, labels, check boxes and placeholders alike. prefixesAround measures kLongText with
 * the widget's own font, so the limits hold whatever widths the installed font gives.
 */
#include "widgets/texthelpers.h"

#include "common/appfonts.h"
#include "common/resultcodes.h"

#include "screenshots.h"
#include "testmain.h"
#include "tooltiptext.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include <cmath>
#include <functional>

namespace {

// Mixes CJK and Latin characters and must be wider than every limit tested (up to 192 pixels);
// settersCutAtTheirLimit checks that a too-wide prefix was found.
const QString kLongText = QStringLiteral("当前软件不是最新版本,请到官网下载最新版本 and some more words");

int advance(QWidget *widget, const QString &text)
{
    // Polishing first applies any style sheet or font before the text is measured.
    widget->ensurePolished();
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

// The longest prefix of kLongText narrower than the limit, and the first
// one wider than it.
std::pair<QString, QString> prefixesAround(QWidget *widget, int limit)
{
    // Prefixes strictly narrower than the limit become fits, and the first strictly wider one is
    // returned with it. A prefix exactly as wide is skipped, so neither half ever measures exactly
    // the limit. fits can be empty if the first character is already too wide, and a text that
    // never exceeds the limit gives an empty pair.
    QString fits;
    for (int length = 1; length <= kLongText.size(); ++length) {
        const QString prefix = kLongText.left(length);
        if (advance(widget, prefix) < limit)
            fits = prefix;
        else if (advance(widget, prefix) > limit)
            return {fits, prefix};
    }
    return {};
}

// One setter under test: the widget it writes to, how it writes, where the
// shown text lands, and the widget width factor it promises.
struct Setter
{
    std::function<QWidget *()> make;
    std::function<void(QWidget *, const QString &)> set;
    std::function<QString(QWidget *)> shown;
    // The widget width is multiplied by this, then the helper's 80 % applies; for a label of 200
    // pixels, 200 × 1.2 = 240 and 240 × 0.8 = 192.
    double factor;
};

// Any name not listed below falls to the line-edit placeholder setter, which is what the
// "placeholder" rows rely on.
Setter setterNamed(const QString &name)
{
    auto button = [] { return new QPushButton; };
    auto buttonText = [](QWidget *w) { return static_cast<QPushButton *>(w)->text(); };
    if (name == "button 1.0")
        return {button,
                [](QWidget *w, const QString &t) {
                    setButtonTextElided(static_cast<QPushButton *>(w), t, 1.0);
                },
                buttonText, 1.0};
    if (name == "button 0.8")
        return {button,
                [](QWidget *w, const QString &t) {
                    setButtonTextElided(static_cast<QPushButton *>(w), t, 0.8);
                },
                buttonText, 0.8};
    if (name == "button default")
        return {button,
                [](QWidget *w, const QString &t) {
                    setButtonTextElidedDefault(static_cast<QPushButton *>(w), t);
                },
                buttonText, 1.2};
    if (name == "label")
        return {[] { return new QLabel; },
                [](QWidget *w, const QString &t) { setLabelTextElided(static_cast<QLabel *>(w), t); },
                [](QWidget *w) { return static_cast<QLabel *>(w)->text(); }, 1.2};
    if (name == "check box")
        return {[] { return new QCheckBox; },
                [](QWidget *w, const QString &t) { setCheckBoxText(static_cast<QCheckBox *>(w), t); },
                [](QWidget *w) { return static_cast<QCheckBox *>(w)->text(); }, 1.0};
    return {[] { return new QLineEdit; },
            [](QWidget *w, const QString &t) {
                setPlaceholderElided(static_cast<QLineEdit *>(w), t);
            },
            [](QWidget *w) { return static_cast<QLineEdit *>(w)->placeholderText(); }, 1.0};
}

} // namespace

class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useCjkFont(); }

    // The limit is 80 % of the width: a text narrower than it stays whole,
    // as does one exactly as wide (Qt elides only what does not fit); a
    // wider one is cut with an ellipsis.
    void elidedTextLimit_data()
    {
        QTest::addColumn<int>("limitOverText");
        QTest::addColumn<bool>("whole");
        QTest::newRow("one pixel to spare") << 1 << true;
        QTest::newRow("exactly as wide") << 0 << true;
        QTest::newRow("one pixel short") << -1 << false;
    }
    void elidedTextLimit()
    {
        QFETCH(int, limitOverText);
        QFETCH(bool, whole);
        QFont font(QString::fromLatin1(kFallbackFontFamily));
        font.setPixelSize(14);
        const QString text = QStringLiteral("固件更新成功");
        const int limit = QFontMetrics(font).horizontalAdvance(text) + limitOverText;
        // The width is chosen so that its 80 % truncates to exactly the limit; a limit of 84 gives
        // ceil(105) = 105, and int(105 × 0.8) = 84. The next check guards against floating-point
        // rounding.
        const int width = int(std::ceil(limit / 0.8));
        QCOMPARE(int(width * 0.8), limit);
        const QString shown = getElidedText(text, font, width);
        QCOMPARE(shown == text, whole);
        if (!whole) {
            // U+2026 is the one-character ellipsis.
            QVERIFY(shown.endsWith(QChar(0x2026)));
            QVERIFY(QFontMetrics(font).horizontalAdvance(shown) <= limit);
        }
    }

    // Each setter cuts at its own share of the widget's width and always
    // puts the whole text into the tool tip.
    void settersCutAtTheirLimit_data()
    {
        QTest::addColumn<QString>("setter");
        for (const char *name : {"button 1.0", "button 0.8", "button default", "label",
                                 "check box", "placeholder"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void settersCutAtTheirLimit()
    {
        QFETCH(QString, setter);
        const Setter s = setterNamed(setter);
        QScopedPointer<QWidget> widget(s.make());
        widget->resize(200, 30);
        // Both steps truncate, as the helpers do: factor 1.0 gives 160, 0.8 gives 160 then 128,
        // and 1.2 gives 240 then 192.
        const int limit = int(int(200 * s.factor) * 0.8);
        const auto [fits, tooWide] = prefixesAround(widget.data(), limit);
        QVERIFY(!tooWide.isEmpty());

        // A text narrower than the limit shows whole, and its tool tip is the same text.
        s.set(widget.data(), fits);
        QCOMPARE(s.shown(widget.data()), fits);
        QCOMPARE(widget->toolTip(), fits);

        s.set(widget.data(), tooWide);
        const QString shown = s.shown(widget.data());
        QVERIFY2(shown != tooWide && shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(advance(widget.data(), shown) <= limit);
        QCOMPARE(widget->toolTip(), tooWide);

        // An empty text clears both the shown text and the tool tip.
        s.set(widget.data(), QString());
        QCOMPARE(s.shown(widget.data()), QString());
        QCOMPARE(widget->toolTip(), QString());
    }

    // A name from the server or another user shows as it stands, in the
    // widget and in its tool tip, also when Qt would read it as markup.
    void markupShowsAsText_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("text");
        // Tags, escaped entities, and an image tag with a double blank and a line break, each of
        // which a rich-text reading would change.
        const QStringList texts = {QStringLiteral("<b>x</b>"), QStringLiteral("&lt;b&gt; 宏"),
                                   QStringLiteral("<img src=\"x\">two  blanks\n<i>line</i>")};
        for (const char *name : {"button 1.0", "button default", "label", "check box", "placeholder"}) {
            for (int i = 0; i < texts.size(); ++i)
                QTest::addRow("%s %d", name, i) << QString::fromLatin1(name) << texts.at(i);
        }
    }
    void markupShowsAsText()
    {
        QFETCH(QString, setter);
        QFETCH(QString, text);
        const Setter s = setterNamed(setter);
        QScopedPointer<QWidget> widget(s.make());
        // Wide enough that no text is cut, so the comparison is about markup alone.
        widget->resize(600, 30);
        s.set(widget.data(), text);
        QCOMPARE(s.shown(widget.data()), text);
        QCOMPARE(shownToolTip(widget.data()), text);
        // Only labels expose a text format; it must be plain so that tags show as characters.
        if (auto *label = qobject_cast<QLabel *>(widget.data()))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // A 200-pixel label gives a 240-pixel width and a 192-pixel limit.
    void labelOfTwoHundredPixels()
    {
        QLabel label;
        label.resize(200, 20);
        // The strict checks restate prefixesAround's rule, so neither text can sit exactly on the
        // limit.
        const auto [fits, tooWide] = prefixesAround(&label, 192);
        QVERIFY(advance(&label, fits) < 192);
        QVERIFY(advance(&label, tooWide) > 192);
        setLabelTextElided(&label, fits);
        QCOMPARE(label.text(), fits);
        setLabelTextElided(&label, tooWide);
        QVERIFY(label.text().endsWith(QChar(0x2026)));
        QCOMPARE(label.toolTip(), tooWide);
    }

    void textEditCentresWhatFits_data()
    {
        QTest::addColumn<int>("extraWidth");
        QTest::addColumn<bool>("centred");
        // The text is centred while the box is at least as wide as its advance; one pixel less
        // leaves it uncentred.
        QTest::newRow("wider box") << 30 << true;
        QTest::newRow("exactly as wide") << 0 << true;
        QTest::newRow("one pixel narrower") << -1 << false;
    }
    void textEditCentresWhatFits()
    {
        QFETCH(int, extraWidth);
        QFETCH(bool, centred);
        const QString text = QStringLiteral("请插入您的鼠标");
        QTextEdit edit;
        edit.resize(advance(&edit, text) + extraWidth, 50);
        setTextEdit(&edit, text);
        QCOMPARE(edit.toPlainText(), text);
        QCOMPARE(edit.document()->firstBlock().blockFormat().alignment() == Qt::AlignHCenter,
                 centred);
    }

    // A server's message is shown as it came, never read as markup.
    void textEditShowsMarkupAsText()
    {
        QTextEdit edit;
        edit.resize(300, 50);
        const QString message = QStringLiteral("<b>失败</b><img src=\"x\">");
        setTextEdit(&edit, message);
        QCOMPARE(edit.toPlainText(), message);
    }

    void resultCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("-1") << -1 << "系统异常";
        QTest::newRow("0") << 0 << "成功";
        QTest::newRow("7") << 7 << "缺少必要的参数";
        QTest::newRow("10001") << 10001 << "用户不存在";
        QTest::newRow("10031") << 10031 << "该账号操作过于频繁，已被禁用";
        QTest::newRow("10047") << 10047 << "该邮箱未注册";
        QTest::newRow("10050") << 10050 << "昵称不能超过21个字符,一个汉字占3个字符,表情占4个字符";
        QTest::newRow("10057") << 10057 << "Email不能包含敏感词";
        // Negative codes, and codes right next to known ones, check that the lookup matches exact
        // codes only and gives the default message for all others.
        for (int missing : {-3, -2, 8, 10000, 10032, 10046, 10048, 10051, 10055, 10058})
            QTest::newRow(qPrintable(QString::number(missing))) << missing << "系统繁忙";
    }
    void resultCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QCOMPARE(getResultCodeMessage(code), message);
        QLabel label;
        label.resize(400, 20);
        // The label's tool tip must carry the same message as getResultCodeMessage.
        setResultCodeMessage(&label, code);
        QCOMPARE(label.toolTip(), message);
    }
};

TESSEL_GUI_TEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
