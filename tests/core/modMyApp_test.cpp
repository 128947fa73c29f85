/*
 * Checks the global data folder: what is set comes back with one separator at its end, and the
 * mail and export folders follow the value in force at each call. That value is shared by the
 * whole program, so the fixture keeps it before a test and puts it back afterwards. The decimal
 * pattern test touches no shared value and needs no fixture.
 */
#include "core/KvError.h"
#include "core/modMyApp.h"

#include <gtest/gtest.h>

namespace {

class modMyApp : public ::testing::Test
{
protected:
    void SetUp() override { m_saved = gGetDataDir(); }
    void TearDown() override { gSetDataDir(m_saved); }
    QString m_saved;
};

TEST_F(modMyApp, SetDataDirEndsWithOneSeparator)
{
    const std::pair<QString, QString> cases[] = {
        {"/home/u/KelvaraData", "/home/u/KelvaraData/"},
        {"/home/u/KelvaraData/", "/home/u/KelvaraData/"},
        {"", "/"},
    };
    for (const auto &[given, stored] : cases) {
        gSetDataDir(given);
        EXPECT_EQ(gGetDataDir(), stored) << given.toStdString();
    }
}

TEST_F(modMyApp, SubFoldersFollowTheCurrentDataDir)
{
    gSetDataDir("/d/one");
    EXPECT_EQ(gGetMailSendDir(), "/d/one/MailSend/");
    EXPECT_EQ(gGetExportProfileDir(0), "/d/one/ExportProfileCSV/");
    EXPECT_EQ(gGetExportProfileDir(1), "/d/one/ExportProfileZEL/");
    EXPECT_EQ(gGetExportProfileDir(2), "/d/one/ExportProfileTALV/");
    // Only 0 to 2 name a profile folder; other numbers give an empty text and raise nothing,
    // unlike a negative count below.
    EXPECT_EQ(gGetExportProfileDir(3), "");
    EXPECT_EQ(gGetExportProfileDir(-1), "");

    // Never cached: a new data folder takes effect at the next call.
    gSetDataDir("/d/two/");
    EXPECT_EQ(gGetMailSendDir(), "/d/two/MailSend/");
    EXPECT_EQ(gGetExportProfileDir(1), "/d/two/ExportProfileZEL/");
}

TEST(modMyAppDecimalFormat, PatternPerCountAndNegativeRaises)
{
    EXPECT_EQ(gGetDecimalFormat(0), "0");
    EXPECT_EQ(gGetDecimalFormat(1), "0.0");
    EXPECT_EQ(gGetDecimalFormat(2), "0.00");
    EXPECT_EQ(gGetDecimalFormat(3), "0.000");
    EXPECT_THROW(gGetDecimalFormat(-1), KvError);
}

} // namespace
