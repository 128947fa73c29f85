// Names in the web viewer's XML files and the web user list, which declare
// Shift_JIS: every XML reader reads every name as the program shows it, and
// what Shift_JIS holds keeps its bytes.

#include "WebOutputTest.h"

#include "alarm/clsAlarmLogs.h"
#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "customgraph/clsGraphItems.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "web/modWebAsp.h"
#include "web/modWebSetting.h"
#include "web/modWebUsers.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

namespace {

// The text of every element at `path` ("lumo/sensor/Name") of the file,
// read by Qt's XML reader; "error: ..." when the file does not parse.
QStringList elementTexts(const QString &file, const QString &path)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {"error: cannot open " + file};
    QXmlStreamReader reader(&f);
    QStringList at, texts;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            at << reader.name().toString();
            if (at.join(u'/') == path) {
                texts << reader.readElementText();
                at.removeLast();
            }
        } else if (reader.isEndElement()) {
            at.removeLast();
        }
    }
    if (reader.hasError())
        return {"error: " + reader.errorString()};
    return texts;
}

// xmllint's verdict on the files: "" when every one is well formed.
QString xmllint(const QStringList &files)
{
    QProcess p;
    p.start("xmllint", QStringList{"--noout"} + files);
    if (!p.waitForFinished(30000))
        return "xmllint did not run (Debian package libxml2-utils): " + p.errorString();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

} // namespace

TEST_F(WebOutputTest, EveryXmlReaderReadsEveryNameAsTheProgramShowsIt)
{
    const QString plain = "ﾃｽﾄ かな 漢字";
    const QString names[] = {
        "①号機",  "㈱北建", "第Ⅲ工区", "№12",   "≒0.5",   "A～B",   "－5",
        "∥", "￢印", "髙橋",    plain, "C:\\地点~1", "A&B<1>",
    };
    const QString userFile = gWebUserFileName();
    const QString graphFile = data.file("graphitem_g0001.ini");
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        gFolders.Item("DIR0001")->setName(name);
        gSensors.Item("KS0001")->setName(name);
        gCustomGraphs.Item(1)->setName(name);
        gWebTitle = name;
        gLogAlarm.Clear();
        gLogAlarm.Add(0, name, "2026/12/01 01:00");
        clsIniFile graph;
        graph.setFileName(graphFile);
        graph.setSection("GraphChild1");
        ASSERT_TRUE(graph.WriteStr("Title", name));
        ASSERT_EQ(mySaveUserList(userFile, {WebUser{name, name, 1, name}}), "");
        gExecWebOutput();

        const QString lumo = web.file("lumo.xml"), log = web.file("alarm_log.xml"),
                      title = web.file("web_title.xml"), graphXml = web.file("graph_g0001.xml");
        EXPECT_EQ(xmllint({lumo, log, title, graphXml, userFile}).toStdString(), "");
        const struct
        {
            QString file, path;
        } read[] = {
            {lumo, "lumo/sfolder/Name"},          {lumo, "lumo/sensor/Name"},
            {lumo, "lumo/custom_graph/Name"},     {log, "alarm_log/log/Text"},
            {title, "lumo/web_title"},            {graphXml, "lumo/graph_frame/graph/Title"},
            {userFile, "users/user/Name"},        {userFile, "users/user/Pass"},
        };
        for (const auto &r : read)
            EXPECT_EQ(elementTexts(r.file, r.path).value(0).toStdString(), name.toStdString()) << r.path.toStdString();
        // The program reads its own list back as it wrote it.
        const QList<WebUser> users = myLoadUserList(userFile);
        ASSERT_EQ(users.size(), 1);
        EXPECT_EQ(users[0].Name, name);
        EXPECT_EQ(users[0].Memo, name);
        // What Shift_JIS holds is written with its own bytes.
        if (name == plain) {
            EXPECT_TRUE(webFile("lumo.xml").contains(gToCp932("<Name>" + plain + "</Name>")));
        }
    }
}
