/*
 * Counts how often each interval between neighbouring rows occurs in the sensors' data files and
 * writes the result as text. A click walks gSensors; for each sensor SensorReport reads the file
 * and returns its lines, and myAppend puts them in the log box. The counts are kept in mItems,
 * which is reused from sensor to sensor.
 */
#include "mainwindow/widgets/frmDateSpanCheck.h"

#include "core/clsTextReader.h"
#include "core/modDateText.h"
#include "core/modVocabulary.h"
#include "core/modYield.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "model/clsCsvLine.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
const QChar kTab = QLatin1Char('\t');
} // namespace

frmDateSpanCheck::frmDateSpanCheck(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDateSpanCheck"));
    setWindowTitle(QStringLiteral("測定時刻間隔チェックツール"));
    auto *lay = new QVBoxLayout(this);
    cmdCheck = new QPushButton(QStringLiteral("チェック開始(&O)"), this);
    cmdCheck->setObjectName(QStringLiteral("cmdCheck"));
    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    gSelectAllTextOnFocus(txtLog);
    lay->addWidget(cmdCheck);
    lay->addWidget(txtLog);
    resize(480, 520);
    connect(cmdCheck, &QPushButton::clicked, this, &frmDateSpanCheck::cmdCheck_Click);
}

QString frmDateSpanCheck::SensorReport(const clsSensor &sensor, clsDateSpanItems &items)
{
    QString out = QStringLiteral("◆:") + sensor.NameWithType() + kCrLf;
    // The rows as the file holds them: the store's own load would put them
    // in order and leave out the rows this check reports. A missing file is
    // an empty store; one that is there but cannot be read fails.
    const QString path = sensor.FileNameData();
    const QFileInfo info(path);
    QStringList rows;
    // A link whose target is gone does not "exist" for QFileInfo; the second test makes it a
    // failed read instead of an empty store.
    if (info.exists() || info.isSymLink()) {
        bool ok = info.isFile() && info.isReadable();
        if (ok) {
            clsTextReader reader;
            try {
                ok = reader.OpenTextFile(path).isEmpty();
                if (ok) {
                    reader.ReadToCollection(rows);
                    reader.CloseTextFile();
                }
            } catch (const std::exception &) {
                ok = false;
            }
        }
        if (!ok)
            return out + kTab + QStringLiteral("ファイルの読み込み失敗！") + kCrLf;
    }
    items.Clear();
    QDateTime previous;
    bool hasPrevious = false;
    qint32 number = 0;
    for (const QString &text : rows) {
        // Counted before the blank test, so blank rows use up a number too: with a date, a blank
        // and a bad row, the bad one is reported as 00002.
        const qint32 row = number++;
        if (text.isEmpty())
            continue;
        const clsCsvLine line(text);
        if (!line.DateTimePartIsDate()) {
            out += kTab + QStringLiteral("%1").arg(row, 5, 10, QLatin1Char('0')) + QStringLiteral("：日付データ認識不可")
                   + kCrLf;
            // No interval is counted across an unreadable row: 10:00, bad row, 10:20 adds nothing.
            // A blank row leaves the previous time in place, so there the 20 minutes count.
            hasPrevious = false;
            continue;
        }
        const QDateTime now = line.DateTime();
        // The first dated row has nothing before it. Times 10:00, 10:10, 10:20 and 10:40 add 10,
        // 10 and 20, reported as 10 twice and 20 once.
        if (hasPrevious)
            items.Add(qint32(gDateDiff(QStringLiteral("n"), previous, now)));
        previous = now;
        hasPrevious = true;
    }
    for (const clsDateSpanItem &item : items)
        out += kTab + QString::number(item.DateSpan) + QStringLiteral("分間隔") + QStringLiteral(" = ")
               + QString::number(item.Nums) + QStringLiteral("個") + kCrLf;
    return out;
}

void frmDateSpanCheck::myAppend(const QString &text)
{
    // A cursor of its own on the document can write although the box is read-only, which stops
    // only the user's input.
    QTextCursor c(txtLog->document());
    c.movePosition(QTextCursor::End);
    // The box shows one line break for each CR LF.
    QString shown = text;
    shown.replace(kCrLf, QStringLiteral("\n"));
    c.insertText(shown);
    // Read after the insertion, as the new lines raise the maximum.
    txtLog->verticalScrollBar()->setValue(txtLog->verticalScrollBar()->maximum());
}

void frmDateSpanCheck::cmdCheck_Click()
{
    txtLog->clear();
    for (const clsSensor *s : gSensors) {
        myAppend(SensorReport(*s, mItems));
        // Lets the window show this sensor's lines before the next file is read.
        gYieldToGui();
    }
    myAppend(QStringLiteral("－－－終了－－－") + kCrLf);
}
