// Key events of Linux (Qt key, xkb key code) as the Windows codes that
// button assignments and macros store.

#include "testmain.h"

#include "common/keytranslation.h"
#include "config/keycodes.h"

#include <QSet>

namespace {

// xkb key codes are the Linux input codes + 8.
constexpr quint32 xkb(quint32 evdevCode)
{
    return evdevCode + kXkbEvdevOffset;
}

} // namespace

class TestKeyTranslation : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a Qt key, an xkb code and modifiers, and the Windows virtual key and scan
    // code windowsKeyCode must return; with an xkb code of 0 the scan code is always expected to
    // be 0.
    void physicalKeys_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<quint32>("xkbCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("virtualKey");
        QTest::addColumn<quint32>("scanCode");

        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int keypad = Qt::KeypadModifier;
        QTest::newRow("A") << int(Qt::Key_A) << xkb(30) << none << 0x41u << 0x1Eu;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << xkb(30) << int(Qt::ControlModifier) << 0x41u << 0x1Eu;
        // Shift changes the Qt key to the shifted symbol, but the codes still name the key itself:
        // Shift+1 gives 0x31 and 0x02, like the 1 key.
        QTest::newRow("Shift+1 is the 1 key") << int(Qt::Key_Exclam) << xkb(2) << shift << 0x31u << 0x02u;
        QTest::newRow("Shift+- is the - key") << int(Qt::Key_Underscore) << xkb(12) << shift << 0xBDu << 0x0Cu;
        QTest::newRow("Q") << int(Qt::Key_Q) << xkb(16) << none << 0x51u << 0x10u;
        // A Latin letter decides the virtual key even off its usual place, so an A on the Q place
        // gives the A code 0x41 with the Q place's scan code 0x10; a non-Latin letter or a symbol
        // falls back to the place, as the Cyrillic row and the & row show.
        QTest::newRow("a French A on the Q place") << int(Qt::Key_A) << xkb(16) << none << 0x41u << 0x10u;
        QTest::newRow("a Cyrillic letter on the F place") << 0x0424 << xkb(33) << none << 0x46u << 0x21u;
        QTest::newRow("a French & on the 1 place") << int(Qt::Key_Ampersand) << xkb(2) << none << 0x31u << 0x02u;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << xkb(1) << none << 0x1Bu << 0x01u;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << xkb(15) << none << 0x09u << 0x0Fu;
        // Qt reports Shift+Tab as Backtab, which still maps to the Tab codes.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << xkb(15) << shift << 0x09u << 0x0Fu;
        QTest::newRow("F12") << int(Qt::Key_F12) << xkb(88) << none << 0x7Bu << 0x58u;
        // Both sides of a modifier report one code; the scan code tells the side.
        QTest::newRow("left Shift") << int(Qt::Key_Shift) << xkb(42) << shift << 16u << 0x2Au;
        QTest::newRow("right Shift") << int(Qt::Key_Shift) << xkb(54) << shift << 16u << 0x36u;
        QTest::newRow("left Ctrl") << int(Qt::Key_Control) << xkb(29) << none << 17u << 0x1Du;
        // Right-side keys take the left key's scan code plus 0x100: right Ctrl is 0x1D + 0x100 =
        // 285, and right Alt is 0x38 + 0x100 = 312.
        QTest::newRow("right Ctrl") << int(Qt::Key_Control) << xkb(97) << none << 17u << 285u;
        QTest::newRow("left Alt") << int(Qt::Key_Alt) << xkb(56) << none << 18u << 0x38u;
        QTest::newRow("right Alt") << int(Qt::Key_Alt) << xkb(100) << none << 18u << 312u;
        // AltGr on the right Alt place gives exactly the right Alt codes.
        QTest::newRow("right Alt as AltGr") << int(Qt::Key_AltGr) << xkb(100) << none << 18u << 312u;
        QTest::newRow("left Windows") << int(Qt::Key_Super_L) << xkb(125) << none << 91u << 0x15Bu;
        QTest::newRow("right Windows") << int(Qt::Key_Super_R) << xkb(126) << none << 92u << 0x15Cu;
        // The keypad: Num Lock on gives the keypad codes, off the navigation keys.
        QTest::newRow("keypad 7, Num Lock on") << int(Qt::Key_7) << xkb(71) << keypad << 0x67u << 0x47u;
        // The same xkb code 71 gives 0x67 with Key_7 and 0x24 with Key_Home, so only the Qt key
        // shows the Num Lock state; the scan code 0x47 stays the same.
        QTest::newRow("keypad 7, Num Lock off") << int(Qt::Key_Home) << xkb(71) << keypad << 0x24u << 0x47u;
        QTest::newRow("keypad 0, Num Lock on") << int(Qt::Key_0) << xkb(82) << keypad << 0x60u << 0x52u;
        QTest::newRow("keypad 0, Num Lock off") << int(Qt::Key_Insert) << xkb(82) << keypad << 0x2Du << 0x52u;
        QTest::newRow("keypad 5, Num Lock off") << int(Qt::Key_Clear) << xkb(76) << keypad << 0x0Cu << 0x4Cu;
        QTest::newRow("keypad decimal point") << int(Qt::Key_Period) << xkb(83) << keypad << 0x6Eu << 0x53u;
        // A decimal point and a decimal comma on that key give the same virtual key 0x6E.
        QTest::newRow("keypad decimal comma") << int(Qt::Key_Comma) << xkb(83) << keypad << 0x6Eu << 0x53u;
        // With Num Lock off this gives the Delete virtual key but keeps the keypad's unextended
        // scan code 0x53, while the navigation Delete below has 0x153.
        QTest::newRow("keypad Delete") << int(Qt::Key_Delete) << xkb(83) << keypad << 0x2Eu << 0x53u;
        // Keypad / and keypad Enter do carry the 0x100 extended part, unlike the other keypad
        // keys.
        QTest::newRow("keypad /") << int(Qt::Key_Slash) << xkb(98) << keypad << 0x6Fu << 0x135u;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << xkb(96) << keypad << 0x0Du << 0x11Cu;
        QTest::newRow("Num Lock") << int(Qt::Key_NumLock) << xkb(69) << none << 0x90u << 0x145u;
        // The navigation block is extended; the same keys on the keypad are not.
        QTest::newRow("Home") << int(Qt::Key_Home) << xkb(102) << none << 0x24u << 0x147u;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << xkb(111) << none << 0x2Eu << 0x153u;
        // Pause gets the unextended 0x45, while Num Lock above gets the extended 0x145.
        QTest::newRow("Pause") << int(Qt::Key_Pause) << xkb(119) << none << 0x13u << 0x45u;
        QTest::newRow("Print Screen") << int(Qt::Key_Print) << xkb(99) << none << 0x2Cu << 0x137u;
        // Media keys 173 to 179.
        QTest::newRow("mute") << int(Qt::Key_VolumeMute) << xkb(113) << none << 173u << 0x120u;
        QTest::newRow("volume down") << int(Qt::Key_VolumeDown) << xkb(114) << none << 174u << 0x12Eu;
        QTest::newRow("volume up") << int(Qt::Key_VolumeUp) << xkb(115) << none << 175u << 0x130u;
        QTest::newRow("next track") << int(Qt::Key_MediaNext) << xkb(163) << none << 176u << 0x119u;
        QTest::newRow("previous track") << int(Qt::Key_MediaPrevious) << xkb(165) << none << 177u << 0x110u;
        QTest::newRow("stop") << int(Qt::Key_MediaStop) << xkb(166) << none << 178u << 0x124u;
        QTest::newRow("play / pause") << int(Qt::Key_MediaTogglePlayPause) << xkb(164) << none << 179u << 0x122u;
        // Keys Windows has no code for.
        QTest::newRow("brightness key") << int(Qt::Key_MonBrightnessUp) << xkb(225) << none << 0u << 0u;
        QTest::newRow("code 0 and no Qt key") << 0 << 0u << none << 0u << 0u;
        // Events a program made up: the Qt key alone.
        QTest::newRow("made up A") << int(Qt::Key_A) << 0u << none << 0x41u << 0u;
        QTest::newRow("made up Esc") << int(Qt::Key_Escape) << 0u << none << 0x1Bu << 0u;
        QTest::newRow("made up Ctrl") << int(Qt::Key_Control) << 0u << none << 17u << 0u;
        // The keypad modifier selects the keypad code for a digit or minus, so keypad 3 gives
        // 0x63, keypad minus 0x6D and plain minus 0xBD.
        QTest::newRow("made up keypad 3") << int(Qt::Key_3) << 0u << keypad << 0x63u << 0u;
        QTest::newRow("made up keypad -") << int(Qt::Key_Minus) << 0u << keypad << 0x6Du << 0u;
        QTest::newRow("made up -") << int(Qt::Key_Minus) << 0u << none << 0xBDu << 0u;
        QTest::newRow("made up F13") << int(Qt::Key_F13) << 0u << none << 0x7Cu << 0u;
        // A made-up Shift+! gives no code at all, unlike the real Shift+1 row, which has its place
        // to go by.
        QTest::newRow("made up !") << int(Qt::Key_Exclam) << 0u << shift << 0u << 0u;
        QTest::newRow("made up play") << int(Qt::Key_MediaPlay) << 0u << none << 179u << 0u;
    }
    void physicalKeys()
    {
        QFETCH(int, qtKey);
        QFETCH(quint32, xkbCode);
        QFETCH(int, modifiers);
        QFETCH(quint32, virtualKey);
        QFETCH(quint32, scanCode);
        const WindowsKeyCode code =
            windowsKeyCode(qtKey, xkbCode, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(code.virtualKey, virtualKey);
        QCOMPARE(code.scanCode, scanCode);
    }

    // Every key the program can name is reachable from a PC keyboard, but
    // for the codes no keyboard key reports: the mouse buttons, the sided
    // modifiers (a key event reports 16, 17 and 18 for both sides), VK_PRINT
    // and the keypad separator.
    void everyNamedKeyHasAPhysicalKey()
    {
        // Virtual keys from the name table that no key event reaches; each of these must be
        // unreachable and every other named key reachable.
        const QSet<quint32> noKeyboardKey{0x01, 0x02, 0x04, 0xA0, 0xA1, 0xA2,
                                          0xA3, 0xA4, 0xA5, 0x2A, 0x6C};
        QSet<quint32> reachable;
        QSet<quint32> scanCodes;
        int physicalKeys = 0;
        // Every evdev code from 1 to 255 is tried, and a code that gives scan code 0 is not
        // counted as a physical key.
        for (quint32 evdev = 1; evdev < 256; ++evdev) {
            // A keypad key with Num Lock on and with it off.
            for (int qtKey : {int(Qt::Key_5), int(Qt::Key_unknown)}) {
                const WindowsKeyCode code = windowsKeyCode(qtKey, xkb(evdev), Qt::NoModifier);
                if (code.scanCode == 0)
                    continue;
                reachable.insert(code.virtualKey);
                if (qtKey == Qt::Key_5) {
                    ++physicalKeys;
                    scanCodes.insert(code.scanCode);
                }
            }
        }
        for (const KeyName &entry : keyNameTable()) {
            const quint32 virtualKey = entry.virtualKey;
            // The != makes the check two-sided: a listed key that turns out reachable fails, and
            // so does an unlisted key that is not reachable.
            QVERIFY2(noKeyboardKey.contains(virtualKey) != reachable.contains(virtualKey),
                     qPrintable(QStringLiteral("%1 (0x%2)").arg(entry.name).arg(virtualKey, 0, 16)));
        }
        // No two physical keys share a scan code.
        QCOMPARE(scanCodes.size(), physicalKeys);
    }
};

TESSEL_TEST_MAIN(TestKeyTranslation)
#include "tst_keytranslation.moc"
