#pragma once

// Parser of an actual value cell: a real number -99999..99999, or one of the
// markers "" (no value), "OVER_F" (out of range; "OVERF" is read as
// "OVER_F") and "#ERR" (not a number). Also range-checks computed values.
// The outcome stays in the object until the next parse.

#include <QString>
#include <QStringView>

class clsDataJitu
{
public:
    // Parses an actual value; the result equals the new IsNumeric. Traps its
    // own errors. A number out of range still becomes Value.
    bool AnalyzeText(QStringView text);
    // Range check of a computed value; Value changes only when in range.
    bool AnalyzeNum(double x);

    QString Text() const { return m_text; }
    double Value() const { return m_value; }
    bool IsNumeric() const { return m_isNumeric; }

private:
    // The range test of a number; keepOutOfRange: Value takes it even when
    // it is out of range (a parsed text), otherwise only when in range.
    bool myTakeNumber(double x, bool keepOutOfRange);

    QString m_text;
    double m_value = 0;
    bool m_isNumeric = false;
};

extern clsDataJitu gDataJitu;
