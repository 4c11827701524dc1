/*
 * Checks how a macro is encoded into the mouse's 4096-byte macro block and decoded back. The block
 * starts with a little-endian length word, which counts the used bytes including the header, and a
 * repeat word. Three-byte entries follow, each a 16-bit delay and a usage; a mouse move takes two
 * entries. Encoded blocks are checked byte for byte and against the test side's own decoder. The
 * tests also pin the size, delay and move limits, the refusal of whole macros, and blocks that
 * yield no events.
 */
#include "device/kr740/translatestructzemko.h"

#include "kr740testcodec.h"
#include "macroevents.h"
#include "testmain.h"

Q_DECLARE_METATYPE(MacroCommonStruct)

using MacroEvents::keyEvent;
using MacroEvents::moveEvent;

namespace {

constexpr int kA = 0x41; // usage 0x04
constexpr int kB = 0x42; // usage 0x05

// Type 0 with one repeat is the default; repeatWords shows that type 0 reads back as type 1.
MacroCommonStruct macroOf(const QList<MacroItem> &events, int macroType = 0, int repeatTimes = 1)
{
    MacroCommonStruct macro;
    macro.events = events;
    macro.macroType = macroType;
    macro.repeatTimes = repeatTimes;
    return macro;
}

// A macro event as it reads back from the mouse.
MacroItem readKey(int virtualKey, const char *name, int state, int timeLapse)
{
    MacroItem item;
    // In decoded events valueType 3 marks a key and 6 a move, and fields the kind does not use
    // read back as -1.
    item.valueType = 3;
    item.keyValue = virtualKey;
    item.text = QString::fromLatin1(name);
    item.state = state;
    item.timeLapse = timeLapse;
    item.mouseValue = -1;
    item.x = -1;
    item.y = -1;
    return item;
}

MacroItem readMove(int x, int y, int timeLapse)
{
    MacroItem item;
    item.valueType = 6;
    item.x = x;
    item.y = y;
    item.timeLapse = timeLapse;
    item.mouseValue = -1;
    item.keyValue = -1;
    item.state = -1;
    return item;
}

// Alternates press and release with a 1 ms delay, so each event is one three-byte entry.
QList<MacroItem> keyEvents(int count)
{
    QList<MacroItem> events;
    for (int i = 0; i < count; ++i)
        events << keyEvent(kA, i % 2, 1);
    return events;
}

// Each move takes two entries, six bytes in all.
QList<MacroItem> moveEvents(int count)
{
    QList<MacroItem> events;
    for (int i = 0; i < count; ++i)
        events << moveEvent(1, 1, 1);
    return events;
}

} // namespace

class TestKr740MacroBlock : public QObject
{
    Q_OBJECT

    TranslateStructZemko_740 m_translator;

    QByteArray encode(const MacroCommonStruct &macro)
    {
        // A refused macro becomes an empty array, which callers can detect with isEmpty.
        const std::optional<QByteArray> block = m_translator.macroToDevice(macro);
        return block ? *block : QByteArray();
    }

    MacroCommonStruct decode(const QByteArray &block)
    {
        MacroCommonStruct macro;
        // macroFromDevice fills the struct in place, so starting from a default struct makes the
        // result depend only on the block.
        m_translator.macroFromDevice(block, macro);
        return macro;
    }

private slots:
    void keyEventsAsEntries()
    {
        // Delays are written doubled, with the low bit set for a release: 100 ms pressed gives
        // 200, and 50 ms released gives 2 * 50 + 1 = 101.
        const QByteArray block = encode(macroOf({keyEvent(kA, 1, 100), keyEvent(kA, 0, 50)}));
        // The block is always 4096 bytes, whatever its length word says.
        QCOMPARE(block.size(), 4096);
        // L = 10, repeat 1, then (t = 200, 04) and (t = 101, 04); zero after.
        QCOMPARE(block.left(10), QByteArray::fromHex("0a00" "0100" "c80004" "650004"));
        QCOMPARE(block.mid(10), QByteArray(4086, '\0'));

        const MacroCommonStruct back = decode(block);
        QCOMPARE(back.events, (QList<MacroItem>{readKey(kA, "A", 1, 100), readKey(kA, "A", 0, 50)}));
        // A macro of type 0 reads back as type 1, the type that a plain repeat count decodes to.
        QCOMPARE(back.macroType, 1);
        QCOMPARE(back.repeatTimes, 1);
    }

    void moveAsTwoEntries()
    {
        const QByteArray block = encode(macroOf({moveEvent(-5, 3, 20)}));
        // A move is a marker entry, holding the doubled delay 40 and 0xF7, followed by an entry
        // with x and -y in 12 bits each. Its first byte holds their high nibbles and the next two
        // bytes their low bytes: x = -5 gives 0xF and 0xFB, and -y = -3 gives 0xF and 0xFD.
        QCOMPARE(block.left(10), QByteArray::fromHex("0a00" "0100" "2800f7" "fffbfd"));
        QCOMPARE(decode(block).events, (QList<MacroItem>{readMove(-5, 3, 20)}));
    }

    // Moves at the ends of what a block holds (X and -Y in 12 bits) come
    // back unchanged; the test side's decoder agrees.
    void movesAtTheirLimits_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        // X runs from -2048 to 2047. Since -y is what gets stored, y runs from -2047 to 2048.
        QTest::newRow("right edge") << 2047 << 0;
        QTest::newRow("left edge") << -2048 << 1;
        QTest::newRow("down edge") << 7 << 2048;
        QTest::newRow("up edge") << -1 << -2047;
        QTest::newRow("x only") << 300 << 0;
    }

    void movesAtTheirLimits()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        const QByteArray block = encode(macroOf({moveEvent(x, y, 3), keyEvent(kB, 1, 4)}));
        QVERIFY(!block.isEmpty());
        // The test side's decoder reads the block independently of macroFromDevice, so the two
        // must agree on both the move and the key after it.
        const Kr740Test::MacroBlock seen = Kr740Test::decodeMacroBlock(block);
        QVERIFY(seen.valid);
        QCOMPARE(seen.events.size(), 2);
        QCOMPARE(seen.events.at(0).dx, x);
        QCOMPARE(seen.events.at(0).dy, y);
        QCOMPARE(seen.events.at(1).usage, 0x05);
        QCOMPARE(decode(block).events,
                 (QList<MacroItem>{readMove(x, y, 3), readKey(kB, "B", 1, 4)}));
    }

    void whatIsLeftOut()
    {
        // An event whose valueType is neither key nor move is dropped, and so is the zero move.
        // Length 7 means the header and a single entry.
        MacroItem other = keyEvent(kA, 1, 5);
        other.valueType = 1;
        const QByteArray block =
            encode(macroOf({moveEvent(0, 0, 5), other, keyEvent(kB, 0, 6)}));
        QCOMPARE(Kr740Test::decodeMacroBlock(block).length, 7);
        QCOMPARE(decode(block).events, (QList<MacroItem>{readKey(kB, "B", 0, 6)}));
    }

    void ignoredDelaysAreZero()
    {
        MacroCommonStruct macro = macroOf({keyEvent(kA, 1, 40000), keyEvent(kA, 0, 30),
                                           moveEvent(1, 2, 50000)});
        // With ignoreDelayTime set to 2, every delay is written as zero and only the release bit
        // remains: press 0, release 1, move marker 0.
        macro.ignoreDelayTime = 2;
        const QByteArray block = encode(macro);
        QCOMPARE(block.left(16), QByteArray::fromHex("1000" "0100" "000004" "010004" "0000f7" "0f01fe"));
    }

    void repeatWords_data()
    {
        QTest::addColumn<int>("macroType");
        QTest::addColumn<int>("repeatTimes");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("readType");
        QTest::addColumn<int>("readTimes");
        // Toggle and while-held write the fixed words 0xFFFE and 0xFFFF and read back with a count
        // of 1. Any other type writes its count and reads back as type 1.
        QTest::newRow("toggle") << 2 << 9 << 0xFFFE << 2 << 1;
        QTest::newRow("while held") << 4 << 9 << 0xFFFF << 4 << 1;
        QTest::newRow("repeat count") << 0 << 7 << 7 << 1 << 7;
        // Words 65534 and 65535 belong to toggle and while-held, so 65533 is the largest count.
        QTest::newRow("largest count") << 1 << 65533 << 65533 << 1 << 65533;
        QTest::newRow("no repeat") << 0 << 0 << 0 << 1 << 0;
    }

    void repeatWords()
    {
        QFETCH(int, macroType);
        QFETCH(int, repeatTimes);
        QFETCH(int, word);
        QFETCH(int, readType);
        QFETCH(int, readTimes);
        const QByteArray block = encode(macroOf({keyEvent(kA, 1, 1)}, macroType, repeatTimes));
        QCOMPARE(int(Kr740Test::decodeMacroBlock(block).repeatWord), word);
        const MacroCommonStruct back = decode(block);
        QCOMPARE(back.macroType, readType);
        QCOMPARE(back.repeatTimes, readTimes);
    }

    void aFullBlock()
    {
        // 1364 three-byte key entries plus the four-byte header fill exactly 4096 bytes, and 682
        // six-byte moves do the same.
        const QByteArray keys = encode(macroOf(keyEvents(1364)));
        QCOMPARE(Kr740Test::readLe16(keys, 0), quint16(4096));
        QCOMPARE(Kr740Test::decodeMacroBlock(keys).events.size(), 1364);
        QCOMPARE(decode(keys).events.size(), 1364);

        const QByteArray moves = encode(macroOf(moveEvents(682)));
        QCOMPARE(Kr740Test::readLe16(moves, 0), quint16(4096));
        QCOMPARE(decode(moves).events.size(), 682);
    }

    // A macro that does not fit is refused as a whole: nothing is cut.
    void refusedMacros_data()
    {
        QTest::addColumn<MacroCommonStruct>("macro");
        QTest::newRow("1365 key events") << macroOf(keyEvents(1365));
        QTest::newRow("683 moves") << macroOf(moveEvents(683));
        // 682 moves already fill the block, so one more key entry would need 4099 bytes.
        QTest::newRow("682 moves and a key") << macroOf(moveEvents(682) << keyEvent(kA, 1, 1));
        // 32768 doubled no longer fits the 16-bit delay field.
        QTest::newRow("delay of 32768 ms") << macroOf({keyEvent(kA, 1, 32768)});
        QTest::newRow("delay of a move") << macroOf({moveEvent(1, 1, 40000)});
        QTest::newRow("negative delay") << macroOf({keyEvent(kA, 1, -1)});
        QTest::newRow("x of 2048") << macroOf({moveEvent(2048, 0, 1)});
        QTest::newRow("x of -2049") << macroOf({moveEvent(-2049, 0, 1)});
        QTest::newRow("y of -2048") << macroOf({moveEvent(0, -2048, 1)});
        QTest::newRow("y of 2049") << macroOf({moveEvent(0, 2049, 1)});
        QTest::newRow("key without a usage (F13)") << macroOf({keyEvent(0x7C, 1, 1)});
        QTest::newRow("repeat count 65534") << macroOf({keyEvent(kA, 1, 1)}, 0, 65534);
        QTest::newRow("negative repeat count") << macroOf({keyEvent(kA, 1, 1)}, 1, -1);
    }

    void refusedMacros()
    {
        QFETCH(MacroCommonStruct, macro);
        // A refused macro gives an empty optional rather than a shortened block.
        QVERIFY(!m_translator.macroToDevice(macro));
    }

    void fittingDelayLimit()
    {
        const QByteArray block = encode(macroOf({keyEvent(kA, 0, 32767)}));
        // 32767 ms released gives 2 * 32767 + 1 = 0xFFFF, the largest value the delay field holds.
        QCOMPARE(block.mid(4, 3), QByteArray::fromHex("ffff04"));
    }

    void blocksWithoutEvents_data()
    {
        QTest::addColumn<QByteArray>("block");
        // A length no greater than the four-byte header, a block shorter than its length word, and
        // an empty block all yield no events.
        QTest::newRow("length 0") << QByteArray(4096, '\0');
        QTest::newRow("length 3") << (QByteArray::fromHex("0300ffff") + QByteArray(4092, '\0'));
        QTest::newRow("header only") << (QByteArray::fromHex("04000500") + QByteArray(4092, '\0'));
        QTest::newRow("shorter than its word") << QByteArray::fromHex("01");
        QTest::newRow("empty") << QByteArray();
    }

    void blocksWithoutEvents()
    {
        QFETCH(QByteArray, block);
        MacroCommonStruct macro = macroOf({keyEvent(kA, 1, 1)});
        macro.name = QStringLiteral("kept");
        // Decoding replaces the events even when it finds none, but it leaves alone fields the
        // block does not carry, such as the name.
        m_translator.macroFromDevice(block, macro);
        QVERIFY(macro.events.isEmpty());
        QCOMPARE(macro.name, QStringLiteral("kept"));
    }

    // The length word bounds the entries; a move marker whose partner lies
    // past it is dropped.
    void nothingIsReadPastTheLength()
    {
        // L = 10: a key entry, then a move marker; the move's second entry
        // lies past L.
        QByteArray block = QByteArray::fromHex("0a00" "0100" "0a0004" "1400f7" "fffbfd");
        // Padding to a full block ensures that only the length word can stop the reader.
        block += QByteArray(4096 - block.size(), '\0');
        QCOMPARE(decode(block).events, (QList<MacroItem>{readKey(kA, "A", 1, 5)}));

        // A length word past the bytes at hand reads only the whole entries
        // there are.
        const QByteArray cut = QByteArray::fromHex("ff0f" "0100" "0a0004" "0b0004" "00");
        // Length 0x0FFF promises far more than the 13 bytes given; the reader keeps the two whole
        // entries and ignores the trailing byte.
        QCOMPARE(decode(cut).events,
                 (QList<MacroItem>{readKey(kA, "A", 1, 5), readKey(kA, "A", 0, 5)}));
    }
};

TESSEL_TEST_MAIN(TestKr740MacroBlock)
#include "tst_kr740macroblock.moc"
