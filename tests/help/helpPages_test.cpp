// The manual in help/ against the program: every help context id that a
// window, button or menu opens has its own page (the Help menu's top topic
// opens the index), and every page is a small UTF-8 page with the shared
// style sheet whose links all lead to pages that exist.

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/modMain.h"
#include "events/clsEventPhc.h"
#include "events/widgets/frmEventPhc.h"
#include "sensors/common/widgets/clsSensorPropertyDialog.h"
#include "sensors/extensometer_groundtilt/widgets/frmSensorJK.h"
#include "sensors/extensometer_groundtilt/widgets/frmSensorSS.h"
#include "sensors/gauge_flow/widgets/frmSensorFL.h"
#include "sensors/gauge_flow/widgets/frmSensorW2.h"
#include "sensors/rain_waterlevel/widgets/frmSensorRA.h"
#include "sensors/rain_waterlevel/widgets/frmSensorWL.h"
#include "sensors/soilmoisture_generic/widgets/frmSensorAY.h"
#include "sensors/soilmoisture_generic/widgets/frmSensorSM.h"
#include "sensors/temperature/widgets/frmSensorT2.h"
#include "sensors/temperature/widgets/frmSensorTP.h"
#include "sensors/tilt_pipestrain/widgets/frmSensorKS.h"
#include "sensors/tilt_pipestrain/widgets/frmSensorPH.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("KELVARA_SOURCE_DIR");
}

QString helpDir()
{
    return sourceDir() + QStringLiteral("/help/");
}

QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The ids written in the sources of app/, with a file where each was seen:
// every seven-digit literal 10xxxxx or 11xxxxx that is not the base of a
// computed id ("1050000 + ..."), and the help numbers (other than 0 and 1)
// that the operation log is given, which the log window opens.
std::map<qint32, QString> idsInTheSources()
{
    static const QRegularExpression literal(QStringLiteral("\\b(1[01]\\d{5})\\b(?!\\s*\\+)"));
    static const QRegularExpression logged(QStringLiteral("\\b(?:gLogNormal\\.Add|myLog)\\(\\s*(\\d+)\\s*,"));
    std::map<qint32, QString> ids;
    QDirIterator it(sourceDir() + QStringLiteral("/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString text = readAll(path);
        for (const QRegularExpression *re : {&literal, &logged})
            for (auto m = re->globalMatch(text); m.hasNext();) {
                const qint32 id = m.next().captured(1).toInt();
                if (id > 1)
                    ids.emplace(id, QDir(sourceDir()).relativeFilePath(path));
            }
    }
    return ids;
}

// The ids of every page of every sensor type's property dialog, the graph
// pages sharing the first one's.
std::map<qint32, QString> idsOfTheSensorDialogs()
{
    std::vector<std::unique_ptr<clsSensorPropertyDialog>> dialogs;
    dialogs.emplace_back(new frmSensorPH);
    dialogs.emplace_back(new frmSensorKS);
    dialogs.emplace_back(new frmSensorWL);
    dialogs.emplace_back(new frmSensorSS);
    dialogs.emplace_back(new frmSensorRA);
    dialogs.emplace_back(new frmSensorTP);
    dialogs.emplace_back(new frmSensorT2);
    dialogs.emplace_back(new frmSensorFL);
    dialogs.emplace_back(new frmSensorW2);
    dialogs.emplace_back(new frmSensorJK);
    dialogs.emplace_back(new frmSensorSM);
    dialogs.emplace_back(new frmSensorAY);
    std::map<qint32, QString> ids;
    for (const auto &d : dialogs) {
        for (int page = 0; page < d->FirstGraphPage(); ++page)
            ids.emplace(d->HelpContextId(page), d->objectName() + QLatin1Char(' ') + d->TabText(page));
        if (!d->TabText(d->FirstGraphPage()).isEmpty())
            ids.emplace(d->HelpContextId(d->FirstGraphPage()), d->objectName() + QStringLiteral(" graphs"));
    }
    return ids;
}

class HelpPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(sourceDir().isEmpty());
        gSetHelpDir(helpDir());
        gSetHelpOpener([this](const QUrl &url) { m_opened = url.fileName(); });
    }
    void TearDown() override
    {
        gSetHelpOpener({});
        gSetHelpDir(QString());
        gAlarm.setAlarmMode(0);
    }
    // The page that the context id opens ("" for none).
    QString pageOf(qint32 id)
    {
        m_opened.clear();
        gShowHelpTopic(id);
        return m_opened;
    }
    QString m_opened;
};

} // namespace

TEST_F(HelpPages, EveryContextIdTheProgramOpensHasItsPage)
{
    std::map<qint32, QString> ids = idsInTheSources();
    ids.merge(idsOfTheSensorDialogs());
    // The contact-output and warning-light editors compute theirs from the
    // kind and the alarm mode: their Help buttons say which.
    for (const qint32 kind : {clsEventPhc::kContactOutput, clsEventPhc::kWarningLight})
        for (qint32 mode = 0; mode <= 2; ++mode) {
            gAlarm.setAlarmMode(mode);
            clsEventPhc event(kind);
            event.Init(mode, gAlarm.AlarmLevels().Count());
            frmEventPhc editor;
            editor.InitDialog(&event, QStringLiteral("EDIT"));
            gSetHelpOpener([&](const QUrl &url) { ids.emplace(url.fileName().section(u'.', 0, 0).toInt(), "frmEventPhc"); });
            editor.findChild<QPushButton *>(QStringLiteral("cmdHelp"))->click();
            gSetHelpOpener([this](const QUrl &url) { m_opened = url.fileName(); });
        }
    // A sample of each family, so that a broken collection shows.
    for (const qint32 id : {1000000, 1010500, 1050201, 1050205, 1054904, 1120613, 1120634, 1130300, 102})
        EXPECT_TRUE(ids.count(id)) << id;

    for (const auto &[id, where] : ids) {
        SCOPED_TRACE(QStringLiteral("%1 (%2)").arg(id).arg(where).toStdString());
        const QString expected = id == 1000000 ? QStringLiteral("index.html") : QString::number(id) + ".html";
        EXPECT_EQ(pageOf(id), expected);
    }
    // And no numbered page stands for a window that does not exist.
    for (const QString &name : QDir(helpDir()).entryList({QStringLiteral("[0-9]*.html")}, QDir::Files))
        EXPECT_TRUE(ids.count(name.section(u'.', 0, 0).toInt())) << name.toStdString() << " is opened by nothing";
}

TEST_F(HelpPages, PagesAreSmallUtf8WithTheStyleSheetAndEveryLinkLeadsToAPage)
{
    static const QRegularExpression href(QStringLiteral("\\b(?:href|src)=\"([^\"]*)\""));
    const QDir dir(helpDir());
    const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_TRUE(pages.contains("index.html"));
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("help.css")));

    std::map<QString, QStringList> links;
    for (const QString &name : pages) {
        SCOPED_TRACE(name.toStdString());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_LT(bytes.size(), 32 * 1024);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        EXPECT_FALSE(utf8.hasError());
        EXPECT_TRUE(text.startsWith("<!DOCTYPE html>"));
        EXPECT_TRUE(text.contains("<html lang=\"ja\">"));
        EXPECT_TRUE(text.contains("<meta charset=\"utf-8\">"));
        EXPECT_TRUE(text.contains("<link rel=\"stylesheet\" href=\"help.css\">"));
        EXPECT_TRUE(text.contains("<title>") && text.contains("<h1>"));
        EXPECT_TRUE(text.trimmed().endsWith("</html>"));
        // An "&" starts a character reference only.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("&(?![a-z]+;|#\\d+;)"))));
        // Captions are quoted as the screen shows them: "ヘルプ(H)", not with
        // the access-key mark of their definition ("ヘルプ(&H)").
        for (auto m = QRegularExpression(QStringLiteral("[(（]&(?:amp;|#38;|#x26;)?")).globalMatch(text); m.hasNext();)
            ADD_FAILURE() << "access-key mark at offset " << m.next().capturedStart();
        for (auto m = href.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(!target.contains(u':') && !target.contains(u'/') && QFileInfo::exists(dir.filePath(target)))
                << "link to " << target.toStdString();
            links[name] << target;
        }
    }

    // Every page is reached from the index.
    std::set<QString> reached{QStringLiteral("index.html")};
    QStringList next{QStringLiteral("index.html")};
    while (!next.isEmpty()) {
        for (const QString &target : links[next.takeFirst()])
            if (target.endsWith(".html") && reached.insert(target).second)
                next << target;
    }
    for (const QString &name : pages)
        EXPECT_TRUE(reached.count(name)) << name.toStdString() << " is linked from no page";
}
