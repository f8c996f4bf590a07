/*
 * Seals and opens short secrets with libsodium's secretbox, using a key file that is read only
 * after checks on the open descriptor. seal loads the key, or creates it when the file is simply
 * missing, and then stores a random nonce ahead of the authenticated ciphertext behind the prefix.
 * open rejects malformed text before it touches the key file. The key lives only in a Key object,
 * which wipes its bytes when it is destroyed.
 */
#include "platform/SecretBox.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String sealPrefix("$trv1$");

bool sodiumReady()
{
    // sodium_init runs once even when several threads seal at the same time; a failure is
    // remembered, and every later seal or open then returns nothing.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

// The key bytes, wiped when they go out of scope.
class Key
{
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // Wiped on every path out of seal, open, loadKey and createKey, failures included.
    ~Key() { sodium_memzero(m_bytes.data(), m_bytes.size()); }
    unsigned char* data() { return m_bytes.data(); }
    const unsigned char* data() const { return m_bytes.data(); }
    static constexpr size_t size = crypto_secretbox_KEYBYTES;

private:
    std::array<unsigned char, crypto_secretbox_KEYBYTES> m_bytes{};
};

// Moves all `size` bytes through read() or write(), going on after interruptions and short counts.
template <typename Buffer, typename Transfer>
bool transferFully(int fd, Buffer* buffer, size_t size, Transfer transfer)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = transfer(fd, buffer + done, size - done);
        // A signal that interrupts the call is retried. A result of 0 means end of file or no
        // progress, and it counts as a failure rather than looping forever.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool readFully(int fd, unsigned char* out, size_t size)
{
    return transferFully(fd, out, size, ::read);
}

bool writeFully(int fd, const unsigned char* in, size_t size)
{
    return transferFully(fd, in, size, ::write);
}

// Reads the key unless the file is one that someone else could have planted or read: a symbolic
// link (its target could be any file), a file of another user, or one open to group or others.
bool loadKey(const QString& path, Key& key, QString* problem)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes open fail with ELOOP on a symbolic link. Every other failure, a missing
    // file included, leaves *problem untouched, and seal reads that as "create the key".
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ELOOP && problem)
            *problem =
                QStringLiteral("The key file %1 is a symbolic link; it must be a file of its own.").arg(path);
        return false;
    }
    struct stat info
    {};
    // fstat on the descriptor that was opened checks the very file that will be read, not whatever
    // the name points to a moment later.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok && info.st_uid != ::geteuid()) {
        ok = false;
        if (problem)
            *problem = QStringLiteral("The key file %1 belongs to another user.").arg(path);
    } else if (ok && (info.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) != 0) {
        ok = false;
        if (problem)
            *problem = QStringLiteral("Other users may read or change the key file %1 (mode %2); "
                                      "only its owner may (mode 0600).")
                           .arg(path, QString::number(info.st_mode & 07777, 8).rightJustified(4, u'0'));
    }
    // The file must hold exactly the key's size; a shorter or longer file is refused without any
    // message.
    ok = ok && size_t(info.st_size) == Key::size && readFully(fd, key.data(), Key::size);
    ::close(fd);
    return ok;
}

bool ensureFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    const QByteArray native = QFile::encodeName(folder);
    // The parents are made with default modes, only the last folder with 0700. EEXIST covers
    // another process creating it in the meantime, though an existing folder keeps whatever mode
    // it has.
    return ::mkdir(native.constData(), 0700) == 0 || errno == EEXIST;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes a new random key beside the key file and links it into place, so that two programs
// creating the key at once end up with the same one.
bool createKey(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!ensureFolder(folder))
        return false;
    QByteArray temp = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    // mkstemp turns the X's into a unique name and creates the file exclusively.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    Key fresh;
    randombytes_buf(fresh.data(), Key::size);
    bool ok = ::fchmod(fd, 0600) == 0 && writeFully(fd, fresh.data(), Key::size) && ::fsync(fd) == 0;
    ::close(fd);
    if (ok)
        ok = ::link(temp.constData(), QFile::encodeName(path).constData()) == 0 || errno == EEXIST;
    ::unlink(temp.constData());
    if (ok)
        syncFolder(folder);
    return ok;
}

} // namespace

SecretBox::SecretBox(QString keyFile) : m_keyFile(std::move(keyFile)) {}

QString SecretBox::defaultKeyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Trv/secret.key");
}

bool SecretBox::isSealed(const QString& stored)
{
    return stored.startsWith(sealPrefix);
}

std::optional<QString> SecretBox::seal(const QString& clearText, QString* problem) const
{
    if (!sodiumReady())
        return std::nullopt;
    Key key;
    QString refused;
    // A refused key file is never replaced: what it protected must stay readable once it is mended.
    const bool loaded = loadKey(m_keyFile, key, &refused) ||
                        (refused.isEmpty() && createKey(m_keyFile) && loadKey(m_keyFile, key, &refused));
    if (!loaded) {
        if (problem)
            *problem = refused;
        return std::nullopt;
    }

    const QByteArray clear = clearText.toUtf8();
    // The layout is nonce, then MAC, then ciphertext. A 5-byte secret gives 24 + 16 + 5 = 45
    // bytes, which is 60 base64 characters behind the prefix.
    QByteArray box(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + clear.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(clear.constData()), size_t(clear.size()),
                          nonce, key.data());
    return sealPrefix + QString::fromLatin1(box.toBase64());
}

std::optional<QString> SecretBox::open(const QString& sealedText, QString* problem) const
{
    if (!isSealed(sealedText) || !sodiumReady())
        return std::nullopt;
    // Any character outside base64 makes the decoding fail instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(sealedText.sliced(sealPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Text too short to hold a nonce and a MAC is refused before the key file is opened.
    if (!decoded || decoded.decoded.size() < overhead)
        return std::nullopt;
    Key key;
    if (!loadKey(m_keyFile, key, problem))
        return std::nullopt;

    const auto* nonce = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    const auto* cipher = nonce + crypto_secretbox_NONCEBYTES;
    // The length passed to libsodium includes the MAC, which open_easy checks before it writes any
    // clear text.
    const size_t cipherSize = size_t(decoded.decoded.size() - crypto_secretbox_NONCEBYTES);
    QByteArray clear(decoded.decoded.size() - overhead, '\0');
    // A wrong key or any changed byte fails the MAC check; *problem is then left empty, because
    // the key file itself was acceptable.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), cipher, cipherSize, nonce,
                                   key.data()) != 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(clear);
    // The clear bytes are wiped once the QString holds its own copy.
    sodium_memzero(clear.data(), size_t(clear.size()));
    return text;
}
