/*
 * Seals a short secret for storage in a settings file and opens it again, using AES-256-GCM with a
 * key kept in a separate file. Protect and Unprotect must agree on the layout, which is nonce,
 * cipher text and tag in that order, and on the purpose text mixed into the tag. Both fetch the
 * key through myKey, but only sealing may create it. A failed sealing throws, whereas a failed
 * opening is logged and gives "".
 */
#include "mail/clsUserSecret.h"

#include "core/KvError.h"
#include "core/clsFileDescriptor.h"
#include "core/modGlobals.h"
#include "core/modMain.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
const QString kPrefix = QStringLiteral("enc1:");
// Bound into every tag, so that a sealed value of another purpose (or a
// later format) does not open as this one.
const QByteArray kAad = QByteArrayLiteral("kelvara-secret-v1");

QString gKeyFileOverride;

struct CipherCtxFree
{
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// False means the file could not be opened, which lets myKey go on to make one. A file of the
// wrong size throws instead, so a damaged key is not silently replaced.
bool myReadKey(const QString &path, QByteArray &key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Asks for one byte more than a key holds, so that a file that is too long is noticed as well.
    key = f.read(kKeyBytes + 1);
    if (key.size() != kKeyBytes)
        throw KvError(QStringLiteral("the key file %1 is damaged").arg(path));
    // Keep it private even when someone widened its mode.
    ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR);
    return true;
}

// The user's key, made on first use. `create` false only reads it.
QByteArray myKey(bool create)
{
    const QString path = clsUserSecret::KeyFilePath();
    QByteArray key;
    if (myReadKey(path, key))
        return key;
    // A new key could not open anything sealed earlier, so reading a secret must not create one.
    if (!create)
        throw KvError(QStringLiteral("the key file %1 cannot be read").arg(path));
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        throw KvError(QStringLiteral("the folder %1 cannot be made").arg(dir));
    key.resize(kKeyBytes);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeyBytes) != 1)
        throw KvError(QStringLiteral("no random key could be made"));
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL lets just one process create the file, and it keeps an existing key that cannot be
    // read from being overwritten.
    clsFileDescriptor fd = clsFileDescriptor::Open(name, O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (!fd.IsOpen()) {
        // Another process made it first: use that one.
        if (errno == EEXIST && myReadKey(path, key))
            return key;
        throw KvError(QStringLiteral("the key file %1 cannot be made").arg(path));
    }
    const bool written = ::write(fd.Fd(), key.constData(), kKeyBytes) == kKeyBytes && ::fsync(fd.Fd()) == 0;
    fd.Reset();
    if (!written) {
        ::unlink(name.constData());
        throw KvError(QStringLiteral("the key file %1 cannot be written").arg(path));
    }
    return key;
}

const unsigned char *uc(const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); }
unsigned char *uc(QByteArray &b) { return reinterpret_cast<unsigned char *>(b.data()); }

} // namespace

void clsUserSecret::setKeyFilePath(const QString &path)
{
    gKeyFileOverride = path;
}

QString clsUserSecret::KeyFilePath()
{
    if (!gKeyFileOverride.isEmpty())
        return gKeyFileOverride;
    return gPathJoin(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                     QStringLiteral("mail_secret.key"));
}

bool clsUserSecret::IsProtected(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

QString clsUserSecret::Protect(const QString &plain)
{
    if (plain.isEmpty())
        return QString();
    const QByteArray key = myKey(true);
    // GCM must not see the same nonce twice under one key. A fresh one per call also means that
    // sealing the same text twice gives different stored values.
    QByteArray nonce(kNonceBytes, '\0');
    if (RAND_bytes(uc(nonce), kNonceBytes) != 1)
        throw KvError(QStringLiteral("no random nonce could be made"));
    const QByteArray in = plain.toUtf8();
    // GCM cipher text is as long as its input. Eight bytes of text make 24 here, 36 with the
    // nonce, 48 characters in base64 and 53 with the prefix.
    QByteArray out(in.size() + kTagBytes, '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    // The nonce length has to be set before the nonce is given, hence the two init calls. The
    // update without an output buffer feeds kAad into the tag only. The chain stops at the first
    // failure, a null context included.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, uc(key), uc(nonce)) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &len, uc(kAad), kAad.size()) == 1
        && EVP_EncryptUpdate(ctx.get(), uc(out), &len, uc(in), in.size()) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), uc(out) + total, &len) == 1;
    total += len;
    // The tag exists only after the final step; it goes right behind the cipher text.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, uc(out) + total) == 1;
    if (!ok)
        throw KvError(QStringLiteral("the secret could not be sealed"));
    out.truncate(total + kTagBytes);
    return kPrefix + QString::fromLatin1((nonce + out).toBase64());
}

QString clsUserSecret::Unprotect(const QString &stored)
{
    if (!IsProtected(stored))
        return stored;
    try {
        const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        // The shortest acceptable value is 28 bytes, a nonce and a tag around empty cipher text;
        // the slicing below relies on that.
        if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes)
            throw KvError(QStringLiteral("the stored secret is damaged"));
        const QByteArray &all = decoded.decoded;
        const QByteArray nonce = all.left(kNonceBytes);
        const QByteArray cipher = all.mid(kNonceBytes, all.size() - kNonceBytes - kTagBytes);
        QByteArray tag = all.right(kTagBytes);
        const QByteArray key = myKey(false);
        QByteArray out(cipher.size() + 1, '\0');
        CipherCtx ctx(EVP_CIPHER_CTX_new());
        int len = 0;
        int total = 0;
        bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
            && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
            && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, uc(key), uc(nonce)) == 1
            && EVP_DecryptUpdate(ctx.get(), nullptr, &len, uc(kAad), kAad.size()) == 1
            && EVP_DecryptUpdate(ctx.get(), uc(out), &len, uc(cipher), cipher.size()) == 1;
        total = len;
        // The expected tag must be in place before the final step, which does the comparison.
        // Until that succeeds, out holds unverified bytes and must not be used.
        ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, uc(tag)) == 1
            && EVP_DecryptFinal_ex(ctx.get(), uc(out) + total, &len) == 1;
        if (!ok)
            throw KvError(QStringLiteral("the stored secret does not open with this user's key"));
        total += len;
        out.truncate(total);
        return QString::fromUtf8(out);
    } catch (const std::exception &e) {
        // The caller sees the same "" as for an empty secret; only the log line tells the two
        // apart.
        gLogDebug.Add(1, QStringLiteral("clsUserSecret.Unprotect()Err=") + gErrorDescription(e));
        return QString();
    }
}
