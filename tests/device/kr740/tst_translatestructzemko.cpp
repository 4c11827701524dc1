/*
 * Checks the translator that converts between the program's common mouse record
 * (MouseCommonStruct) and the device's profile image (DeviceProfile740), model by model across the
 * line. The image holds a key table of eleven 4-byte records and a 68-byte settings block. Most
 * checks build a record with recordOf and pass it through writeAndRead, which writes it into the
 * group's preset profile and then reads it back. They then compare the written bytes with what the
 * test-side codec (Kr740Test) expects, and compare the read-back record with the intended entries.
 * Other checks give translateProfileFromMouse hand-built blocks, or call single helpers directly:
 * CPI packing, key record addresses and the preset profile. Translators come from
 * USBDriverManger's factory and are owned here through unique_ptr.
 */
#include "vocabulary/mousetype.h"
#include "vocabulary/enumtexts.h"
#include "device/kr740/translatestructzemko.h"
#include "device/usbdrivermanger.h"

#include "kr740testcodec.h"
#include "testmain.h"

#include <memory>

namespace {

// Each int is narrowed to a char, so rows can write device bytes such as 0xFF as plain literals
// and get the raw byte back.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int v : values)
        result.append(char(v));
    return result;
}

// Copies the record's raw bytes so they can be compared, in hex, with a 4-byte slice of the key
// table.
QByteArray bytesOf(const Kr740Keys::KeyRecord &record)
{
    return QByteArray(reinterpret_cast<const char *>(record.data()), int(record.size()));
}

// Used for both keyTable and settingsBlock; N is the array's own size, so the copy always covers
// the whole block.
template <size_t N>
QByteArray bytesOf(const std::array<quint8, N> &block)
{
    return QByteArray(reinterpret_cast<const char *>(block.data()), int(N));
}

// Takes the first three bytes as kind, code and modifiers and zeroes the last two fields. The
// input must have at least three bytes: bytes({2, 0x42, 3}) becomes {2, 0x42, 3, 0, 0}.
MouseKeyRecord entryOf(const QByteArray &b)
{
    return MouseKeyRecord{quint8(b.at(0)), quint8(b.at(1)), quint8(b.at(2)), 0, 0};
}

// Takes ownership of the pointer the factory returns. Every caller dereferences it at once, so a
// model without a translator would fail here.
std::unique_ptr<TranslateStructZemko> translatorOf(int mouseType)
{
    return std::unique_ptr<TranslateStructZemko>(
        USBDriverManger::createTranslatorByMouseType(mouseType));
}

// Baseline record with report rate 3, stage 1, the first five CPI levels enabled and screen mode
// 1. Each check overwrites only the fields it is about, so every other field keeps these values
// through the round trip.
MouseCommonStruct recordOf(int mouseType)
{
    MouseCommonStruct record;
    record.mouseType = quint8(mouseType);
    record.reportRate = 3;
    record.dpi.gear = 1;
    record.dpi.number = 5;
    record.dpi.values = {400, 800, 1600, 3200, 6400, 0, 0};
    record.dpi.enabled = {1, 1, 1, 1, 1, 0, 0};
    record.oled.mode = 1;
    return record;
}

// The record as the mouse holds it after the translator wrote it, and the
// record read back from there.
struct Written
{
    // The device image after translateProfileToMouse, starting from presetProfile.
    DeviceProfile740 profile;
    // The settings block decoded by the test codec, independently of the translator, so the
    // written bytes are checked against a second reading.
    Kr740Test::Settings settings;
    // Starts as a copy of the written record, so any field the translator does not read keeps its
    // written value (buttonsPastElevenStay relies on this).
    MouseCommonStruct readBack;
};

Written writeAndRead(const MouseCommonStruct &record, int mouseType)
{
    const auto translator = translatorOf(mouseType);
    Written w;
    // Starting from the preset means any byte no setting owns keeps the factory record or the
    // preset 0, which several comparisons expect.
    w.profile = translator->presetProfile();
    translator->translateProfileToMouse(record, w.profile, mouseType);
    w.settings = Kr740Test::decodeSettingsBlock(bytesOf(w.profile.settingsBlock), mouseType);
    // Copy first, then let translateProfileFromMouse overwrite only what it reads.
    w.readBack = record;
    translator->translateProfileFromMouse(w.profile, w.readBack, mouseType);
    return w;
}

// One model of each translator group, and the rest of the line.
const QList<int> kLine{KR740, KR740Q, KR160, KR160C, KR160Q, KR740C};

// Picks which layout-specific case list joins the common cases in keyEntriesRoundTrip_data.
bool hasKr160Layout(int mouseType)
{
    return Kr740Test::model(mouseType).keyOrder == Kr740Test::KeyOrder::Kr160;
}

} // namespace

// Each slot takes a mouse type, either from its data rows or by looping over kLine, because the
// translator groups differ in button order, CPI word scale and level count.
class TestTranslateStructZemko : public QObject
{
    Q_OBJECT

private slots:
    // One button entry written into the whole key table and read back, for
    // every model of the line: the record lands at the button's place (by
    // the test side's own order table) and the other buttons keep their
    // factory records.
    void keyEntriesRoundTrip_data()
    {
        // Buttons are 1-based; the test converts them to indices with button - 1.
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("entry");    // kind, code, modifiers
        QTest::addColumn<int>("recoilNumber");
        QTest::addColumn<QByteArray>("record");   // device record
        QTest::addColumn<QByteArray>("readsAs");  // empty: the entry itself

        struct Case
        {
            const char *name;
            int button;
            QByteArray entry;
            int recoil;
            QByteArray record;
            QByteArray readsAs;
        };
        // Rows shared by every model. The four wheel rows show that both wheel records are 0xFF
        // 0xFF 0xFF 0xFF, so a wheel entry reads back as the button's own wheel function: wheel
        // forward (8) written on button 9 reads as {1, 9, 0}. Modifier values are not all copied:
        // 3 and 4 stay, while 1 is written as 2 and 14 as 13. A macro entry with code 0 on button
        // 5 is written with slot 3 and reads back as {4, 3, 0}. A kind the translator does not
        // know (9) leaves button 10's factory record {8, 0, 5, 0}, which reads back as {1, 10, 0}.
        const QList<Case> common{
            {"left on 1", 1, bytes({1, 1, 0}), 0, bytes({3, 0, 1, 0}), {}},
            {"middle on 2", 2, bytes({1, 2, 0}), 0, bytes({3, 0, 4, 0}), {}},
            {"right on 3", 3, bytes({1, 3, 0}), 0, bytes({3, 0, 2, 0}), {}},
            {"forward on 4", 4, bytes({1, 4, 0}), 0, bytes({3, 0, 0x10, 0}), {}},
            {"back on 5", 5, bytes({1, 5, 0}), 0, bytes({3, 0, 8, 0}), {}},
            {"wheel forward on 8", 8, bytes({1, 8, 0}), 0, bytes({0xFF, 0xFF, 0xFF, 0xFF}), {}},
            {"wheel back on 9", 9, bytes({1, 9, 0}), 0, bytes({0xFF, 0xFF, 0xFF, 0xFF}), {}},
            {"wheel forward on 9", 9, bytes({1, 8, 0}), 0, bytes({0xFF, 0xFF, 0xFF, 0xFF}),
             bytes({1, 9, 0})},
            {"wheel back on 8", 8, bytes({1, 9, 0}), 0, bytes({0xFF, 0xFF, 0xFF, 0xFF}),
             bytes({1, 8, 0})},
            {"CPI up on 10", 10, bytes({1, 10, 0}), 0, bytes({8, 0, 5, 0}), {}},
            {"CPI down on 11", 11, bytes({1, 11, 0}), 0, bytes({8, 0, 6, 0}), {}},
            {"CPI instant on 3", 3, bytes({1, 12, 0}), 0, bytes({9, 0, 1, 0}), {}},
            {"fire key on 2", 2, bytes({1, 32, 0}), 0, bytes({3, 0, 1, 1}), {}},
            {"macro switch on 5", 5, bytes({1, 33, 0}), 0, bytes({9, 0, 3, 0}), {}},
            {"function without record", 3, bytes({1, 13, 0}), 0, bytes({0, 0, 0, 0}),
             bytes({6, 0, 0})},
            {"key A on 6", 6, bytes({2, 0x41, 0}), 0, bytes({0, 0, 0x04, 0}), {}},
            {"Ctrl+Shift+B on 7", 7, bytes({2, 0x42, 3}), 0, bytes({2, 0, 3, 0x05}), {}},
            {"right Ctrl on 8", 8, bytes({2, 0xA3, 0}), 0, bytes({0, 0, 0xE4, 0}), {}},
            {"Alt+F1 on 9", 9, bytes({2, 0x70, 4}), 0, bytes({2, 0, 4, 0x3A}), {}},
            {"Ctrl becomes the device's 2", 4, bytes({2, 0x0D, 1}), 0, bytes({2, 0, 2, 0x28}), {}},
            {"Shift+Alt+Win becomes 13", 3, bytes({2, 0x0D, 14}), 0, bytes({2, 0, 13, 0x28}), {}},
            {"Ctrl alone", 2, bytes({2, 0, 1}), 0, bytes({2, 0, 2, 0}), {}},
            {"media 46 player", 2, bytes({3, 46, 0}), 0, bytes({4, 0, 1, 0x83}), {}},
            {"media 47 play/pause", 3, bytes({3, 47, 0}), 0, bytes({4, 0, 0, 0xCD}), {}},
            {"media 48 stop", 4, bytes({3, 48, 0}), 0, bytes({4, 0, 0, 0xB7}), {}},
            {"media 49 previous", 5, bytes({3, 49, 0}), 0, bytes({4, 0, 0, 0xB6}), {}},
            {"media 50 next", 6, bytes({3, 50, 0}), 0, bytes({4, 0, 0, 0xB5}), {}},
            {"media 51 volume down", 7, bytes({3, 51, 0}), 0, bytes({4, 0, 0, 0xEA}), {}},
            {"media 52 volume up", 8, bytes({3, 52, 0}), 0, bytes({4, 0, 0, 0xE9}), {}},
            {"media 53 mute", 9, bytes({3, 53, 0}), 0, bytes({4, 0, 0, 0xE2}), {}},
            {"unknown media", 10, bytes({3, 60, 0}), 0, bytes({0, 0, 0, 0}), bytes({6, 0, 0})},
            {"macro on 1", 1, bytes({4, 10, 0}), 0, bytes({5, 0, 10, 0}), {}},
            {"macro on 6", 6, bytes({4, 4, 0}), 0, bytes({5, 0, 4, 0}), {}},
            {"macro takes the button's slot", 5, bytes({4, 0, 7}), 0, bytes({5, 0, 3, 0}),
             bytes({4, 3, 0})},
            {"macro list", 1, bytes({5, 1, 0}), 2, bytes({3, 0, 1, 0}), {}},
            {"macro list of three", 1, bytes({5, 1, 0}), 3, bytes({3, 0, 1, 0}), {}},
            {"one list macro reads as left", 1, bytes({5, 1, 0}), 1, bytes({3, 0, 1, 0}),
             bytes({1, 1, 0})},
            {"disabled on 6", 6, bytes({6, 0, 0}), 0, bytes({7, 0, 0, 0}), {}},
            {"disabled on 1", 1, bytes({6, 0, 0}), 0, bytes({7, 0, 0, 0}), {}},
            {"unknown kind keeps the factory record", 10, bytes({9, 1, 0}), 0, bytes({8, 0, 5, 0}),
             bytes({1, 10, 0})},
        };
        // On KR740-layout models, forward R and back R write the same records as forward and back
        // (0x10 and 8). Reading therefore cannot tell them apart, and the function that comes back
        // is the one that belongs to the button.
        const QList<Case> kr740Layout{
            {"forward R on 6", 6, bytes({1, 6, 0}), 0, bytes({3, 0, 0x10, 0}), {}},
            {"back R on 7", 7, bytes({1, 7, 0}), 0, bytes({3, 0, 8, 0}), {}},
            {"forward R on 4 reads as forward", 4, bytes({1, 6, 0}), 0, bytes({3, 0, 0x10, 0}),
             bytes({1, 4, 0})},
            {"forward on 6 reads as forward R", 6, bytes({1, 4, 0}), 0, bytes({3, 0, 0x10, 0}),
             bytes({1, 6, 0})},
        };
        // On KR160-layout models, forward R and back R become keyboard records 0x1E and 0x20. On
        // button 4 such a record reads back as the key 0x31, not as forward R.
        const QList<Case> kr160Layout{
            {"forward R on 6", 6, bytes({1, 6, 0}), 0, bytes({0, 0, 0x1E, 0}), {}},
            {"back R on 7", 7, bytes({1, 7, 0}), 0, bytes({0, 0, 0x20, 0}), {}},
            {"forward on 6", 6, bytes({1, 4, 0}), 0, bytes({3, 0, 0x10, 0}), {}},
            {"back on 7", 7, bytes({1, 5, 0}), 0, bytes({3, 0, 8, 0}), {}},
            {"forward R on 4 is the key 1", 4, bytes({1, 6, 0}), 0, bytes({0, 0, 0x1E, 0}),
             bytes({2, 0x31, 0})},
        };
        // One row for each model and case. The model's folder name prefixes the row name, so the
        // same case name stays unique across models.
        for (int type : kLine) {
            const QList<Case> cases = common + (hasKr160Layout(type) ? kr160Layout : kr740Layout);
            const QByteArray model = getMouseTypeFolderName(type).toLatin1();
            for (const Case &c : cases) {
                QTest::newRow((model + ": " + c.name).constData())
                    << type << c.button << c.entry << c.recoil << c.record << c.readsAs;
            }
        }
    }

    void keyEntriesRoundTrip()
    {
        QFETCH(int, mouseType);
        QFETCH(int, button);
        QFETCH(QByteArray, entry);
        QFETCH(int, recoilNumber);
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, readsAs);

        MouseCommonStruct config = recordOf(mouseType);
        // Only the tested button's entry changes; the other ten keep the default entries from
        // recordOf.
        config.buttons.keys[size_t(button - 1)] = entryOf(entry);
        // The recoil number also decides how a macro-list entry reads back: 2 or 3 gives the list,
        // 1 gives the left button.
        config.yaQiang.number = quint8(recoilNumber);
        const Written w = writeAndRead(config, mouseType);

        const QByteArray table = bytesOf(w.profile.keyTable);
        // All eleven records are checked, not only the tested one, so a record written into the
        // wrong slot also fails. keyRecordOfButton gives the record index, and a record's byte
        // offset in the table is 4 times that index.
        for (int other = 1; other <= 11; ++other) {
            const int index = Kr740Test::keyRecordOfButton(mouseType, other);
            const QByteArray expected = other == button
                ? record
                : bytesOf(Kr740Test::functionRecord(mouseType, other));
            QCOMPARE(table.mid(4 * index, 4).toHex(), expected.toHex());
        }
        // An empty readsAs means the entry is expected back unchanged.
        const MouseKeyRecord wanted = entryOf(readsAs.isEmpty() ? entry : readsAs);
        QCOMPARE(w.readBack.buttons.keys[size_t(button - 1)], wanted);
        // The other buttons read back as their own functions.
        for (int other = 1; other <= 11; ++other) {
            // Every untouched button must read as {1, button, 0}. The factory record at each place
            // is that button's own mouse function.
            if (other != button)
                QCOMPARE(w.readBack.buttons.keys[size_t(other - 1)],
                         (MouseKeyRecord{1, quint8(other), 0, 0, 0}));
        }
    }

    // The levels that are enabled go out first, in level order, the words
    // after them 0; the stage stays among the enabled levels.
    void cpiListIsPacked_data()
    {
        // Both lists hold exactly seven values, one per level, as the loops in cpiListIsPacked
        // assume. gear is the record's 1-based stage; stage is the 0-based stage that is sent.
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<int>>("enables");
        QTest::addColumn<int>("gear");
        QTest::addColumn<QList<int>>("sent");   // CPI of the words in use
        QTest::addColumn<int>("stage");         // sent stage, from 0

        const QList<int> seven{400, 800, 1600, 3200, 6400, 12000, 16000};
        // Traced rows: "KR740: gaps" sends the enabled levels 1, 3 and 6 as 400, 1600 and 12000,
        // and gear 2 becomes stage 1. "stage past the enabled levels" has gear 6 with three
        // levels, which gives stage 2. "stage 0" keeps 0. KR740Q sends only five of seven enabled
        // levels. KR160C sends only level 5 (6400), because levels 6 and 7 are beyond its five.
        QTest::newRow("KR740: all seven") << int(KR740) << seven << QList<int>{1, 1, 1, 1, 1, 1, 1}
                                          << 3 << seven << 2;
        QTest::newRow("KR740: gaps") << int(KR740) << seven << QList<int>{1, 0, 1, 0, 0, 1, 0} << 2
                                     << QList<int>{400, 1600, 12000} << 1;
        QTest::newRow("KR740Q: five levels") << int(KR740Q) << seven
                                             << QList<int>{1, 1, 1, 1, 1, 1, 1} << 5
                                             << QList<int>{400, 800, 1600, 3200, 6400} << 4;
        QTest::newRow("KR160: gaps") << int(KR160) << seven << QList<int>{0, 1, 0, 1, 1, 0, 0} << 1
                                     << QList<int>{800, 3200, 6400} << 0;
        QTest::newRow("KR160C: levels past five are not the model's")
            << int(KR160C) << seven << QList<int>{0, 0, 0, 0, 1, 1, 1} << 1 << QList<int>{6400}
            << 0;
        QTest::newRow("KR740C: hundred scale") << int(KR740C) << QList<int>{200, 1000, 0, 0, 0, 0, 0}
                                               << QList<int>{1, 1, 0, 0, 0, 0, 0} << 2
                                               << QList<int>{200, 1000} << 1;
        QTest::newRow("stage past the enabled levels")
            << int(KR740) << seven << QList<int>{1, 1, 1, 0, 0, 0, 0} << 6
            << QList<int>{400, 800, 1600} << 2;
        QTest::newRow("stage 0") << int(KR160Q) << seven << QList<int>{1, 1, 0, 0, 0, 0, 0} << 0
                                 << QList<int>{400, 800} << 0;
        QTest::newRow("none enabled: the first level alone")
            << int(KR740) << seven << QList<int>{0, 0, 0, 0, 0, 0, 0} << 1 << QList<int>{400}
            << 0;
    }

    void cpiListIsPacked()
    {
        QFETCH(int, mouseType);
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, enables);
        QFETCH(int, gear);
        QFETCH(QList<int>, sent);
        QFETCH(int, stage);

        // Both arrays are overwritten in full, so recordOf's CPI setup does not carry into the
        // row.
        MouseCommonStruct config = recordOf(mouseType);
        for (int i = 0; i < 7; ++i) {
            config.dpi.values[size_t(i)] = quint16(values.at(i));
            config.dpi.enabled[size_t(i)] = quint8(enables.at(i));
        }
        config.dpi.gear = quint8(gear);
        // The record's level count is set to the number of levels the row expects to be sent.
        config.dpi.number = quint8(sent.size());
        const Written w = writeAndRead(config, mouseType);

        // The device keeps the index of the last level, so three sent words mean highestLevel 2.
        QCOMPARE(int(w.settings.highestLevel), sent.size() - 1);
        QCOMPARE(int(w.settings.stage), stage);
        for (int i = 0; i < 7; ++i) {
            // The words in use are compared as decoded CPI; the rest must be raw 0 words.
            if (i < sent.size())
                QCOMPARE(w.settings.cpi[size_t(i)], sent.at(i));
            else
                QCOMPARE(int(w.settings.cpiWords[size_t(i)]), 0);
        }

        // Read back: the packed levels, 0 after them, the flags untouched.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(int(w.readBack.dpi.values[size_t(i)]), i < sent.size() ? sent.at(i) : 0);
        QCOMPARE(int(w.readBack.dpi.number), sent.size());
        // The device stage is 0-based and the record's gear is 1-based, so stage 1 reads back as
        // gear 2.
        QCOMPARE(int(w.readBack.dpi.gear), stage + 1);
        // Enable flags are not derived from the device block; the read leaves them as written.
        QCOMPARE(w.readBack.dpi.enabled, config.dpi.enabled);
    }

    // The screen is written as the single screen setters write it.
    void screenItems_data()
    {
        // mode is the record's screen mode. content and off are the settings bytes it must
        // produce. pictureNumber goes in as oled.number and must come out unchanged in every mode.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("off");
        QTest::addColumn<int>("pictureNumber");
        // Mode 0 sets the off flag with content 0, modes 1 and 2 send their own number as content,
        // and mode 3 (custom picture) sends content 8.
        QTest::newRow("off") << 0 << 0 << 1 << 7;
        QTest::newRow("CPI") << 1 << 1 << 0 << 7;
        QTest::newRow("APM") << 2 << 2 << 0 << 7;
        QTest::newRow("custom picture") << 3 << 8 << 0 << 8;
    }

    void screenItems()
    {
        QFETCH(int, mode);
        QFETCH(int, content);
        QFETCH(int, off);
        QFETCH(int, pictureNumber);
        // The same row runs on every model of the line, so the screen bytes must not depend on the
        // translator group.
        for (int type : kLine) {
            MouseCommonStruct config = recordOf(type);
            config.oled.mode = quint8(mode);
            config.oled.number = quint8(pictureNumber);
            const Written w = writeAndRead(config, type);
            QCOMPARE(int(w.settings.screenContent), content);
            QCOMPARE(int(w.settings.screenOff), off);
            QCOMPARE(int(w.settings.pictureNumber), pictureNumber);
            QCOMPARE(int(w.readBack.oled.mode), mode);
            QCOMPARE(int(w.readBack.oled.number), pictureNumber);
        }
    }

    void wholeProfileWrite()
    {
        // Covers the settings no other slot checks, on KR740 only.
        MouseCommonStruct config = recordOf(KR740);
        config.reportRate = 1;
        // From the compared fields: light mode 4, brightness 7, breathing speed 3, and the colour
        // 0x11, 0x22, 0x33 packed low byte first into 0x00332211.
        config.logoLight = makeLightZone(4, 7, 3, 0x11, 0x22, 0x33);
        config.wheelLight = makeLightZone(2, 2, 2, 9, 9, 9);
        config.oled.brightness = 60;
        config.yaQiang.point = 5;
        config.yaQiang.number = 1;
        const Written w = writeAndRead(config, KR740);
        const Kr740Test::Settings &s = w.settings;

        // Report rate 1 becomes a 4 ms polling interval; reportRates covers the other values.
        QCOMPARE(s.pollingIntervalMs, 4u);
        QCOMPARE(s.liftOff, 0xFFFFFFFFu);
        QCOMPARE(int(s.lightMode), 4);
        QCOMPARE(int(s.breathSpeed), 3);
        QCOMPARE(int(s.brightness), 7);
        QCOMPARE(int(s.screenBrightness), 60);
        QCOMPARE(int(s.recoilPoint), 5);
        QCOMPARE(int(s.recoilNumber), 1);
        // These two fields hold fixed values whatever the record says.
        QCOMPARE(s.unnamed4A4, QByteArray::fromHex("0001020304050607"));
        QCOMPARE(s.unnamed4B4, 3u);
        QCOMPARE(s.colourEntries[0], 0x00332211u);
        // The second and third colour entries have no setting in the record and are written as
        // white.
        QCOMPARE(s.colourEntries[1], 0x00FFFFFFu);
        QCOMPARE(s.colourEntries[2], 0x00FFFFFFu);
        // What no setting owns keeps the preset 0.
        QCOMPARE(int(s.cpiListByte15), 0);
        QCOMPARE(int(s.screenAndRecoilByte3), 0);
        QCOMPARE(int(s.screenModeByte0), 0);
        QCOMPARE(s.unused4B0, 0u);

        // Read back: the same record, except that the line has no wheel
        // light.
        MouseCommonStruct expected = config;
        // The line has no wheel light, so the wheel zone reads back zeroed while every other field
        // round-trips exactly.
        expected.wheelLight = makeLightZone(0, 0, 0, 0, 0, 0);
        QCOMPARE(w.readBack, expected);
    }

    void reportRates()
    {
        // Written rates 0 to 3 become 8, 4, 2 and 1 ms; an out-of-range rate such as 9 also gives
        // 1 ms.
        const QList<QPair<int, quint32>> written{{0, 8}, {1, 4}, {2, 2}, {3, 1}, {9, 1}};
        for (const auto &row : written) {
            MouseCommonStruct config = recordOf(KR160);
            config.reportRate = quint8(row.first);
            QCOMPARE(writeAndRead(config, KR160).settings.pollingIntervalMs, row.second);
        }
        // On reading, 8, 4, 2 and 1 ms become rates 0 to 3, and any other interval (5 or 0 here)
        // reads as rate 3.
        const QList<QPair<quint32, int>> read{{8, 0}, {4, 1}, {2, 2}, {1, 3}, {5, 3}, {0, 3}};
        const auto translator = translatorOf(KR160);
        for (const auto &row : read) {
            // A fresh preset for each row, with only byte 0 of the settings block (the polling
            // interval's low byte) changed.
            DeviceProfile740 profile = translator->presetProfile();
            profile.settingsBlock[0] = quint8(row.first);
            MouseCommonStruct back;
            translator->translateProfileFromMouse(profile, back, KR160);
            QCOMPARE(int(back.reportRate), row.second);
        }
    }

    // Reading a block the mouse holds (built with the test side's encoder).
    void readsWhatTheMouseHolds()
    {
        // KR740: word 16 is 800 CPI; KR160: word 6.
        for (int type : {int(KR740), int(KR160)}) {
            // The KR740 group stores 800 CPI as word 16 and the KR160 group as word 6.
            MouseCommonStruct stored = recordOf(type);
            stored.dpi.values = {800, 1600, 0, 0, 0, 0, 0};
            stored.dpi.number = 2;
            QByteArray block = Kr740Test::encodeSettingsBlock(stored);
            // The CPI words start at byte 8 of the settings block, 2 bytes each.
            QCOMPARE(int(Kr740Test::readLe16(block, 8)), type == KR740 ? 16 : 6);
            // The mouse keeps 0 past its enabled levels.
            for (int i = 2; i < 7; ++i)
                Kr740Test::writeLe16(block, 8 + 2 * i, 0);

            // Only the settings block is filled; the key table keeps DeviceProfile740's default.
            DeviceProfile740 profile;
            std::copy(block.begin(), block.end(), profile.settingsBlock.begin());
            MouseCommonStruct back = recordOf(type);
            // A pattern the device data cannot produce, so the comparison shows that reading
            // leaves the enable flags alone.
            back.dpi.enabled = {1, 0, 1, 0, 1, 0, 1};
            translatorOf(type)->translateProfileFromMouse(profile, back, type);
            QCOMPARE(back.dpi.values, (std::array<quint16, 7>{800, 1600, 0, 0, 0, 0, 0}));
            QCOMPARE(int(back.dpi.number), 2);
            QCOMPARE(back.dpi.enabled, (std::array<quint8, 7>{1, 0, 1, 0, 1, 0, 1}));
            QCOMPARE(int(back.mouseType), type);
        }
    }

    // A stage count the model does not have is lowered to its levels.
    void levelCountLoweredToTheModel_data()
    {
        // highestLevel is the raw byte 22 of the settings block (the last level's index). number
        // is the level count expected after the read, limited to the model's levels.
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("highestLevel");
        QTest::addColumn<int>("number");
        // KR740Q allows 5 levels, so 6 (seven levels) reads as 5. KR740 keeps all 7. KR160Q's 255
        // does not wrap and reads as 5. KR740C's 2 reads as 3 levels.
        QTest::newRow("KR740Q: 7 of 5") << int(KR740Q) << 6 << 5;
        QTest::newRow("KR740: 7 of 7") << int(KR740) << 6 << 7;
        QTest::newRow("KR160Q: 255 of 5") << int(KR160Q) << 255 << 5;
        QTest::newRow("KR740C: 3 of 5") << int(KR740C) << 2 << 3;
    }

    void levelCountLoweredToTheModel()
    {
        QFETCH(int, mouseType);
        QFETCH(int, highestLevel);
        QFETCH(int, number);
        MouseCommonStruct stored = recordOf(mouseType);
        // Distinct values at every level, so a level read from the wrong word would show.
        stored.dpi.values = {400, 500, 600, 700, 800, 900, 1000};
        DeviceProfile740 profile;
        const QByteArray block = Kr740Test::encodeSettingsBlock(stored);
        std::copy(block.begin(), block.end(), profile.settingsBlock.begin());
        // Overrides the level index the encoder wrote.
        profile.settingsBlock[22] = quint8(highestLevel);
        MouseCommonStruct back;
        translatorOf(mouseType)->translateProfileFromMouse(profile, back, mouseType);
        QCOMPARE(int(back.dpi.number), number);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(int(back.dpi.values[size_t(i)]), i < number ? stored.dpi.values[size_t(i)] : 0);
    }

    void screenModesRead_data()
    {
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("off");
        QTest::addColumn<int>("mode");
        // Byte 45 is the screen content and byte 46 the off flag. The off flag yields mode 0 even
        // with content 8, and contents 3 and 8 both read as the picture mode 3.
        QTest::newRow("off flag") << 0 << 1 << 0;
        QTest::newRow("off flag wins") << 8 << 1 << 0;
        QTest::newRow("content 8") << 8 << 0 << 3;
        QTest::newRow("content 3") << 3 << 0 << 3;
        QTest::newRow("APM") << 2 << 0 << 2;
    }

    void screenModesRead()
    {
        QFETCH(int, content);
        QFETCH(int, off);
        QFETCH(int, mode);
        const auto translator = translatorOf(KR740);
        DeviceProfile740 profile = translator->presetProfile();
        // Only these two bytes differ from the zeroed preset block.
        profile.settingsBlock[45] = quint8(content);
        profile.settingsBlock[46] = quint8(off);
        MouseCommonStruct back;
        translator->translateProfileFromMouse(profile, back, KR740);
        QCOMPARE(int(back.oled.mode), mode);
    }

    // Button 1 reads as a macro list only when it is the left button and
    // the recoil number counts two macros or more.
    void macroListNeedsTheLeftButton()
    {
        // A macro (kind 4) on button 1 with recoil number 2 writes the macro record, not the left
        // button's, so it reads back as the macro rather than a macro list.
        MouseCommonStruct config = recordOf(KR740);
        config.buttons.keys[0] = MouseKeyRecord{4, 10, 0, 0, 0};
        config.yaQiang.number = 2;
        QCOMPARE(writeAndRead(config, KR740).readBack.buttons.keys[0],
                 (MouseKeyRecord{4, 10, 0, 0, 0}));
    }

    void buttonsPastElevenStay()
    {
        MouseCommonStruct config = recordOf(KR160);
        // Button 13 is past the eleven records of the key table. Its entry survives only because
        // the read-back record starts as a copy of the written one.
        config.buttons.keys[12] = MouseKeyRecord{2, 0x41, 1, 0, 0};
        const Written w = writeAndRead(config, KR160);
        QCOMPARE(w.readBack.buttons.keys[12], (MouseKeyRecord{2, 0x41, 1, 0, 0}));
    }

    void cpiWordsOfEachGroup_data()
    {
        QTest::addColumn<int>("mouseType");
        // The KR740 group uses word 16 for 800 CPI and the KR160 group word 6; KR740C uses word 6
        // as well.
        QTest::addColumn<int>("word"); // of 800 CPI
        QTest::newRow("KR740") << int(KR740) << 16;
        QTest::newRow("KR740Q") << int(KR740Q) << 16;
        QTest::newRow("KR160") << int(KR160) << 6;
        QTest::newRow("KR160C") << int(KR160C) << 6;
        QTest::newRow("KR160Q") << int(KR160Q) << 6;
        QTest::newRow("KR740C") << int(KR740C) << 6;
    }

    void cpiWordsOfEachGroup()
    {
        QFETCH(int, mouseType);
        QFETCH(int, word);
        const auto translator = translatorOf(mouseType);
        TranslateStructZemko::CpiWords words{};
        // All seven inputs are equal, so word 6 shows that the whole list was converted, not only
        // the first entry.
        translator->translateDPIListToMouse({800, 800, 800, 800, 800, 800, 800}, words);
        QCOMPARE(int(words[6]), word);
        TranslateStructZemko::CpiValues values{};
        translator->translateDPIListFromMouse(words, values);
        // Converting back must restore the same CPI.
        QCOMPARE(int(values[0]), 800);
    }

    void packEnabledLevels()
    {
        // Levels 1 and 3 of seven: two words.
        const auto kr740 = translatorOf(KR740);
        // In these rows the KR740 words equal CPI / 50 (400 to 8, 1600 to 32).
        TranslateStructZemko::PackedCpi packed = kr740->packEnabledLevels(
            {400, 800, 1600, 3200, 6400, 12000, 16000}, {1, 0, 1, 0, 0, 0, 0});
        QCOMPARE(packed.count, 2);
        QCOMPARE(packed.words, (TranslateStructZemko::CpiWords{8, 32, 0, 0, 0, 0, 0}));

        // In these rows the KR160 words equal CPI / 100 - 2 (400 to 2, 800 to 6, 1600 to 14).
        packed = translatorOf(KR160)->packEnabledLevels({400, 800, 1600}, {1, 1, 1});
        QCOMPARE(packed.count, 3);
        QCOMPARE(packed.words, (TranslateStructZemko::CpiWords{2, 6, 14, 0, 0, 0, 0}));

        // Only the levels both lists name, at most seven.
        packed = kr740->packEnabledLevels({400, 800, 1600}, {1, 1});
        QCOMPARE(packed.count, 2);
        packed = kr740->packEnabledLevels({50, 100, 150, 200, 250, 300, 350, 400},
                                          {1, 1, 1, 1, 1, 1, 1, 1});
        QCOMPARE(packed.count, 7);
        QCOMPARE(packed.words, (TranslateStructZemko::CpiWords{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(kr740->packEnabledLevels({}, {}).count, 0);
    }

    // Where each group keeps a button's record.
    void keyRecordAddressesOfEachGroup()
    {
        for (int type : kLine) {
            const auto translator = translatorOf(type);
            for (int button = 1; button <= 11; ++button) {
                // Buttons 1 to 11 all have an address, 0x200 plus 4 times the record index from
                // the test-side table. Buttons 0 and 12 have none.
                const std::optional<DWORD> address = translator->keyRecordAddress(button);
                QVERIFY(address);
                const int index = Kr740Test::keyRecordOfButton(type, button);
                QCOMPARE(*address, DWORD(0x200 + 4 * index));
            }
            QVERIFY(!translator->keyRecordAddress(12));
            QVERIFY(!translator->keyRecordAddress(0));
        }
        // The groups order their records differently: button 1 is record 4 (0x210) on KR160 and
        // record 0 (0x200) on KR740C.
        QCOMPARE(translatorOf(KR160)->keyRecordAddress(1).value_or(0), 0x210u);
        QCOMPARE(translatorOf(KR740C)->keyRecordAddress(1).value_or(0), 0x200u);
    }

    // A profile to be written starts from the group's own factory records.
    void presetProfileOfEachGroup()
    {
        for (int type : kLine) {
            const DeviceProfile740 profile = translatorOf(type)->presetProfile();
            for (int i = 0; i < 11; ++i) {
                // Walks the table by record index and maps each record back to its button, the
                // inverse of keyRecordOfButton.
                const int button = Kr740Test::buttonOfKeyRecord(type, i);
                QCOMPARE(bytesOf(profile.keyTable).mid(4 * i, 4).toHex(),
                         bytesOf(Kr740Test::functionRecord(type, button)).toHex());
            }
            // The preset settings block is all zero, which is why unowned settings bytes read 0 in
            // wholeProfileWrite.
            QCOMPARE(bytesOf(profile.settingsBlock), QByteArray(68, '\0'));
        }
    }

    void translatorWithoutGroup()
    {
        // A translator with no group: key records map to kind 0, key kind 3 gives the left-button
        // record, and no button has an address.
        TranslateStructZemko base;
        QCOMPARE(base.keyRecordToKeyEnum(Kr740Keys::mouseButtonRecord(Kr740Keys::LeftButton), 1), 0);
        QCOMPARE(base.keyEnumToKeyRecord(3), Kr740Keys::mouseButtonRecord(Kr740Keys::LeftButton));
        QVERIFY(!base.keyRecordAddress(1));

        TranslateStructZemko::KeyEntries entries = MouseButtonParameterStruct().keys;
        // Without a group, reading a key table or a CPI list leaves the output exactly as it was
        // passed in.
        base.translateKeyTableFromMouse(Kr740Keys::factoryKeyTable(Kr740Keys::KeyLayout::Kr160),
                                        entries);
        QCOMPARE(entries, MouseButtonParameterStruct().keys);
        TranslateStructZemko::CpiValues values{1, 2, 3, 4, 5, 6, 7};
        base.translateDPIListFromMouse({9, 9, 9, 9, 9, 9, 9}, values);
        QCOMPARE(values, (TranslateStructZemko::CpiValues{1, 2, 3, 4, 5, 6, 7}));
    }
};

TESSEL_TEST_MAIN(TestTranslateStructZemko)
#include "tst_translatestructzemko.moc"
