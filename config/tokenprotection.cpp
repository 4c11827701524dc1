#include "config/tokenprotection.h"

#include "vocabulary/logging.h"

#include "config/regularfile.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kKeySize = crypto_secretbox_KEYBYTES;
constexpr int kNonceSize = crypto_secretbox_NONCEBYTES;
constexpr int kMacSize = crypto_secretbox_MACBYTES;
static_assert(kKeySize == 32, "the key file holds 32 bytes");

bool sodiumReady()
{
    // A function-local static runs sodium_init exactly once, thread-safely.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Holds key bytes and wipes them when it goes.
class KeyBytes
{
public:
    KeyBytes() = default;
    ~KeyBytes() { wipe(); }
    KeyBytes(const KeyBytes &) = delete;
    KeyBytes &operator=(const KeyBytes &) = delete;

    void wipe()
    {
        if (!m_bytes.isEmpty())
            sodium_memzero(m_bytes.data(), size_t(m_bytes.size()));
        m_bytes.clear();
    }
    bool isValid() const { return m_bytes.size() == kKeySize; }
    QByteArray &bytes() { return m_bytes; }
    const unsigned char *data() const
    {
        return reinterpret_cast<const unsigned char *>(m_bytes.constData());
    }

private:
    QByteArray m_bytes;
};

// Reads the key file. The key stays invalid when the file is missing, is not
// a regular file, belongs to another user or does not hold exactly one key.
// A key that group or others may read is set back to 0600 before it is
// used, and is not used when that fails.
void readKeyFile(const QString &path, KeyBytes &key)
{
    QFile file;
    struct stat status {};
    QString error;
    const RegularFileOpen opened = openRegularFile(path, file, &status, &error);
    if (opened == RegularFileOpen::Missing)
        return;
    if (opened != RegularFileOpen::Opened) {
        qCWarning(lcConfig) << "the token key file" << path << "cannot be used:" << error;
        return;
    }
    if (status.st_uid != ::geteuid()) {
        qCWarning(lcConfig) << "the token key file" << path << "belongs to user" << status.st_uid
                   << "and is not used";
        return;
    }
    const mode_t openBits = status.st_mode & (S_IRWXG | S_IRWXO);
    if (openBits != 0) {
        const QString mode = QString::number(status.st_mode & 0777, 8);
        if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
            qCWarning(lcConfig) << "the token key file" << path << "has mode" << qUtf8Printable(mode)
                       << "and cannot be made private; it is not used";
            return;
        }
        qCWarning(lcConfig) << "the token key file" << path << "had mode" << qUtf8Printable(mode)
                   << "and was set back to 600";
    }
    key.bytes() = file.read(kKeySize + 1);
    if (!key.isValid())
        key.wipe();
}

// Makes the key folder (mode 0700 when it is new).
bool ensureKeyFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    const QFileInfo info(folder);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    const QByteArray native = QFile::encodeName(folder);
    return ::mkdir(native.constData(), 0700) == 0 || errno == EEXIST;
}

// Writes a new random key into a fresh file of mode 0600 beside the key
// file and returns its path; the key is left in key. Empty path on failure.
QString writeFreshKey(const QString &path, KeyBytes &key)
{
    QByteArray templ = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(templ.data()); // created with mode 0600 at most
    if (fd < 0)
        return QString();
    // Made in a buffer of its own size (which the compiler can see, so it
    // does not warn of an overread) and wiped once the key holds it.
    unsigned char fresh[kKeySize];
    randombytes_buf(fresh, sizeof fresh);
    key.bytes() = QByteArray(reinterpret_cast<const char *>(fresh), kKeySize);
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0
        && ::write(fd, fresh, sizeof fresh) == kKeySize && ::fsync(fd) == 0;
    sodium_memzero(fresh, sizeof fresh);
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(templ.constData());
        key.wipe();
        return QString();
    }
    return QFile::decodeName(templ);
}

// The key for sealing: the existing one, or a new one when there is none or
// the file is damaged. A new key file appears whole or not at all; when two
// writers race, the first key placed wins and both use it.
bool loadOrCreateKey(KeyBytes &key)
{
    const QString path = TokenProtection::keyFilePath();
    readKeyFile(path, key);
    if (key.isValid())
        return true;
    if (!ensureKeyFolder(QFileInfo(path).absolutePath()))
        return false;
    const QString fresh = writeFreshKey(path, key);
    if (fresh.isEmpty())
        return false;
    const QByteArray freshName = QFile::encodeName(fresh);
    const QByteArray keyName = QFile::encodeName(path);
    const bool existed = QFileInfo::exists(path);
    bool placed = false;
    if (existed) {
        // A damaged key, or one that is not ours, cannot be used; it is
        // replaced whole.
        placed = ::rename(freshName.constData(), keyName.constData()) == 0;
    } else {
        placed = ::link(freshName.constData(), keyName.constData()) == 0;
        const int linkError = errno;
        ::unlink(freshName.constData());
        if (!placed && linkError == EEXIST) {
            key.wipe();
            readKeyFile(path, key);
            return key.isValid();
        }
    }
    if (!placed) {
        ::unlink(freshName.constData());
        key.wipe();
        qCWarning(lcConfig) << "cannot create the token key file" << path;
    }
    return placed;
}

} // namespace

namespace TokenProtection {

QString keyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/TesselDriver/token.key");
}

bool isProtected(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

bool protect(const QString &token, QString &stored)
{
    stored.clear();
    if (!sodiumReady())
        return false;
    KeyBytes key;
    if (!loadOrCreateKey(key))
        return false;
    const QByteArray message = token.toUtf8();
    QByteArray box(kNonceSize + kMacSize + message.size(), '\0');
    auto *boxBytes = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(boxBytes, size_t(kNonceSize));
    if (crypto_secretbox_easy(boxBytes + kNonceSize,
                              reinterpret_cast<const unsigned char *>(message.constData()),
                              quint64(message.size()), boxBytes, key.data())
        != 0)
        return false;
    stored = kPrefix + QString::fromLatin1(box.toBase64());
    return true;
}

bool unprotect(const QString &stored, QString &token)
{
    token.clear();
    if (!isProtected(stored) || !sodiumReady())
        return false;
    const QByteArray encoded = stored.mid(kPrefix.size()).toLatin1();
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonceSize + kMacSize)
        return false;
    KeyBytes key;
    readKeyFile(keyFilePath(), key);
    if (!key.isValid())
        return false;
    const QByteArray &box = decoded.decoded;
    const auto *boxBytes = reinterpret_cast<const unsigned char *>(box.constData());
    QByteArray message(box.size() - kNonceSize - kMacSize, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   boxBytes + kNonceSize,
                                   quint64(box.size() - kNonceSize), boxBytes, key.data())
        != 0)
        return false;
    token = QString::fromUtf8(message);
    sodium_memzero(message.data(), size_t(message.size()));
    return true;
}

} // namespace TokenProtection
