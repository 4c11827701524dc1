/*
 * Tests how OperateToken stores the login token in system/system.ini under INFO/token, sealed by
 * TokenProtection with a key file in the user's configuration folder. A stored value is "enc1:"
 * followed by base64 of a sealed box. Each sealing differs, and the token never appears in the
 * file or in log messages. The key file is 32 bytes with mode 0600 and is made only by SetToken.
 * Any value that cannot be opened (garbage, tampering, wrong or missing key) reads as "NULL",
 * while a plain value without the prefix is returned as it is. Key files that are too open, owned
 * by another user or a pipe are handled with warnings.
 */
#include "config/operatetoken.h"
#include "config/tokenprotection.h"

#include "common/dataroot.h"

#include "filetestutils.h"
#include "testmain.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tests search the INI file and the log for these exact bytes.
const QString kToken = QStringLiteral("eyJhbGciOi.secret-login-token.42");

QString systemIni()
{
    return getApplicationDirPath() + "/system/system.ini";
}

QString storedToken()
{
    // These helpers read and write the raw INI value directly, bypassing OperateToken, so tests
    // can see or plant the stored form.
    QSettings settings(systemIni(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return settings.value("INFO/token").toString();
}

void storeRawToken(const QString &value)
{
    QSettings settings(systemIni(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.setValue("INFO/token", value);
    // The sync and the status check make a failed write fail the test here and not later.
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
}

void writeKeyFile(const QByteArray &bytes)
{
    QFile file(TokenProtection::keyFilePath());
    // Truncate makes shorter contents replace the whole key, not just its start.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

using FileTest::modeOf;

// Collects every message written while it lives.
class MessageCapture
{
public:
    // Drops messages from earlier captures, then installs the collector. The previous handler is
    // kept and restored by the destructor.
    MessageCapture() { s_messages.clear(); m_previous = qInstallMessageHandler(&collect); }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    static QString all() { return s_messages.join('\n'); }

private:
    static void collect(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        // Messages are only collected here and not passed on to the previous handler.
        s_messages.append(text);
    }
    // The handler is a plain function pointer with no object, so the list it fills must be static.
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestTokenProtection : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearDataRoot();
        // The key file lives outside the data root, so clearing the root does not remove it.
        QFile::remove(TokenProtection::keyFilePath());
    }

    void keyLivesInTheUserConfigurationFolder()
    {
        QCOMPARE(TokenProtection::keyFilePath(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                     + "/TesselDriver/token.key");
    }

    void tokenIsStoredProtectedAndReadsBack()
    {
        MessageCapture capture;
        OperateToken account;
        QVERIFY(account.SetToken(kToken));

        const QString stored = storedToken();
        QVERIFY(stored.startsWith("enc1:"));
        QFile file(systemIni());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file's bytes are searched, not just the value, so the token must not appear
        // anywhere in clear.
        QVERIFY(!file.readAll().contains(kToken.toUtf8()));

        QCOMPARE(account.GetToken(), kToken);
        OperateToken other;
        // A new OperateToken reads the same token back from the file and the key file.
        QCOMPARE(other.GetToken(), kToken);
        QString viaMetaObject;
        // GetToken must also be callable by name through the meta-object system.
        QVERIFY(QMetaObject::invokeMethod(&other, "GetToken", Qt::DirectConnection,
                                          Q_RETURN_ARG(QString, viaMetaObject)));
        QCOMPARE(viaMetaObject, kToken);
        // No message written during the round trip may contain the token.
        QVERIFY(!MessageCapture::all().contains(kToken));
    }

    void eachSealingUsesAFreshNonce()
    {
        QString first;
        QString second;
        QVERIFY(TokenProtection::protect(kToken, first));
        QVERIFY(TokenProtection::protect(kToken, second));
        // Sealing the same token twice gives different output, and either one still opens.
        QVERIFY(first != second);
        QString opened;
        QVERIFY(TokenProtection::unprotect(second, opened));
        QCOMPARE(opened, kToken);
    }

    void keyFileIsPrivate()
    {
        OperateToken account;
        QVERIFY(!QFile::exists(TokenProtection::keyFilePath()));
        // With no stored token, GetToken returns "NULL" and creates no key.
        QCOMPARE(account.GetToken(), QString("NULL")); // reading makes no key
        QVERIFY(!QFile::exists(TokenProtection::keyFilePath()));

        QVERIFY(account.SetToken(kToken));
        QCOMPARE(modeOf(TokenProtection::keyFilePath()), 0600);
        // The key is 32 bytes, and it is the only file in its folder, so no temporary file is
        // left.
        QCOMPARE(QFileInfo(TokenProtection::keyFilePath()).size(), 32);
        const QDir folder = QFileInfo(TokenProtection::keyFilePath()).dir();
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), 1); // no leftovers
    }

    void oldClearTokenIsReturnedAsItIs()
    {
        storeRawToken("clear-token-of-an-earlier-version");
        OperateToken account;
        QCOMPARE(account.GetToken(), QString("clear-token-of-an-earlier-version"));
    }

    void unreadableValuesReadAsNull_data()
    {
        QTest::addColumn<QString>("stored");
        // Rows: not base64, a box too short, an empty box, and 64 bytes that are no sealed box.
        QTest::newRow("not base64") << "enc1:***";
        QTest::newRow("too short") << "enc1:AAAA";
        QTest::newRow("empty box") << "enc1:";
        QTest::newRow("random bytes") << "enc1:" + QString::fromLatin1(QByteArray(64, 'x').toBase64());
    }
    void unreadableValuesReadAsNull()
    {
        QFETCH(QString, stored);
        OperateToken account;
        // A key is made first, so each failure comes from the value and not from a missing key.
        QVERIFY(account.SetToken(kToken)); // a key exists
        storeRawToken(stored);
        QCOMPARE(OperateToken().GetToken(), QString("NULL"));
    }

    void tamperedValueReadsAsNull()
    {
        QString stored;
        QVERIFY(TokenProtection::protect(kToken, stored));
        // Drops the five-character "enc1:" prefix, flips the lowest bit of the last byte and
        // encodes again; the changed box must fail to open.
        QByteArray box = QByteArray::fromBase64(stored.mid(5).toLatin1());
        box[box.size() - 1] = char(box.at(box.size() - 1) ^ 0x01);
        storeRawToken("enc1:" + QString::fromLatin1(box.toBase64()));
        QCOMPARE(OperateToken().GetToken(), QString("NULL"));
    }

    void tokenOfAnotherKeyReadsAsNull()
    {
        OperateToken account;
        QVERIFY(account.SetToken(kToken));
        // A different key of the right length cannot open the token; removing the key altogether
        // reads as "NULL" too.
        writeKeyFile(QByteArray(32, '\x5A'));
        QCOMPARE(account.GetToken(), QString("NULL"));
        QFile::remove(TokenProtection::keyFilePath());
        QCOMPARE(account.GetToken(), QString("NULL"));
    }

    void damagedKeyIsReplacedOnTheNextLogin()
    {
        OperateToken account;
        QVERIFY(account.SetToken(kToken));
        // A key of the wrong length reads as "NULL". The next SetToken writes a fresh 32-byte key
        // with mode 0600.
        writeKeyFile("short");
        QCOMPARE(account.GetToken(), QString("NULL"));
        QVERIFY(account.SetToken(kToken));
        QCOMPARE(account.GetToken(), kToken);
        QCOMPARE(QFileInfo(TokenProtection::keyFilePath()).size(), 32);
        QCOMPARE(modeOf(TokenProtection::keyFilePath()), 0600);
    }

    // A key file that group or others may read is made private again, with
    // a warning, and still opens the token.
    void keyOpenToOthersIsMadePrivate_data()
    {
        QTest::addColumn<int>("mode");
        // Each mode gives read or write rights to group or others.
        QTest::newRow("644") << 0644;
        QTest::newRow("640") << 0640;
        QTest::newRow("604") << 0604;
        QTest::newRow("660") << 0660;
    }
    void keyOpenToOthersIsMadePrivate()
    {
        QFETCH(int, mode);
        const QString key = TokenProtection::keyFilePath();
        OperateToken account;
        QVERIFY(account.SetToken(kToken));
        QCOMPARE(::chmod(QFile::encodeName(key).constData(), mode_t(mode)), 0);

        // The expected warning must be registered before the call. arg(mode, 0, 8) prints the mode
        // in octal, for example "644".
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("token key file .* had mode %1 and was "
                                                               "set back to 600")
                                                    .arg(mode, 0, 8)));
        QCOMPARE(OperateToken().GetToken(), kToken);
        QCOMPARE(modeOf(key), 0600);
    }

    // A key file of another user is never used: the token reads "NULL", and
    // the next login puts a key of our own in its place.
    void keyOfAnotherUserIsRefused()
    {
        const QString key = TokenProtection::keyFilePath();
        OperateToken account;
        QVERIFY(account.SetToken(kToken));
        // Any uid other than our own will do: 65534 unless that is ours, else 65533.
        const uid_t stranger = ::geteuid() == 65534 ? 65533 : 65534;
        // Giving a file to another user needs privilege, so without it the test is skipped.
        if (::chown(QFile::encodeName(key).constData(), stranger, gid_t(-1)) != 0)
            QSKIP("no right to give a file to another user here");

        const QRegularExpression refusal(
            QStringLiteral("token key file .* belongs to user %1 and is not used").arg(stranger));
        QTest::ignoreMessage(QtWarningMsg, refusal);
        QCOMPARE(OperateToken().GetToken(), QString("NULL"));
        QCOMPARE(QFileInfo(key).ownerId(), uint(stranger)); // reading leaves it alone

        // SetToken warns again about the foreign key before writing its own in its place.
        QTest::ignoreMessage(QtWarningMsg, refusal);
        QVERIFY(account.SetToken(kToken));
        QCOMPARE(QFileInfo(key).ownerId(), uint(::geteuid()));
        QCOMPARE(modeOf(key), 0600);
        QCOMPARE(account.GetToken(), kToken);
    }

    // A named pipe at the key path reads as no key at once.
    void pipeAtTheKeyPathDoesNotBlock()
    {
        const QString key = TokenProtection::keyFilePath();
        OperateToken account;
        QVERIFY(account.SetToken(kToken));
        QVERIFY(QFile::remove(key));
        // A FIFO at the key path: opening it for reading could wait for a writer.
        QVERIFY(FileTest::makePipe(key));
        QString token;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("token key file .* cannot be used"));
        // The read must finish within 1000 ms.
        QVERIFY2(FileTest::returnsWithin(1000, key, [&token] { token = OperateToken().GetToken(); }),
                 "blocked on the pipe");
        QCOMPARE(token, QString("NULL"));
    }

    void emptyTokenRoundTrips()
    {
        OperateToken account;
        // An empty token is sealed like any other and reads back empty, not as "NULL".
        QVERIFY(account.SetToken(QString()));
        QVERIFY(storedToken().startsWith("enc1:"));
        QCOMPARE(account.GetToken(), QString());
    }
};

TESSEL_TEST_MAIN(TestTokenProtection)
#include "tst_tokenprotection.moc"
