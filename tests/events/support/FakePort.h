#pragma once

// A port control that records what the driver does to it ("open 1",
// "close", the commands written) in one journal, answers each command with
// the next scripted reply bytes (06h when none is left) and can fail its
// open or its output.

#include "events/clsPortCtl.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class FakePort : public clsPortCtl
{
public:
    QStringList *journal = nullptr;   // shared with the waits, when set
    QStringList calls;
    QList<QByteArray> replies;
    bool failOpen = false;
    bool outputTimesOut = false;
    bool throwOnOutput = false;

    void DisconnectTapiCtl() override {}
    void Open(qint32 n, qint32, qint32, double, qint32, qint32, qint32, qint32, qint32) override;
    void ClearInputBuffer() override {}
    void ClearOutputBuffer() override {}
    qint32 Output(const QString &strData) override;
    qint32 InputB(QByteArray &bytBuffer, qint32 lngNumBytes) override;
    void Close() override { log(QStringLiteral("close")); }

private:
    void log(const QString &s);
    QByteArray m_pending;
};
