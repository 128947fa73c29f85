#pragma once

// A test of the mail part: a fresh data folder, a private key file for the
// sealed password, the data folder's "kelvara.ini" as the main settings
// and the debug-log lines written during the test.

#include "mail/clsSmtpTransport.h"
#include "mail/clsUserSecret.h"

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"

#include "QStringPrint.h"
#include "TestDataDir.h"

#include <gtest/gtest.h>

#include <QStringList>

class MailTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(m_data.path());
        gIniFile.setFileName(m_data.file("kelvara.ini"));
        clsUserSecret::setKeyFilePath(m_data.file("config/mail_secret.key"));
        m_debugFrom = gLogDebug.Count();
    }
    void TearDown() override
    {
        clsUserSecret::setKeyFilePath(QString());
        clsSmtpTransport::setDeadline(0);
        clsSmtpTransport::setLoopbackIsRemote(false);
        gIniFile.setFileName(QString());
        clsIniFile::ClearCache();
    }
    // The debug lines since SetUp, without their time stamp.
    QStringList debug() const
    {
        QStringList out;
        for (qint32 i = m_debugFrom + 1; i <= gLogDebug.Count(); ++i)
            out << gLogDebug.Line(i).section(QLatin1Char('\t'), 1);
        return out;
    }
    void useCaFile(const QString &path)
    {
        clsIniFile ini(gIniFile.FileName());
        ini.setSection(QStringLiteral("MailTls"));
        ASSERT_TRUE(ini.WriteStr(QStringLiteral("SmtpCaFile"), path));
    }

    TestDataDir m_data;
    qint32 m_debugFrom = 0;
};
