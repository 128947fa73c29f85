#pragma once

// The text form of the web viewer's XML files and of the web user list:
// one element per line, four blanks per level, no attributes, values
// escaped; and the frame that writes one such file into the web folder.

#include <QString>
#include <QStringView>

#include <functional>

// "<?xml version="1.0" encoding="Shift_JIS" ?>"
QString gXmlDeclaration();

// "<" name ">" escaped value "</" name ">" CR LF. The value is escaped in
// the order &, <, >, ', "; control characters other than TAB, CR and LF are
// dropped (no XML reader accepts them). The name is taken as it is.
QString gXmlElement(const QString &strName, const QString &strValue);
// The reverse of the escaping and of the Shift_JIS form's references, in
// one pass: &quot;, &apos;, &gt;, &lt;, &amp; and numeric character
// references ("&#x2460;", "&#9312;") become their characters ("&amp;lt;"
// reads "&lt;"); anything else after "&" stays as it is.
QString gXmlUnescape(const QString &strText);

// The value forms of the files.
QString gXmlBool(bool value);        // "1" / "0"
QString gXmlReal(double value);      // gDoubleToText

// Appending helpers for the block builders: an element line or a tag line
// at a level (four blanks each).
void gXmlAppendElement(QString &out, int nLevel, const QString &strName, const QString &strValue);
void gXmlAppendTag(QString &out, int nLevel, const QString &strTag);   // "<x>" or "</x>"
// An element of a whole number, in decimal as QString::number writes it.
void gXmlAppendNumber(QString &out, int nLevel, const QString &strName, qint64 value);
// A real number's element, its text as gXmlReal gives it.
void gXmlAppendReal(QString &out, int nLevel, const QString &strName, double value);

// The writer frame of the web files. Builds the file's text with `build`
// (which appends to the reserved string and may throw), then writes its
// bytes (CP932; an XML file's as gAppendShiftJisXml writes them, which its
// declaration's Shift_JIS reads) to a temporary file in the web folder, opened with the text
// writer's tries and log lines, and renames it over gGetWebDir() +
// strFileName. The old file stays whole unless the new one was written
// completely. An error while building or writing adds two debug lines with
// number 1: strWho "()Err=" description, and "filename=" path. False on
// any failure. Within one run (gWebWriterStartRun, which also removes the
// temporary files a killed run left) a file whose open has used all six
// tries makes every later file of that run try once.
[[nodiscard]] bool gWebWriteFile(const QString &strWho, const QString &strFileName, const std::function<void(QString &)> &build);
[[nodiscard]] bool gWebWriteXmlFile(const QString &strWho, const QString &strFileName,
                                    const std::function<void(QString &)> &build);
void gWebWriterStartRun();
