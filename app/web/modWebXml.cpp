#include "web/modWebXml.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/clsFileDescriptor.h"
#include "core/clsTextWriter.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modNumberText.h"
#include "core/modTextFileOpen.h"
#include "web/clsWebFolder.h"
#include "web/modWebFileReplace.h"
#include "web/modWebSetting.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set when an open of this run used every try.
bool s_openFailedThisRun = false;

// Whether a name of the folder ends as a temporary file's does: ".", then
// six ASCII letters or digits. Told from its bytes, so that the folder's
// other names are never decoded.
// The escape of a character, "" for one that is dropped, or null for one
// that stays as it is.
const char *myEscapeOf(char16_t c)
{
    switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'\'': return "&apos;";
    case u'"': return "&quot;";
    case u'\t':
    case u'\r':
    case u'\n': return nullptr;
    default: return c >= 0x20 && c != 0x7F ? nullptr : "";
    }
}

// The runs of characters that stay go in whole, between the escapes.
void myAppendEscaped(QString &out, QStringView value)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char *escape = myEscapeOf(value[i].unicode());
        if (!escape)
            continue;
        out += value.mid(from, i - from);
        out += QLatin1String(escape);
        from = i + 1;
    }
    out += value.mid(from);
}

// Four blanks a level, without a string of its own.
void myAppendIndent(QString &out, int nLevel)
{
    static const QString kBlanks(64, u' ');
    for (int n = nLevel * 4; n > 0; n -= int(kBlanks.size()))
        out += QStringView(kBlanks).left(std::min<qsizetype>(n, kBlanks.size()));
}

void myAppendElement(QString &out, int nLevel, const QString &strName, QStringView strValue)
{
    // The indent and the tags are written straight into the string, grown
    // by doubling (a file's text takes thousands of these lines).
    const qsizetype indent = qsizetype(std::max(nLevel, 0)) * 4;
    const qsizetype n = strName.size();
    const qsizetype need = out.size() + indent + 2 * n + 7 + strValue.size();
    if (need > out.capacity())
        out.reserve(std::max(need, 2 * out.capacity()));
    qsizetype at = out.size();
    out.resize(at + indent + n + 2);
    QChar *p = out.data() + at;
    std::fill_n(p, indent, QChar(u' '));
    p += indent;
    *p++ = u'<';
    p = std::copy_n(strName.constData(), n, p);
    *p = u'>';
    myAppendEscaped(out, strValue);
    at = out.size();
    out.resize(at + n + 5);
    p = out.data() + at;
    *p++ = u'<';
    *p++ = u'/';
    p = std::copy_n(strName.constData(), n, p);
    *p++ = u'>';
    *p++ = u'\r';
    *p = u'\n';
}

} // namespace

QString gXmlDeclaration()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>");
}

QString gXmlElement(const QString &strName, const QString &strValue)
{
    QString out;
    out.reserve(strName.size() * 2 + strValue.size() + 8);
    out += u'<';
    out += strName;
    out += u'>';
    myAppendEscaped(out, strValue);
    out += QLatin1String("</");
    out += strName;
    out += QLatin1String(">\r\n");
    return out;
}

QString gXmlUnescape(const QString &strText)
{
    static const struct
    {
        QLatin1String name;
        QChar c;
    } kNamed[] = {{QLatin1String("quot"), u'"'}, {QLatin1String("apos"), u'\''}, {QLatin1String("gt"), u'>'},
                  {QLatin1String("lt"), u'<'},   {QLatin1String("amp"), u'&'}};
    if (!strText.contains(u'&'))
        return strText;
    QString out;
    out.reserve(strText.size());
    const QStringView text(strText);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(u'&', i);
        if (amp < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, amp - i);
        i = amp + 1;
        const qsizetype semi = text.indexOf(u';', i);
        if (semi < 0 || semi - i > 10) {
            out += u'&';
            continue;
        }
        const QStringView name = text.mid(i, semi - i);
        bool done = false;
        for (const auto &n : kNamed) {
            if (name == n.name) {
                out += n.c;
                done = true;
                break;
            }
        }
        if (!done && name.size() > 1 && name[0] == u'#') {
            bool ok = false;
            const bool hex = name[1] == u'x';
            const uint ucs = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // A reference stands for a character that an XML file may hold.
            if (ok && (ucs >= 0x20 || ucs == 0x9 || ucs == 0xA || ucs == 0xD) && ucs <= 0x10FFFF
                && (ucs < 0xD800 || ucs > 0xDFFF) && ucs != 0xFFFE && ucs != 0xFFFF) {
                const char32_t c = ucs;
                out += QString::fromUcs4(&c, 1);
                done = true;
            }
        }
        if (done)
            i = semi + 1;
        else
            out += u'&';
    }
    return out;
}

QString gXmlBool(bool value)
{
    return gBoolToText(value);
}

QString gXmlReal(double value)
{
    return gDoubleToText(value);
}

void gXmlAppendElement(QString &out, int nLevel, const QString &strName, const QString &strValue)
{
    myAppendElement(out, nLevel, strName, strValue);
}


void gXmlAppendNumber(QString &out, int nLevel, const QString &strName, qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    char16_t text[24];
    std::copy(digits, end, text);
    myAppendElement(out, nLevel, strName, QStringView(text, end - digits));
}

void gXmlAppendReal(QString &out, int nLevel, const QString &strName, double value)
{
    char digits[48];
    const char *end = gDoubleToChars(value, digits);
    char16_t text[48];
    std::copy(static_cast<const char *>(digits), end, text);
    myAppendElement(out, nLevel, strName, QStringView(text, end - digits));
}

void gXmlAppendTag(QString &out, int nLevel, const QString &strTag)
{
    myAppendIndent(out, nLevel);
    out += strTag;
    out += QLatin1String("\r\n");
}

void gWebWriterStartRun()
{
    s_openFailedThisRun = false;
    // Temporary files of the web folder's own files left by a run that was
    // killed: one look at the folder's names per run (only a name that
    // looks left over is looked at further).
    std::optional<clsWebFolder> own;
    clsWebFolder *folder = clsWebFolder::Active();
    if (!folder)
        folder = &own.emplace(gGetWebDir());
    if (!folder->IsOpen())
        return;
    const int dirFd = folder->Fd();
    clsFileDescriptor::ForEachEntry(dirFd, [dirFd](const dirent &e) {
        if (e.d_type != DT_REG && e.d_type != DT_UNKNOWN)
            return;
        if (!clsAtomicFile::IsTemporaryFileName(e.d_name, std::strlen(e.d_name)))
            return;
        const QString base = clsAtomicFile::TemporaryFileTarget(QFile::decodeName(e.d_name));
        if (!base.endsWith(QLatin1String(".xml")) && !base.endsWith(QLatin1String(".csv"))
            && !base.endsWith(QLatin1String(".txt")) && base != QLatin1String("user.config"))
            return;
        struct stat st {};
        if (e.d_type == DT_UNKNOWN
            && (::fstatat(dirFd, e.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)))
            return;
        ::unlinkat(dirFd, e.d_name, 0);
    });
}

namespace {

bool myWriteWebFile(const QString &strWho, const QString &strFileName, const std::function<void(QString &)> &build,
                    bool xml)
{
    const QString path = gGetWebDir() + strFileName;
    const auto fail = [&](const QString &description) {
        gLogDebug.Add(1, strWho + QStringLiteral("()Err=") + description);
        gLogDebug.Add(1, QStringLiteral("filename=") + path);
        return false;
    };
    QByteArray bytes;
    try {
        QString text;
        text.reserve(8192);   // a graph file's text, whole
        build(text);
        bytes.reserve(text.size() + text.size() / 2);
        if (xml)
            gAppendShiftJisXml(bytes, text);
        else
            gAppendCp932(bytes, text);
    } catch (const std::exception &ex) {
        return fail(gErrorDescription(ex));
    }
    if (gWebReplaceFile(path, bytes))
        return true;
    // A temporary file beside the target, renamed over it once complete: the
    // viewer never sees a part of a file, and a failure keeps the last good
    // one. The files are made anew on every run, so they are not flushed to
    // disk one by one (thousands of syncs would stall the run for minutes).
    QTemporaryFile tmp(path + QStringLiteral(".kelvara-XXXXXX.tmp"));
    const QString opened = gOpenTextFileWithRetries(
        QStringLiteral("clsTextWriter.CreateTextFile"), path, clsTextWriter::RetryWaitMs(),
        [&]() -> std::optional<TextFileOpenFailure> {
            if (!QFileInfo(path).isDir() && tmp.open())
                return std::nullopt;
            return gDescribeTextFileOpenFailure(path, tmp.error(), tmp.errorString(), false);
        },
        s_openFailedThisRun ? 1 : 6);
    if (!opened.isEmpty()) {
        s_openFailedThisRun = true;
        return false;
    }
    if (tmp.write(bytes) != bytes.size() || !tmp.flush())
        return fail(KvMsg::WriteFailed() + u' ' + tmp.errorString());
    tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                       | QFileDevice::ReadOther);
    tmp.close();
    if (::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(KvMsg::WriteFailed() + u' ' + QString::fromLocal8Bit(std::strerror(errno)));
    tmp.setAutoRemove(false);
    return true;
}

} // namespace

bool gWebWriteFile(const QString &strWho, const QString &strFileName, const std::function<void(QString &)> &build)
{
    return myWriteWebFile(strWho, strFileName, build, false);
}

bool gWebWriteXmlFile(const QString &strWho, const QString &strFileName, const std::function<void(QString &)> &build)
{
    return myWriteWebFile(strWho, strFileName, build, true);
}
