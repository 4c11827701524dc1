/*
 * Checks the two firmware image helpers. isTextImageName judges a path by the last extension of
 * its file name alone. loadFirmwareImage returns the file's bytes only for sizes from one byte up
 * to kMaxFirmwareImageSize, and gives no value for missing files, folders and named pipes, without
 * blocking on a pipe.
 */
#include "device/firmware/firmwareimage.h"

#include "filetestutils.h"
#include "testmain.h"

#include <QTemporaryDir>

class TestFirmwareImage : public QObject
{
    Q_OBJECT

private slots:
    void recognisesTextImageNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("text");
        QTest::newRow("bin") << QStringLiteral("/u/Nuc123.bin") << false;
        QTest::newRow("hex") << QStringLiteral("/u/Nuc123.hex") << true;
        QTest::newRow("HEX") << QStringLiteral("/u/Nuc123.HEX") << true;
        QTest::newRow("hexa") << QStringLiteral("/u/Nuc123.hexa") << true;
        // "hex" counts in any case and anywhere in the last extension, here "iHeX2".
        QTest::newRow("inside") << QStringLiteral("/u/fw.iHeX2") << true;
        QTest::newRow("last extension counts") << QStringLiteral("/u/fw.hex.bin") << false;
        QTest::newRow("after a second dot") << QStringLiteral("/u/fw.bin.hex") << true;
        QTest::newRow("no extension") << QStringLiteral("/u/hex") << false;
        // A ".hex" folder above the file does not count.
        QTest::newRow("folder name") << QStringLiteral("/u/fw.hex/Nuc123.bin") << false;
    }

    void recognisesTextImageNames()
    {
        QFETCH(QString, path);
        QFETCH(bool, text);
        QCOMPARE(isTextImageName(path), text);
    }

    void loadsImagesWithinTheSizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("one byte") << 1 << true;
        QTest::newRow("largest") << kMaxFirmwareImageSize << true;
        QTest::newRow("one byte too many") << kMaxFirmwareImageSize + 1 << false;
    }

    void loadsImagesWithinTheSizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Nuc123.bin"));
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 13);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(size));
        file.close();

        const std::optional<QByteArray> image = loadFirmwareImage(path);

        QCOMPARE(image.has_value(), accepted);
        if (accepted)
            QCOMPARE(*image, bytes);
    }

    void refusesUnreadableFiles()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!loadFirmwareImage(dir.filePath(QStringLiteral("missing.bin")), &error));
        QVERIFY(!error.isEmpty());
        // A folder is refused as well; the error argument may be left out.
        QVERIFY(!loadFirmwareImage(dir.path()));

        // A named pipe is refused at once, not waited on.
        const QString pipe = dir.filePath(QStringLiteral("pipe.bin"));
        QVERIFY(FileTest::makePipe(pipe));
        // If loading blocked on the pipe, the unblocker would release it after 1000 ms and report
        // that it fired.
        FileTest::PipeUnblocker unblocker(1000, pipe);
        QVERIFY(!loadFirmwareImage(pipe, &error));
        QVERIFY2(!unblocker.fired(), "blocked on the pipe");
    }
};

TESSEL_TEST_MAIN(TestFirmwareImage)
#include "tst_firmwareimage.moc"
