/*
 * Checks the mouse's settings block. encodeSettings must write every field of Settings where the
 * test side's own decoder finds it, and decodeSettings must read the same values back. Bytes the
 * program does not interpret must keep their earlier contents. Smaller tests pin the
 * stage-and-light item, the CPI word scales with their rounding and special words, the CPI list
 * layout and its level byte, the screen-mode item, and the colour matrix.
 */
#include "device/kr740/kr740settingsblock.h"

#include "kr740testcodec.h"
#include "testmain.h"

using namespace Kr740Block;

Q_DECLARE_METATYPE(Kr740Block::CpiScale)

namespace {

// Copies the whole block into a QByteArray so the test side's decoder can read it.
QByteArray bytesOf(const SettingsBlock &block)
{
    return QByteArray(reinterpret_cast<const char *>(block.data()), int(block.size()));
}

// Settings with a different value in every field.
Settings distinctSettings()
{
    // Each field gets a value unlike the 0xAA fill and unlike the other fields, so a field written
    // to the wrong place shows up.
    Settings s;
    s.pollIntervalMs = 4;
    s.liftOff = 0x11223344;
    s.cpiWords = {16, 32, 0xFFFE, 64, 0x1234, 0, 7};
    s.highestLevel = 4;
    s.stageAndLight = {2, 5, 6, 7};
    s.screenBrightness = 80;
    s.recoilPoint = 9;
    s.recoilNumber = 3;
    s.pictureNumber = 8;
    s.bytes4A4 = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
    s.screen = {2, 0};
    s.word4B4 = 0xCAFE;
    s.colours = {0x00332211, 0x00FFFFFF, 0x00ABCDEF};
    return s;
}

} // namespace

class TestKr740SettingsBlock : public QObject
{
    Q_OBJECT

private slots:
    // Every field lands where the memory map puts it (read back with the
    // test side's own decoder), and bytes the program does not interpret
    // keep what the block held.
    void settingsLandAtTheirOffsets()
    {
        SettingsBlock block;
        // Filling with 0xAA first exposes any byte the encoder leaves alone, since it must still
        // read 0xAA afterwards.
        block.fill(0xAA);
        const Settings s = distinctSettings();
        encodeSettings(s, block);

        const QByteArray bytes = bytesOf(block);
        const Kr740Test::Settings d = Kr740Test::decodeSettingsBlock(bytes, 11);
        QCOMPARE(d.pollingIntervalMs, s.pollIntervalMs);
        QCOMPARE(d.liftOff, s.liftOff);
        for (int i = 0; i < kCpiLevelCount; ++i)
            QCOMPARE(d.cpiWords[size_t(i)], s.cpiWords[size_t(i)]);
        QCOMPARE(d.highestLevel, s.highestLevel);
        QCOMPARE(d.stage, s.stageAndLight.stage);
        QCOMPARE(d.lightMode, s.stageAndLight.lightMode);
        QCOMPARE(d.breathSpeed, s.stageAndLight.breathSpeed);
        QCOMPARE(d.brightness, s.stageAndLight.brightness);
        QCOMPARE(d.screenBrightness, s.screenBrightness);
        QCOMPARE(d.recoilPoint, s.recoilPoint);
        QCOMPARE(d.recoilNumber, s.recoilNumber);
        QCOMPARE(d.pictureNumber, s.pictureNumber);
        QCOMPARE(d.unnamed4A4, QByteArray::fromHex("1011121314151617"));
        QCOMPARE(d.screenContent, s.screen.content);
        QCOMPARE(d.screenOff, s.screen.off);
        QCOMPARE(d.unnamed4B4, s.word4B4);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(d.colourEntries[size_t(i)], s.colours[size_t(i)]);

        // These bytes sit within or beside encoded fields, but encodeSettings must not set them,
        // so they keep the fill.
        QCOMPARE(d.cpiListByte15, quint8(0xAA));
        QCOMPARE(d.screenAndRecoilByte3, quint8(0xAA));
        QCOMPARE(d.screenModeByte0, quint8(0xAA));
        QCOMPARE(quint8(bytes.at(47)), quint8(0xAA));
        QCOMPARE(d.unused4B0, 0xAAAAAAAAu);

        // The program's own decoder must return the values just written, which closes the round
        // trip.
        const Settings back = decodeSettings(block);
        QCOMPARE(back.cpiWords, s.cpiWords);
        QCOMPARE(back.stageAndLight, s.stageAndLight);
        QCOMPARE(back.screen, s.screen);
        QCOMPARE(back.colours, s.colours);
        QCOMPARE(back.bytes4A4, s.bytes4A4);
        QCOMPARE(back.word4B4, s.word4B4);
    }

    void stageAndLightItem()
    {
        // The stage-and-light item is a plain four-byte copy in field order, in both directions.
        const Item item = encodeStageAndLight({1, 2, 3, 4});
        QCOMPARE(item, (Item{1, 2, 3, 4}));
        QCOMPARE(decodeStageAndLight({9, 8, 7, 6}), (StageAndLight{9, 8, 7, 6}));
    }

    void cpiWords_data()
    {
        QTest::addColumn<CpiScale>("scale");
        QTest::addColumn<int>("cpi");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("readsAs");

        // On the fifty scale, word = cpi / 50 with integer division: 800 gives 16, and 875 gives
        // 17, which reads back as 850.
        QTest::newRow("fifty: 800") << CpiScale::Fifty << 800 << 16 << 800;
        QTest::newRow("fifty: 16000") << CpiScale::Fifty << 16000 << 320 << 16000;
        QTest::newRow("fifty: rounds toward zero") << CpiScale::Fifty << 875 << 17 << 850;
        QTest::newRow("fifty: 0") << CpiScale::Fifty << 0 << 0 << 0;
        // On the hundred scale, word = (cpi - 200) / 100, truncated toward zero and read back as
        // word * 100 + 200 with the word signed. So 800 gives 6, 150 gives 0 and reads back as
        // 200, 100 gives -1 (0xFFFF), and 0 gives -2 (0xFFFE).
        QTest::newRow("hundred: 800") << CpiScale::Hundred << 800 << 6 << 800;
        QTest::newRow("hundred: 200 is word 0") << CpiScale::Hundred << 200 << 0 << 200;
        QTest::newRow("hundred: rounds toward zero") << CpiScale::Hundred << 150 << 0 << 200;
        QTest::newRow("hundred: 100 is -1") << CpiScale::Hundred << 100 << 0xFFFF << 100;
        QTest::newRow("hundred: 0 is -2") << CpiScale::Hundred << 0 << 0xFFFE << 0;
    }

    void cpiWords()
    {
        QFETCH(CpiScale, scale);
        QFETCH(int, cpi);
        QFETCH(int, word);
        QFETCH(int, readsAs);
        QCOMPARE(int(cpiToWord(scale, cpi)), word);
        QCOMPARE(cpiFromWord(scale, quint16(word)), readsAs);
    }

    void cpiListLayout()
    {
        // The seven words are stored little-endian in bytes 0 to 13, so 0x0102 appears as 02 01.
        // The level count goes in byte 14, and byte 15 follows it.
        const CpiList list = encodeCpiList({8, 16, 32, 0, 0, 0, 0x0102}, 2);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(list.data()), int(list.size())),
                 QByteArray::fromHex("0800" "1000" "2000" "0000" "0000" "0000" "0201" "02" "00"));
        QCOMPARE(cpiWordsOf(list.data()), (CpiWords{8, 16, 32, 0, 0, 0, 0x0102}));

        // Before a list goes out its level byte comes from the level-count
        // item (byte 2), and byte 15 is cleared.
        CpiList sent = list;
        sent[15] = 0x77;
        // takeLevelByte copies byte 2 of the item into byte 14 and clears byte 15, leaving the CPI
        // words untouched.
        takeLevelByte(sent.data(), Item{0x11, 0x22, 0x05, 0x44});
        QCOMPARE(int(sent[14]), 5);
        QCOMPARE(int(sent[15]), 0);
        QCOMPARE(cpiWordsOf(sent.data()), cpiWordsOf(list.data()));
    }

    // The forms the program writes are checked with the whole profile;
    // these are forms a mouse may hold besides them.
    void screenModeReadsOtherForms()
    {
        // {3, 0} reads as mode 3, while both forms here with a second byte of 1 read as mode 0,
        // whether the first byte is 8 or 1.
        QCOMPARE(screenModeOfItem({3, 0}), 3);
        QCOMPARE(screenModeOfItem({8, 1}), 0);
        QCOMPARE(screenModeOfItem({1, 1}), 0);
    }

    void colourMatrix()
    {
        // The first argument lands in the low byte, as in a COLORREF: 0x11, 0x22, 0x33 give
        // 0x00332211.
        QCOMPARE(colourWord(0x11, 0x22, 0x33), 0x00332211u);
        // colourMatrixOf puts the colour in the first entry and fills the other two with
        // 0x00FFFFFF.
        QCOMPARE(colourMatrixOf(0x00332211), (ColourEntries{0x00332211, 0x00FFFFFF, 0x00FFFFFF}));

        const COLORREF entries[3] = {0x00332211, 0x00665544, 0x00998877};
        // With a count of 1, only the first entry is written, little-endian, and the remaining
        // eight of the twelve bytes are zero.
        const ColourMatrixBytes one = colourMatrixBytes(entries, 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(one.data()), int(one.size())),
                 QByteArray::fromHex("11223300" "00000000" "00000000"));
        const ColourMatrixBytes three = colourMatrixBytes(entries, 3);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(three.data()), int(three.size())),
                 QByteArray::fromHex("11223300" "44556600" "77889900"));
    }
};

TESSEL_TEST_MAIN(TestKr740SettingsBlock)
#include "tst_kr740settingsblock.moc"
