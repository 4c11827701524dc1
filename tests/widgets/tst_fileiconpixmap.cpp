// The desktop's icon of a file as a picture of a given size, saved on request.

#include "widgets/fileiconpixmap.h"

#include "filetestutils.h"
#include "testmain.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

class TestFileIconPixmap : public QObject
{
    Q_OBJECT

private slots:
    // An empty file name makes the path the temporary folder itself, so that row asks for a
    // folder's icon.
    void iconAtTheSizeAsked_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("a file, 32") << "game.exe" << QSize(32, 32);
        QTest::newRow("a file, 16") << "game.exe" << QSize(16, 16);
        QTest::newRow("a folder") << "" << QSize(24, 24);
    }
    void iconAtTheSizeAsked()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QTemporaryDir folder;
        const QString path = folder.filePath(file);
        // Only the named file is written, with two bytes; the folder row uses the folder as it is.
        if (file == QLatin1String("game.exe"))
            QVERIFY(FileTest::writeBytes(path, QByteArray("MZ")));
        const QString saved = folder.filePath(QStringLiteral("icon.png"));
        const QPixmap picture = saveFileIconPixmap(path, saved, size);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), size);
        const QImage written(saved);
        QCOMPARE(written.size(), size);
        // The saved file must hold the same pixels as the returned picture, compared after
        // converting the picture to the format the PNG loads in.
        QCOMPARE(written, picture.toImage().convertToFormat(written.format()));
    }

    // Nothing at the path: no icon, nothing saved.
    void missingFile()
    {
        QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("icon.png"));
        QVERIFY(saveFileIconPixmap(folder.filePath(QStringLiteral("missing/none.bin")), saved, QSize(32, 32)).isNull());
        // When no icon can be got, the save path must stay absent.
        QVERIFY(!QFileInfo::exists(saved));
    }

    // Without a save path nothing is written; a save that fails still
    // answers the picture.
    void savePaths()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("a.txt"));
        QVERIFY(FileTest::writeBytes(file, QByteArray("x")));
        QVERIFY(!saveFileIconPixmap(file, QString(), QSize(16, 16)).isNull());
        // Only the source file lies in the folder, so the empty save path wrote nothing.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"a.txt"});
        // A path beneath an existing regular file cannot be created, so the save fails while a
        // picture is still returned.
        const QString unwritable = folder.filePath(QStringLiteral("a.txt/icon.png"));
        QVERIFY(!saveFileIconPixmap(file, unwritable, QSize(16, 16)).isNull());
        QVERIFY(!QFileInfo::exists(unwritable));
    }
};

TESSEL_GUI_TEST_MAIN(TestFileIconPixmap)
#include "tst_fileiconpixmap.moc"
