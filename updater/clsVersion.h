#pragma once

// A version "major.minor.revision" with an optional test-build letter at
// the end ("1.2.3b"), read leniently: each part gives the number it begins
// with (3b -> 3, x -> 0), a missing part counts as 0.

#include <QString>
#include <QtGlobal>

class clsVersion
{
public:
    // False only when a part's number does not fit in 32 bits (the object
    // is then to be discarded).
    bool Import(const QString &strVer);
    // 1 when this version is newer than the other, -1 when older, 0 when
    // equal; a release is newer than a test build of the same numbers.
    qint16 Compare(const clsVersion &other) const;
    // "Ver " and the parts that were present, then the test letter
    // ("Ver 1.2.3b", "Ver 2").
    QString GetText() const;

    qint32 Major() const { return m_major; }
    qint32 Minor() const { return m_minor; }
    qint32 Revision() const { return m_revision; }
    QString Test() const { return m_test; }

private:
    qint32 m_major = 0;
    qint32 m_minor = 0;
    qint32 m_revision = 0;
    QString m_test;
    bool m_hasMajor = false;
    bool m_hasMinor = false;
    bool m_hasRevision = false;
};
