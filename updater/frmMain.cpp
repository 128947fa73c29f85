/*
 * Runs one update check from command line to answer, driven by timers and signals. Form_Load reads
 * the arguments and starts cTimer1; its time-out calls myRequest, and the outcome of the transfer
 * comes back through myStateChanged. A completed response is decoded, searched for the product
 * name and compared in myResponseCompleted. Each outcome ends in myShowPage, which fills the
 * second frame, followed by myShowOrQuit, which shows the window or closes it. Closing goes
 * through closeEvent, whose Unloaded signal tells the program to end.
 */
#include "frmMain.h"

#include "clsInet.h"
#include "clsVersion.h"
#include "modCp932.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kSquares = 18;
constexpr int kWidthTwips = 6000;
constexpr int kPageHeightTwips = 1900;
// The heights 2400 and 6240 twips are the window's outer heights, of which
// the caption and borders take about this much.
constexpr int kFrameTwips = 450;
// The result lines; the error explanation is smaller (9 points).
constexpr int kMessagePoints = 11;

// A position outside 0 to 17, such as the -1 used at the start, gives a bar with no black square.
QString myBar(int black)
{
    QString s(kSquares, QChar(0x25A1));   // "□"
    if (black >= 0 && black < kSquares)
        s[black] = QChar(0x25A0);         // "■"
    return s;
}

} // namespace

frmMain::frmMain(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    const int w = myTwipsToPx(kWidthTwips);
    const int pageH = myTwipsToPx(kPageHeightTwips);
    for (int i = 0; i < 2; ++i) {
        fraPage[i] = new QFrame(this);
        fraPage[i]->setObjectName(QStringLiteral("fraPage%1").arg(i));
        fraPage[i]->setGeometry(0, 0, w, pageH);
    }
    lblMsg1 = new QLabel(QStringLiteral("最新バージョンの有無を確認しています．．．"), fraPage[0]);
    lblMsg1->setObjectName(QStringLiteral("lblMsg1"));
    lblMsg1->setGeometry(16, 16, w - 32, 24);
    lblProg = new QLabel(fraPage[0]);
    lblProg->setObjectName(QStringLiteral("lblProg"));
    lblProg->setGeometry(16, 52, w - 32, 24);

    lblMsg2 = new QLabel(fraPage[1]);
    lblMsg2->setObjectName(QStringLiteral("lblMsg2"));
    lblMsg2->setGeometry(16, 12, w - 32, 24);
    QFont message = lblMsg2->font();
    message.setPointSize(kMessagePoints);
    lblMsg2->setFont(message);
    lblMsg3 = new QLabel(fraPage[1]);
    lblMsg3->setObjectName(QStringLiteral("lblMsg3"));
    lblMsg3->setGeometry(16, 40, w - 32, 36);
    lblMsg3->setWordWrap(true);
    cmdOK = new QPushButton(QStringLiteral("ダウンロードページを表示(&O)"), fraPage[1]);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Laid out from the right edge: at 96 dpi w is 400, so this button covers 76 to 246 and
    // cmdClose starts 8 pixels further on, at 254.
    cmdOK->setGeometry(w - 16 - 170 - 8 - 130, pageH - 40, 170, 28);
    cmdClose = new QPushButton(QStringLiteral("今は何もしない(&C)"), fraPage[1]);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(w - 16 - 130, pageH - 40, 130, 28);

    Label1 = new QLabel(QStringLiteral("－－－－－デバッグ情報－－－－－"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, pageH + 8, w - 16, 20);
    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    txtLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // At 96 dpi the debug window is 386 pixels high and a page 127, so the log starts at 157 and
    // is 221 high, which leaves 8 pixels below it.
    txtLog->setGeometry(8, pageH + 30, w - 16, myTwipsToPx(6240 - kFrameTwips) - pageH - 38);

    cTimer1 = new QTimer(this);
    cTimer1->setObjectName(QStringLiteral("cTimer1"));
    cTimer1->setInterval(1000);
    cTimer1->setSingleShot(true);
    cTimer2 = new QTimer(this);
    cTimer2->setObjectName(QStringLiteral("cTimer2"));
    cTimer2->setInterval(500);
    cInet = new clsInet(this);
    cInet->setObjectName(QStringLiteral("cInet"));

    connect(cTimer1, &QTimer::timeout, this, &frmMain::myRequest);
    connect(cTimer2, &QTimer::timeout, this, &frmMain::myMoveProgress);
    connect(cInet, &clsInet::StateChanged, this, &frmMain::myStateChanged);
    connect(cmdOK, &QPushButton::clicked, this, &frmMain::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    cTimer2->start();
    setFixedWidth(w);
}

frmMain::~frmMain() = default;

int frmMain::myTwipsToPx(int twips) const
{
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    return (twips * dpi + 720) / 1440;
}

bool frmMain::Form_Load(const QString &strCommandLine)
{
    if (!m_commandLine.Import(strCommandLine)) {
        close();
        return false;
    }
    myAddLog(QStringLiteral("Brisk Ver%1.%2").arg(VersionMajor).arg(VersionMinor));
    myAddLog(QStringLiteral("Name:\t") + m_commandLine.Name());
    myAddLog(QStringLiteral("Ver:\t") + m_commandLine.Ver());
    myAddLog(QStringLiteral("URL1:\t") + m_commandLine.Url1());
    myAddLog(QStringLiteral("URL2:\t") + m_commandLine.Url2());
    myAddLog(QString());
    fraPage[0]->show();
    fraPage[1]->hide();
    lblProg->setText(myBar(-1));
    setWindowTitle(m_commandLine.Name() + QStringLiteral(" 最新バージョンの確認"));
    // The log widgets are not hidden without /d, they just lie outside: at 96 dpi the window is
    // then 130 pixels high, and Label1 starts at 135.
    setFixedHeight(myTwipsToPx((m_commandLine.IsDebug() ? 6240 : 2400) - kFrameTwips));
    if (!m_commandLine.IsHide() || m_commandLine.IsDebug())
        show();
    cTimer1->start();
    return true;
}

void frmMain::myAddLog(const QString &line)
{
    txtLog->setPlainText(txtLog->toPlainText() + line + QStringLiteral("\n"));
}

void frmMain::myMoveProgress()
{
    // Draws first and moves on afterwards, so position 0 is shown too; 18 squares at 500 ms each
    // make a round of 9 seconds.
    lblProg->setText(myBar(m_progPos));
    m_progPos = m_progPos >= kSquares - 1 ? 0 : m_progPos + 1;
}

void frmMain::myRequest()
{
    myAddLog(QStringLiteral("--- Start ---"));
    cTimer1->stop();
    // Only explains the refusal in the log. Execute makes the same check itself and reports the
    // refusal as an error, so the error page still appears.
    if (!gIsAllowedUrl(m_commandLine.Url1()))
        myAddLog(QStringLiteral("URL1 is neither https nor http on this computer: not fetched"));
    cInet->Execute(m_commandLine.Url1(), QStringLiteral("GET"));
}

void frmMain::myStateChanged(int state)
{
    if (state == clsInet::StateError) {
        myAddLog(QStringLiteral("--- Error ---"));
        myAddLog(QString::number(cInet->ResponseCode()) + QStringLiteral(":") + cInet->ResponseInfo());
        myAddLog(QString());
        myShowPage(Page::Error, QStringLiteral("インターネットに接続されていないか、サーバーが停止している可能性があります。"));
        myShowOrQuit(false);
    } else if (state == clsInet::StateResponseCompleted) {
        myResponseCompleted();
    }
}

void frmMain::myResponseCompleted()
{
    QByteArray body;
    for (;;) {
        const QByteArray piece = cInet->GetChunk(1024);
        if (piece.isEmpty())
            break;
        body += piece;
    }
    // A UTF-8 byte order mark is dropped before decoding, which would otherwise take its three
    // bytes for CP932 text.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    const QString text = gDecodeCp932(body);
    myAddLog(QStringLiteral("--- Received File ---"));
    myAddLog(text);
    myAddLog(QStringLiteral("--- File End ---"));
    myAddLog(QString());

    const auto failed = [this](const QString &line, const QString &message) {
        myAddLog(QStringLiteral("--- Error ---"));
        myAddLog(line);
        myShowPage(Page::Error, message);
        myShowOrQuit(false);
    };
    const QString badNumber = QStringLiteral("バージョン番号の解析に失敗しました");
    clsVersion running;
    if (!running.Import(m_commandLine.Ver()))
        return failed(badNumber, badNumber + QStringLiteral("。"));
    myAddLog(QStringLiteral("ORG:") + m_commandLine.Ver());

    // indexOf finds an empty name at position 0, so an empty name is treated as not found.
    const qsizetype at = m_commandLine.Name().isEmpty() ? -1 : text.indexOf(m_commandLine.Name());
    if (at < 0) {
        const QString notFound = QStringLiteral("バージョン情報が見つかりませんでした");
        return failed(notFound, notFound + QStringLiteral("。"));
    }
    // The version starts one character after the name, whatever that character is, and runs to the
    // next '>' or the end of the text. With the name "Foo" and the text "<Foo 1.2.3b>", at is 1,
    // start is 5 and end is 11, which gives "1.2.3b". When nothing follows the name, the listed
    // text stays empty and imports as 0.0.0.
    const qsizetype start = at + m_commandLine.Name().size() + 1;
    QString listedText;
    if (start < text.size()) {
        const qsizetype end = text.indexOf(QLatin1Char('>'), start);
        listedText = end < 0 ? text.mid(start) : text.mid(start, end - start);
    }
    myAddLog(QStringLiteral("NEW:") + listedText);
    clsVersion listed;
    if (!listed.Import(listedText))
        return failed(badNumber, badNumber + QStringLiteral("。"));

    // An equal or older listed version leads to the latest page. A listed 1.2.3 is newer than a
    // running 1.2.3b, because the letter marks a test build.
    const bool newer = listed.Compare(running) == 1;
    myShowPage(newer ? Page::Newer : Page::Latest, listed.GetText());
    myShowOrQuit(newer);
}

// The text is the listed version for Newer and the explanation for Error; Latest ignores it. The
// progress timer stops here because the bar's frame is hidden for good.
void frmMain::myShowPage(Page page, const QString &text)
{
    cTimer2->stop();
    fraPage[0]->hide();
    fraPage[1]->show();
    QFont f = lblMsg2->font();
    f.setPointSize(page == Page::Error ? 9 : kMessagePoints);
    lblMsg3->setFont(f);
    cmdOK->setDefault(false);
    cmdClose->setDefault(false);
    switch (page) {
    case Page::Newer:
        lblMsg2->setText(QStringLiteral("最新バージョン「") + text + QStringLiteral("」が公開されています。"));
        lblMsg3->setText(QStringLiteral("ダウンロードページを表示しますか？"));
        cmdOK->show();
        cmdOK->setDefault(true);
        cmdClose->setText(QStringLiteral("今は何もしない(&C)"));
        m_escapeCloses = true;
        break;
    case Page::Latest:
    case Page::Error:
        lblMsg2->setText(page == Page::Latest ? QStringLiteral("最新バージョンはありません。")
                                              : QStringLiteral("バージョン情報の取得に失敗しました。"));
        lblMsg3->setText(page == Page::Latest ? QStringLiteral("現在使っているバージョンが最新です。") : text);
        cmdOK->hide();
        cmdClose->setText(QStringLiteral("閉じる(&C)"));
        cmdClose->setDefault(true);
        // On these pages Escape does nothing, see reject().
        m_escapeCloses = false;
        break;
    }
    cmdClose->show();
    (page == Page::Newer ? cmdOK : cmdClose)->setFocus();
}

// Closing here ends a silent run that found nothing newer or failed. The focus is chosen with
// isVisibleTo, which tells whether myShowPage left cmdOK shown without depending on the window
// itself being visible.
void frmMain::myShowOrQuit(bool bIsNewer)
{
    if (m_commandLine.IsDebug() || !m_commandLine.IsHide() || bIsNewer) {
        show();
        raise();
        activateWindow();
        (cmdOK->isVisibleTo(this) ? cmdOK : cmdClose)->setFocus();
    } else {
        close();
    }
}

void frmMain::cmdOK_Click()
{
    const QString url = m_commandLine.Url2();
    // Follows the convention of the Windows call ShellExecute, where a value above 32 means
    // success: 33 stands for opened, 0 for refused or failed.
    int result = 0;
    if (!gIsAllowedUrl(url))
        myAddLog(QStringLiteral("URL2 is neither https nor http on this computer: not opened"));
    else if (QDesktopServices::openUrl(QUrl(url)))
        result = 33;
    myAddLog(QStringLiteral("ShellExecute() = ") + QString::number(result));
    if (result <= 32)
        myAddLog(QStringLiteral("ブラウザを開くことができませんでした。"));
    // In debug mode the window stays open so that the log lines just added can be read.
    if (!m_commandLine.IsDebug())
        close();
}

void frmMain::reject()
{
    // Escape acts as the cancel button, which only the newer page has.
    if (m_escapeCloses)
        cmdClose->click();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Cancel reports nothing, so no StateChanged from this transfer can bring the window back
    // after it closed.
    cInet->Cancel();
    cTimer1->stop();
    cTimer2->stop();
    // QDialog's own closeEvent is not called: it goes through reject(), which does nothing while
    // m_escapeCloses is false, and would then leave the window open.
    event->accept();
    // Closing again must not send Unloaded a second time.
    if (!m_unloaded) {
        m_unloaded = true;
        emit Unloaded();
    }
}
