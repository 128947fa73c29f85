#include "web/modWebXml.h"

#include "core/KvError.h"
#include "core/clsTextWriter.h"
#include "core/modConvert.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"

namespace {

// Set when an open of this run used every try.
bool s_openFailedThisRun = false;

void myAppendEscaped(QString &out, QStringView value)
{
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'\'': out += QLatin1String("&apos;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\t':
        case u'\r':
        case u'\n': out += c; break;
        default:
            if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
                out += c;
            break;
        }
    }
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
    QString s = strText;
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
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
    out += QString(nLevel * 4, u' ');
    out += u'<';
    out += strName;
    out += u'>';
    myAppendEscaped(out, strValue);
    out += QLatin1String("</");
    out += strName;
    out += QLatin1String(">\r\n");
}

void gXmlAppendTag(QString &out, int nLevel, const QString &strTag)
{
    out += QString(nLevel * 4, u' ');
    out += strTag;
    out += QLatin1String("\r\n");
}

void gWebWriterStartRun()
{
    s_openFailedThisRun = false;
}

bool gWebWriteFile(const QString &strWho, const QString &strFileName, const std::function<void(QString &)> &build)
{
    const QString path = gGetWebDir() + strFileName;
    QString text;
    clsTextWriter writer;
    try {
        text.reserve(4096);
        build(text);
    } catch (const std::exception &ex) {
        gLogDebug.Add(1, strWho + QStringLiteral("()Err=") + gErrorDescription(ex));
        gLogDebug.Add(1, QStringLiteral("filename=") + path);
        return false;
    }
    if (s_openFailedThisRun)
        writer.setMaxTries(1);
    if (!writer.CreateTextFile(path).isEmpty()) {
        s_openFailedThisRun = true;
        return false;
    }
    try {
        writer.WriteText(text);
        writer.CloseTextFile();
    } catch (const std::exception &ex) {
        // The writer drops what it wrote: the old file stays.
        gLogDebug.Add(1, strWho + QStringLiteral("()Err=") + gErrorDescription(ex));
        gLogDebug.Add(1, QStringLiteral("filename=") + path);
        return false;
    }
    return true;
}
