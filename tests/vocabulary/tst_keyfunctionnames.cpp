/*
 * Checks the display texts for key functions: names of basic function codes, the codes of a few
 * fixed shortcuts, the text for a set of modifier bits, and physical button names, which depend on
 * the mouse type. Where two functions should give the same text, both are checked against the same
 * row. The last test installs MarkingTranslator to see which texts go through Qt translation and
 * which are returned as they stand.
 */
#include "vocabulary/keyfunctionnames.h"

#include "testmain.h"

#include <QTranslator>

// Marks every text it translates with its context, so a test can tell which
// texts went through translation and in which context.
class MarkingTranslator : public QTranslator
{
public:
    // Reports itself as non-empty, so it is not treated as a translator that holds no
    // translations.
    bool isEmpty() const override { return false; }
    // Ignores the disambiguation and plural count; context QObject and source text x give
    // <QObject>x.
    QString translate(const char *context, const char *sourceText, const char * = nullptr,
                      int = -1) const override
    {
        // The source text is decoded as UTF-8, so non-Latin names come back intact after the mark.
        return QStringLiteral("<%1>%2").arg(QLatin1String(context), QString::fromUtf8(sourceText));
    }
};

// Display texts of basic functions, shortcuts, modifier sets and buttons.
class TestKeyFunctionNames : public QObject
{
    Q_OBJECT

private slots:
    void basicFunctionName_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("left button") << 1 << QStringLiteral("鼠标左键");
        QTest::newRow("back button") << 5 << QStringLiteral("后退键");
        QTest::newRow("CPI+") << 10 << QStringLiteral("CPI+");
        QTest::newRow("CPI-") << 11 << QStringLiteral("CPI-");
        QTest::newRow("mode switch") << 15 << QStringLiteral("模式切换键");
        QTest::newRow("CPI") << 30 << QStringLiteral("CPI");
        QTest::newRow("fire") << 32 << QStringLiteral("火力键");
        QTest::newRow("find") << 40 << QStringLiteral("查找");
        QTest::newRow("player") << 46 << QStringLiteral("播放器");
        QTest::newRow("play/pause") << 47 << QStringLiteral("播放暂停");
        QTest::newRow("mute") << 53 << QStringLiteral("静音");
        // Codes that fall in the gaps between named codes, or beyond both ends, are expected to
        // have an empty name.
        for (int code : {-1, 0, 6, 9, 22, 23, 31, 41, 48, 50, 54})
            QTest::addRow("no name %d", code) << code << QString();
    }
    void basicFunctionName()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(getBasicFunctionName(code), text);
        // Both functions are expected to give the same text for every code.
        QCOMPARE(getBasicFunctionString(code), text);
    }

    void shortcutFunctionCode_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        // Bits are the modifier bits (1 Ctrl, 2 Shift, 4 Alt, 8 Win, as in modifierText), and key
        // is a Windows virtual-key code. The seven fixed shortcuts get codes 34 to 40.
        QTest::newRow("Ctrl+W") << 1 << 0x57 << 34;
        QTest::newRow("Win+L") << 8 << 0x4C << 35;
        QTest::newRow("Win+R") << 8 << 0x52 << 36;
        QTest::newRow("Win+D") << 8 << 0x44 << 37;
        QTest::newRow("Ctrl+plus") << 1 << 0xBB << 38;
        QTest::newRow("Ctrl+minus") << 1 << 0xBD << 39;
        QTest::newRow("Ctrl+F") << 1 << 0x46 << 40;
        // The modifier set must match exactly. A known key with another, an extra or no modifier
        // gives -1.
        QTest::newRow("Win+W") << 8 << 0x57 << -1;
        QTest::newRow("Ctrl+L") << 1 << 0x4C << -1;
        QTest::newRow("Ctrl+Win+L") << 9 << 0x4C << -1;
        QTest::newRow("Ctrl+Shift+F") << 3 << 0x46 << -1;
        QTest::newRow("W alone") << 0 << 0x57 << -1;
    }
    void shortcutFunctionCode()
    {
        QFETCH(int, bits);
        QFETCH(int, key);
        QFETCH(int, code);
        QCOMPARE(getShortcutFunctionCode(bits, key), code);
    }

    void modifierText_data()
    {
        QTest::addColumn<uint>("bits");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0u << QString();
        // Names are joined with " + " in the order CTRL, SHIFT, ALT, WIN; for example, 11 is bits
        // 1, 2 and 8.
        QTest::newRow("Ctrl") << 1u << QStringLiteral("CTRL");
        QTest::newRow("Shift") << 2u << QStringLiteral("SHIFT");
        QTest::newRow("Ctrl Shift") << 3u << QStringLiteral("CTRL + SHIFT");
        QTest::newRow("Shift Alt") << 6u << QStringLiteral("SHIFT + ALT");
        QTest::newRow("Win") << 8u << QStringLiteral("WIN");
        QTest::newRow("Ctrl Shift Win") << 11u << QStringLiteral("CTRL + SHIFT + WIN");
        QTest::newRow("Alt Win, leading blank") << 12u << QStringLiteral(" ALT + WIN");
        QTest::newRow("Ctrl Alt Win") << 13u << QStringLiteral("CTRL + ALT + WIN");
        QTest::newRow("all four") << 15u << QStringLiteral("CTRL + SHIFT + ALT + WIN");
        // Any value above 15 gives an empty text, even 0xFFFFFFFF with all low bits set, so the
        // value is not masked down to its low bits.
        QTest::newRow("above 15") << 16u << QString();
        QTest::newRow("largest") << 0xFFFFFFFFu << QString();
    }
    void modifierText()
    {
        QFETCH(uint, bits);
        QFETCH(QString, text);
        QCOMPARE(getModifyKeyString(bits), text);
        QCOMPARE(getModifyKeyName(bits), text);
    }

    void physicalButtonName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("name");
        // The same button number can take a different name on different types, so each row gives
        // both the type and the button.
        QTest::newRow("left") << 2 << 1 << QStringLiteral("左键");
        QTest::newRow("middle") << 10 << 2 << QStringLiteral("中键");
        QTest::newRow("right") << 12 << 3 << QStringLiteral("右键");
        // Buttons 4 and 5 are plain forward and back on types 2 and 12, and buttons 6 and 7 are
        // custom keys 1 and 2 on type 10. On types 11, 18 and 19, buttons 4 to 7 are custom keys 1
        // to 4.
        QTest::newRow("forward, K516C") << 2 << 4 << QStringLiteral("前进");
        QTest::newRow("back, KR160 (KR740 line, not family)") << 12 << 5 << QStringLiteral("后退");
        QTest::newRow("right forward, KR610") << 10 << 6 << QStringLiteral("自定义键1");
        QTest::newRow("right back, KR610") << 10 << 7 << QStringLiteral("自定义键2");
        QTest::newRow("forward, KR740") << 11 << 4 << QStringLiteral("自定义键1");
        QTest::newRow("back, KR740C") << 18 << 5 << QStringLiteral("自定义键2");
        QTest::newRow("right forward, KR740Q") << 19 << 6 << QStringLiteral("自定义键3");
        QTest::newRow("right back, KR740") << 11 << 7 << QStringLiteral("自定义键4");
        QTest::newRow("wheel forward") << 5 << 8 << QStringLiteral("滚轮前滚");
        QTest::newRow("wheel back") << 5 << 9 << QStringLiteral("滚轮后滚");
        // Button 10 reads DPI on types 2, 6, 13 and 15, and DPI+ on types 7, 8 and 14.
        QTest::newRow("DPI add, K516C") << 2 << 10 << QStringLiteral("DPI");
        QTest::newRow("DPI add, K372") << 6 << 10 << QStringLiteral("DPI");
        QTest::newRow("DPI add, KR64") << 7 << 10 << QStringLiteral("DPI+");
        QTest::newRow("DPI add, K420") << 8 << 10 << QStringLiteral("DPI+");
        QTest::newRow("DPI add, KR830") << 13 << 10 << QStringLiteral("DPI");
        QTest::newRow("DPI add, KR830S") << 15 << 10 << QStringLiteral("DPI");
        QTest::newRow("DPI add, KR420S") << 14 << 10 << QStringLiteral("DPI+");
        QTest::newRow("DPI reduce") << 2 << 11 << QStringLiteral("DPI-");
        QTest::newRow("sniper") << 9 << 12 << QStringLiteral("狙击键");
        // Button 13 has a custom name without a number on types 9 and 14, but is custom key 2 on
        // type 10.
        QTest::newRow("custom 2, KR420") << 9 << 13 << QStringLiteral("自定义键");
        QTest::newRow("custom 2, KR420S") << 14 << 13 << QStringLiteral("自定义键");
        QTest::newRow("custom 2, KR610") << 10 << 13 << QStringLiteral("自定义键2");
        QTest::newRow("custom 1") << 9 << 14 << QStringLiteral("自定义键1");
        QTest::newRow("custom 3") << 9 << 15 << QStringLiteral("自定义键3");
        // Buttons 16, 0 and 18 have no name on the types checked.
        QTest::newRow("16 has no name") << 2 << 16 << QString();
        QTest::newRow("DPI loop") << 11 << 17 << QStringLiteral("DPI");
        QTest::newRow("0") << 2 << 0 << QString();
        QTest::newRow("18") << 2 << 18 << QString();
    }
    void physicalButtonName()
    {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(QString, name);
        QCOMPARE(getPhysicalButtonName(type, button), name);
    }

    // Chinese names go through translation in the context "QObject"; the
    // CPI/DPI words and the modifier texts are shown as they stand.
    void translatedAndPlainTexts()
    {
        // The translator lives on the stack, so it must be removed before this function returns;
        // otherwise the application would keep a translator that no longer exists.
        MarkingTranslator translator;
        QCoreApplication::installTranslator(&translator);
        const QString mark = QStringLiteral("<QObject>");

        QCOMPARE(getBasicFunctionName(47), mark + QStringLiteral("播放暂停"));
        // The CPI and DPI words and the modifier text come back without the mark, so they never
        // reach the translator.
        QCOMPARE(getBasicFunctionName(10), QStringLiteral("CPI+"));
        QCOMPARE(getBasicFunctionName(30), QStringLiteral("CPI"));
        QCOMPARE(getDisableKeyString(), mark + QStringLiteral("禁用按键"));
        QCOMPARE(getPhysicalButtonName(18, 4), mark + QStringLiteral("自定义键1"));
        QCOMPARE(getPhysicalButtonName(9, 13), mark + QStringLiteral("自定义键"));
        QCOMPARE(getPhysicalButtonName(7, 10), QStringLiteral("DPI+"));
        QCOMPARE(getPhysicalButtonName(7, 17), QStringLiteral("DPI"));
        QCOMPARE(getModifyKeyString(5), QStringLiteral("CTRL + ALT"));

        QCoreApplication::removeTranslator(&translator);
        // After removal the disable text comes back unmarked, which shows that the text is looked
        // up at each call rather than kept from an earlier one.
        QCOMPARE(getDisableKeyString(), QStringLiteral("禁用按键"));
    }
};

TESSEL_TEST_MAIN(TestKeyFunctionNames)
#include "tst_keyfunctionnames.moc"
