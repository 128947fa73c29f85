#pragma once

// Parser of a raw value cell: a logger count, an integer -32000..32000, or
// one of the markers "" (no value), "OVER_F" (out of range; "OVERF" is read
// as "OVER_F") and "#ERR" (not a number). The outcome stays in the object
// until the next parse.

#include <QString>
#include <QStringView>

class clsDataNama
{
public:
    // Parses a raw value; the result equals the new IsNumeric. Traps its
    // own errors (a text that is no number gives "#ERR").
    bool AnalyzeText(QStringView text);

    QString Text() const { return m_text; }       // marker of the last non-numeric parse
    qint16 Value() const { return m_value; }      // the last raw value in range
    bool IsNumeric() const { return m_isNumeric; }

private:
    QString m_text;
    qint16 m_value = 0;
    bool m_isNumeric = false;
};

extern clsDataNama gDataNama;
