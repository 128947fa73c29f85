/*
 * Runs a modal dialog that sets up, previews and prints one page of graphs. The constructor builds
 * the controls, then loads the stored printer and margin settings. A preview checks the margins,
 * hands them to the graph frame, switches the dialog to its preview layout and has the frame draw
 * on an off-screen picture. Printing has the same frame draw on the printer. While either runs,
 * the frame's progress signals feed a panel and pump events, so the mode strings and disabled
 * buttons keep a second drawing from starting. Margins live as millimetre text in the boxes and as
 * twips elsewhere.
 */
#include "graph/widgets/frmPrintGraph.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/clsProgBar.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "graph/clsPictureSurface.h"
#include "graph/clsPrinter.h"
#include "graph/clsPrinterSurface.h"
#include "graph/widgets/modPrintSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>
#include <exception>

namespace {

// Reading and writing both select this section, so a change here makes the stored settings
// unreachable.
const QString kSection = QStringLiteral("グラフ印刷設定");
const QString kNoPrinter = QStringLiteral("プリンターがインストールされていません。");
// 1440 twips to the inch and 25.4 mm to the inch give about 56.69 twips per mm, so 10 mm is about
// 566.93 twips.
constexpr double kTwipsPerMm = 1440.0 / 25.4;
// The paper size code for which the stored width and height are applied as well.
constexpr qint32 kCustom = 256;

// The text of a single-precision value as settings files hold it: at most
// seven significant digits, no trailing zeros (400, 402.5197).
QString singleText(float v)
{
    return QString::number(double(v), 'g', 7);
}

// Ends a drawing's busy state however the drawing ends: the panel hidden,
// the normal cursor, the state given.
class BusyGuard
{
public:
    // Takes the closing steps first and then sets the wait cursor. The cursor is an
    // application-wide stack in Qt, so this push needs exactly one matching restore.
    explicit BusyGuard(std::function<void()> end) : m_end(std::move(end))
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Runs on normal exit and on an exception alike. The closing steps come first, so the wait
    // cursor stays until the panel is hidden and the buttons are back.
    ~BusyGuard()
    {
        m_end();
        QApplication::restoreOverrideCursor();
    }
    // A copy would run the closing steps twice and pop the cursor stack once too often.
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    std::function<void()> m_end;
};

// Rethrows the stored exception to get at its type. The pointer must not be null, so callers test
// it first; anything not derived from std::exception gives an empty text.
QString errorText(const std::exception_ptr &e)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return QString::fromUtf8(ex.what());
    } catch (...) {
        return QString();
    }
}

}   // namespace

// Falls back to the main form when no parent is given. The order matters: the progress bar wrapper
// needs the control made by myBuild, the settings are written into boxes that must exist, and the
// printer labels show what the settings have just selected.
frmPrintGraph::frmPrintGraph(QWidget *parent) : clsModalDialog(parent ? parent : gMainForm())
{
    setObjectName(QStringLiteral("frmPrintGraph"));
    setWindowTitle(QStringLiteral("グラフの印刷"));
    setWindowIcon(gMainFormIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setFont(QFont(gFontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")), 9));
    myBuild();
    m_progBar = std::make_unique<clsProgBar>();
    m_progBar->SetControl(cProgBar);
    myReadPrintSetting();
    myShowPrinterInfo();
    mySetViewMode(QStringLiteral("NORMAL"));
}

// Defined here because deleting through the unique_ptr members needs the complete progress bar and
// picture types, which this file includes.
frmPrintGraph::~frmPrintGraph() = default;

// Builds a fresh dialog for each call and blocks until it closes. The result is the cancel flag,
// which cmdPrintExec_Click clears after a successful print, so false means the page went to the
// printer.
bool frmPrintGraph::ShowModal(QWidget *owner, clsGraphFrame *page)
{
    frmPrintGraph dialog(owner);
    dialog.SetGraphObject(page);
    dialog.exec();
    return dialog.IsCancel();
}

// Converts twips to screen pixels by the horizontal resolution, for heights too. At 96 dpi a pixel
// is 15 twips, so 5895 becomes 393.
int frmPrintGraph::px(double twips) const
{
    return int(std::lround(twips * logicalDpiX() / 1440.0));
}

// Creates every control once, for both layouts; mySetViewMode later shows, hides and moves them.
// Positions and sizes are in twips and go through px, so they follow the screen resolution.
void frmPrintGraph::myBuild()
{
    // A width or height left at -1 falls back to the widget's size hint. A height without a width
    // has no effect, as the last branch then takes the whole hint.
    const auto place = [this](QWidget *w, double left, double top, double width = -1, double height = -1) {
        w->move(px(left), px(top));
        if (width > 0 && height > 0)
            w->resize(px(width), px(height));
        else if (width > 0)
            w->resize(px(width), w->sizeHint().height());
        else
            w->resize(w->sizeHint());
    };
    const auto label = [&](QWidget *parent, const char *name, const QString &text, double left, double top) {
        QLabel *l = gNewLabel(parent, QString::fromLatin1(name), text);
        place(l, left, top);
        return l;
    };
    const auto button = [&](QWidget *parent, const char *name, const QString &text, double left, double top,
                            double width) {
        QPushButton *b = gNewButton(parent, QString::fromLatin1(name), text);
        place(b, left, top, width, 375);
        return b;
    };
    // The starting text 10.0 stays in force when myReadPrintSetting gives up before it reaches the
    // margins.
    const auto margBox = [&](QWidget *parent, const char *name, double left, double top) {
        auto *t = new QLineEdit(QStringLiteral("10.0"), parent);
        t->setObjectName(QString::fromLatin1(name));
        place(t, left, top - 30, 735, 300);
        gSelectAllTextOnFocus(t);
        // Filters single characters only, so a text such as 1-2 can still be typed; myCheckMargins
        // judges the whole text.
        gSetTypedCharFilter(t, QStringLiteral("-.0123456789"));
        return t;
    };

    fraPrinter = new QGroupBox(QStringLiteral("プリンタの設定"), this);
    fraPrinter->setObjectName(QStringLiteral("fraPrinter"));
    place(fraPrinter, 120, 180, 5895, 1755);
    lblPrinterName = label(fraPrinter, "lblPrinterName", QStringLiteral("使用するプリンタ："), 240, 420);
    txtPrinterName = label(fraPrinter, "txtPrinterName", QStringLiteral("プリンタの名前"), 1860, 420);
    lblPaperSize = label(fraPrinter, "lblPaperSize", QStringLiteral("用紙サイズ："), 240, 840);
    txtPaperSize = label(fraPrinter, "txtPaperSize", QStringLiteral("A4"), 1860, 840);
    lblPaperOrientation = label(fraPrinter, "lblPaperOrientation", QStringLiteral("用紙の向き："), 240, 1260);
    txtPaperOrientation = label(fraPrinter, "txtPaperOrientation", QStringLiteral("縦"), 1860, 1260);
    cmdPrinter = button(fraPrinter, "cmdPrinter", QStringLiteral("プリンタの設定(&S)..."), 3720, 1140, 1935);

    fraMarg = new QGroupBox(QStringLiteral("余白設定 (mm)"), this);
    fraMarg->setObjectName(QStringLiteral("fraMarg"));
    place(fraMarg, 120, 2100, 5895, 1515);
    Label3 = label(fraMarg, "Label3", QStringLiteral("上端："), 240, 420);
    txtMargU = margBox(fraMarg, "txtMargU", 780, 420);
    Label4 = label(fraMarg, "Label4", QStringLiteral("下端："), 1800, 420);
    txtMargD = margBox(fraMarg, "txtMargD", 2280, 420);
    Label5 = label(fraMarg, "Label5", QStringLiteral("縦方向グラフ間隔："), 3360, 420);
    txtMargSplitY = margBox(fraMarg, "txtMargSplitY", 4860, 420);
    Label1 = label(fraMarg, "Label1", QStringLiteral("左端："), 240, 840);
    txtMargL = margBox(fraMarg, "txtMargL", 780, 840);
    Label2 = label(fraMarg, "Label2", QStringLiteral("右端："), 1800, 840);
    txtMargR = margBox(fraMarg, "txtMargR", 2280, 840);
    Label6 = label(fraMarg, "Label6", QStringLiteral("横方向グラフ間隔："), 3360, 840);
    txtMargSplitX = margBox(fraMarg, "txtMargSplitX", 4860, 840);

    chkAlarmLineEnabled = new QCheckBox(QStringLiteral("警報ラインを印刷する"), this);
    chkAlarmLineEnabled->setObjectName(QStringLiteral("chkAlarmLineEnabled"));
    place(chkAlarmLineEnabled, 300, 3840);

    cmdPreview = button(this, "cmdPreview", QStringLiteral("印刷イメージ確認(&I)..."), 6180, 180, 1935);
    cmdPreview->setDefault(true);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("キャンセル(&C)"), 6180, 660, 1935);
    cmdHelp = button(this, "cmdHelp", QStringLiteral("ヘルプ(&H)"), 6180, 1440, 1935);

    fraPreview = new QFrame(this);
    fraPreview->setObjectName(QStringLiteral("fraPreview"));
    // Hidden until the preview layout is chosen, since it later covers the whole dialog.
    fraPreview->hide();
    lblPreviewTitle = label(fraPreview, "lblPreviewTitle", QStringLiteral("印刷イメージ (100%)"), 120, 120);
    QFont bold = lblPreviewTitle->font();
    bold.setBold(true);
    bold.setPointSize(9);
    lblPreviewTitle->setFont(bold);
    lblPreviewTitle->resize(px(1860), lblPreviewTitle->sizeHint().height());
    cmdZoomOut = button(fraPreview, "cmdZoomOut", QStringLiteral("拡大（＋）"), 0, 40, 1035);
    cmdZoomIn = button(fraPreview, "cmdZoomIn", QStringLiteral("縮小（－）"), 0, 40, 1035);
    cmdPrintExec = button(fraPreview, "cmdPrintExec", QStringLiteral("印刷実行(&P)..."), 0, 40, 1455);
    cmdClose = button(fraPreview, "cmdClose", QStringLiteral("閉じる(&X)"), 0, 40, 1215);
    picPanel = new QFrame(fraPreview);
    picPanel->setObjectName(QStringLiteral("picPanel"));
    // The panel must be able to take the focus, because the scroll keys are caught by the event
    // filter on it and on the picture.
    picPanel->setFocusPolicy(Qt::StrongFocus);
    picPanel->setAutoFillBackground(true);
    picPanel->installEventFilter(this);
    picGraph = new QLabel(picPanel);
    picGraph->setObjectName(QStringLiteral("picGraph"));
    picGraph->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picGraph->installEventFilter(this);
    // The bars are made after picGraph and so stack above it; the picture slides beneath them when
    // it is larger than the panel.
    cHscroll = new QScrollBar(Qt::Horizontal, picPanel);
    cHscroll->setObjectName(QStringLiteral("cHscroll"));
    cVscroll = new QScrollBar(Qt::Vertical, picPanel);
    cVscroll->setObjectName(QStringLiteral("cVscroll"));
    for (QScrollBar *bar : {cHscroll, cVscroll}) {
        // The value is a percentage of the hidden part of the picture, not a pixel offset, so the
        // range stays the same at every zoom.
        bar->setRange(0, 100);
        // Keeps the focus on the panel when a bar is clicked, so the keys go on working.
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] { myPositionPicture(); });
    }
    // Only the bar's thickness matters here, as mySetViewMode sets the length from the panel and
    // reads the thickness back from the bar.
    cHscroll->resize(px(3000), cHscroll->sizeHint().height());
    cVscroll->resize(cVscroll->sizeHint().width(), px(3000));

    // A child of the dialog itself rather than of the preview frame, so it can be centred on the
    // dialog and raised above everything else.
    picProgMsg = new QFrame(this);
    picProgMsg->setObjectName(QStringLiteral("picProgMsg"));
    picProgMsg->setFrameShape(QFrame::Box);
    picProgMsg->setAutoFillBackground(true);
    QPalette pale = picProgMsg->palette();
    pale.setColor(QPalette::Window, QColor(255, 255, 192));
    picProgMsg->setPalette(pale);
    picProgMsg->resize(px(6015), px(1155));
    lblProgMsg = label(picProgMsg, "lblProgMsg", QStringLiteral("メッセージ"), 240, 180);
    lblProgMsgSub = label(picProgMsg, "lblProgMsgSub", QStringLiteral("サブメッセージ"), 240, 420);
    lblProgMsg->resize(px(5535), lblProgMsg->height());
    lblProgMsgSub->resize(px(5535), lblProgMsgSub->height());
    cProgBar = new QProgressBar(picProgMsg);
    cProgBar->setObjectName(QStringLiteral("cProgBar"));
    place(cProgBar, 240, 720, 5535, 255);
    picProgMsg->hide();

    // Each call links one pair, so the calls must run in chain order. The focus goes down the
    // margin columns: top, left, bottom, right, then the two gaps.
    setTabOrder(cmdPrinter, txtMargU);
    setTabOrder(txtMargU, txtMargL);
    setTabOrder(txtMargL, txtMargD);
    setTabOrder(txtMargD, txtMargR);
    setTabOrder(txtMargR, txtMargSplitY);
    setTabOrder(txtMargSplitY, txtMargSplitX);
    setTabOrder(txtMargSplitX, chkAlarmLineEnabled);
    setTabOrder(chkAlarmLineEnabled, cmdPreview);
    setTabOrder(cmdPreview, cmdCancel);
    setTabOrder(cmdCancel, cmdHelp);

    connect(cmdPreview, &QPushButton::clicked, this, &frmPrintGraph::cmdPreview_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &clsModalDialog::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmPrintGraph::cmdHelp_Click);
    connect(cmdPrinter, &QPushButton::clicked, this, &frmPrintGraph::cmdPrinter_Click);
    connect(cmdPrintExec, &QPushButton::clicked, this, &frmPrintGraph::cmdPrintExec_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPrintGraph::cmdClose_Click);
    connect(cmdZoomIn, &QPushButton::clicked, this, &frmPrintGraph::cmdZoomIn_Click);
    connect(cmdZoomOut, &QPushButton::clicked, this, &frmPrintGraph::cmdZoomOut_Click);
}

// ---- Margins --------------------------------------------------------------------

QLineEdit *frmPrintGraph::myMargBox(int index) const
{
    QLineEdit *const boxes[] = {txtMargU, txtMargD, txtMargL, txtMargR, txtMargSplitY, txtMargSplitX};
    return boxes[index];
}

namespace {

// Text that is not a number counts as 0. The result is in twips: 7.1 mm gives 402.5197.
float readMarg(const QLineEdit *box)
{
    return float(gTextToDouble(box->text()).value_or(0) * kTwipsPerMm);
}

// Rounds to a tenth of a millimetre, so a value may change on its way through the box: 400 twips
// is 7.056 mm, shows as 7.1 and reads back as 402.5197.
void writeMarg(QLineEdit *box, float twips)
{
    box->setText(gFormatFixed(double(twips) / kTwipsPerMm, 1));
}

}   // namespace

float frmPrintGraph::MargU() const { return readMarg(txtMargU); }
void frmPrintGraph::setMargU(float v) { writeMarg(txtMargU, v); }
float frmPrintGraph::MargD() const { return readMarg(txtMargD); }
void frmPrintGraph::setMargD(float v) { writeMarg(txtMargD, v); }
float frmPrintGraph::MargL() const { return readMarg(txtMargL); }
void frmPrintGraph::setMargL(float v) { writeMarg(txtMargL, v); }
float frmPrintGraph::MargR() const { return readMarg(txtMargR); }
void frmPrintGraph::setMargR(float v) { writeMarg(txtMargR, v); }
float frmPrintGraph::MargSplitY() const { return readMarg(txtMargSplitY); }
void frmPrintGraph::setMargSplitY(float v) { writeMarg(txtMargSplitY, v); }
float frmPrintGraph::MargSplitX() const { return readMarg(txtMargSplitX); }
void frmPrintGraph::setMargSplitX(float v) { writeMarg(txtMargSplitX, v); }

bool frmPrintGraph::AlarmLineEnabled() const
{
    return chkAlarmLineEnabled->checkState() != Qt::Unchecked;
}

void frmPrintGraph::setAlarmLineEnabled(bool v)
{
    chkAlarmLineEnabled->setChecked(v);
}

// Stops at the first box that fails, shows the message and puts the focus there. An empty message
// means the text passed; the limits are in millimetres, as typed.
bool frmPrintGraph::myCheckMargins()
{
    for (int i = 0; i < 6; ++i) {
        QLineEdit *box = myMargBox(i);
        const QString message = gCheckDoubleRange(box->text(), 0, 999.9);
        if (!message.isEmpty()) {
            gPlainMsgBox(this, message, QMessageBox::Information);
            box->setFocus();
            return false;
        }
    }
    return true;
}

// ---- Progress panel -----------------------------------------------------------

void frmPrintGraph::myProgStart()
{
    picProgMsg->move((width() - picProgMsg->width()) / 2, (height() - picProgMsg->height()) / 2);
    picProgMsg->show();
    picProgMsg->raise();
    // Lets the panel paint before the drawing occupies this thread.
    QCoreApplication::processEvents();
}

// Also clears the second line, so a sub-message has to be set after this one.
void frmPrintGraph::myProgSetMsgA(const QString &strText)
{
    lblProgMsg->setText(strText);
    lblProgMsgSub->clear();
}

void frmPrintGraph::myProgSetMsgB(const QString &strText)
{
    lblProgMsgSub->setText(strText);
}

void frmPrintGraph::myProgStop()
{
    picProgMsg->hide();
    m_progBar->ProgStop();
}

// Called through the frame's signal when a graph begins. The ending of the message depends on
// m_execMode, so that mode must be set before drawing starts. A null graph gives a message without
// a title.
void frmPrintGraph::myProtStart(clsGraphChild *objGraph, qint32 lngDataCount)
{
    const QString suffix = m_execMode == QStringLiteral("PREVIEW_EXEC") ? QStringLiteral("を描画しています。")
                                                                      : QStringLiteral("を印刷しています。");
    myProgSetMsgA((objGraph ? objGraph->Title() : QString()) + suffix);
    m_progBar->ProgStart(lngDataCount);
    QCoreApplication::processEvents();
}

void frmPrintGraph::myProtStatus(clsGraphChild *, qint32 lngRow)
{
    m_progBar->setPos(lngRow);
    // The window repaints and the bar moves, but no more often than every
    // 50 ms, so that the drawing itself stays fast.
    static QElapsedTimer since;
    if (!since.isValid() || since.elapsed() >= 50) {
        QCoreApplication::processEvents();
        // Restarted after the events are handled, so the 50 ms of drawing time do not include the
        // repaint itself.
        since.start();
    }
}

// Drops the connections to the previous frame first; setting the same frame twice would otherwise
// report each progress step twice. A null frame is accepted: a preview then shows a cleared
// picture and a print reports failure.
void frmPrintGraph::SetGraphObject(clsGraphFrame *objGraphFrame)
{
    if (mGraphFrame)
        disconnect(mGraphFrame, nullptr, this, nullptr);
    mGraphFrame = objGraphFrame;
    if (!mGraphFrame)
        return;
    mGraphFrame->setCompanyName(gCompanyName);
    connect(mGraphFrame, &clsGraphFrame::ProtStart, this, &frmPrintGraph::myProtStart);
    connect(mGraphFrame, &clsGraphFrame::ProtStatus, this, &frmPrintGraph::myProtStatus);
}

// ---- Settings ----------------------------------------------------------------------

void frmPrintGraph::myReadPrintSetting()
{
    gIniFile.setSection(kSection);
    // The fallback is the printer's present value, so a missing key leaves that setting as it is.
    // An empty result means the stored text is not a whole number.
    const auto readLong = [](const QString &key, qint32 fallback) {
        return gTextToLong(gIniFile.ReadStr(key, QString::number(fallback)));
    };
    const QString name = gPrinter.IsInstalled()
        ? gIniFile.ReadStr(QStringLiteral("PrinterDeviceName"), gPrinter.DeviceName())
        : QString();
    // Selection comes before the other settings, because their fallbacks are taken from gPrinter
    // and should be read after the change of device.
    if (gPrinter.IsInstalled() && gPrinter.Select(name)) {
        const std::optional<qint32> code = readLong(QStringLiteral("PrinterPaperSize"), gPrinter.PaperSize());
        if (!code || !gPrinter.setPaperSize(*code))
            return;
        // Stored width and height apply only to the custom size; for the others the size code
        // alone is enough.
        if (gPrinter.PaperSize() == kCustom) {
            const std::optional<qint32> w = readLong(QStringLiteral("PrinterPaperWidth"), gPrinter.PaperWidth());
            const std::optional<qint32> h = readLong(QStringLiteral("PrinterPaperHeight"), gPrinter.PaperHeight());
            if (!w || !h || !gPrinter.setPaperWidth(*w) || !gPrinter.setPaperHeight(*h))
                return;
        }
        const std::optional<qint32> bin = readLong(QStringLiteral("PrinterPaperBin"), gPrinter.PaperBin());
        if (!bin || !gPrinter.setPaperBin(*bin))
            return;
        const std::optional<qint32> orientation =
            readLong(QStringLiteral("PrinterOrientation"), gPrinter.Orientation());
        if (!orientation || !gPrinter.setOrientation(*orientation))
            return;
    }
    const QString keys[] = {QStringLiteral("PrinterMargU"), QStringLiteral("PrinterMargD"),
                            QStringLiteral("PrinterMargL"), QStringLiteral("PrinterMargR"),
                            QStringLiteral("PrinterMargSplitY"), QStringLiteral("PrinterMargSplitX")};
    // All six are parsed before any box is written, so one bad entry cannot leave a mixture of old
    // and new margins.
    float values[6];
    for (int i = 0; i < 6; ++i) {
        // Stored in twips, unlike the boxes. The fallback of 400 shows as 7.1 mm.
        const std::optional<double> v = gTextToDouble(gIniFile.ReadStr(keys[i], QStringLiteral("400")));
        // A text may parse to infinity or NaN, which would otherwise end up in a margin box.
        if (!v || !std::isfinite(*v))
            return;
        values[i] = float(*v);
    }
    setMargU(values[0]);
    setMargD(values[1]);
    setMargL(values[2]);
    setMargR(values[3]);
    setMargSplitY(values[4]);
    setMargSplitX(values[5]);
}

// Stores the settings under the keys that myReadPrintSetting reads; the margins go out in twips.
// Without a printer nothing is written and the result is true, so the caller reports no save
// error.
bool frmPrintGraph::myWritePrintSetting()
{
    gIniFile.setSection(kSection);
    if (!gPrinter.IsInstalled())
        return true;
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("PrinterDeviceName"), gPrinter.DeviceName()},
        {QStringLiteral("PrinterPaperSize"), QString::number(gPrinter.PaperSize())},
        {QStringLiteral("PrinterPaperWidth"), QString::number(gPrinter.PaperWidth())},
        {QStringLiteral("PrinterPaperHeight"), QString::number(gPrinter.PaperHeight())},
        {QStringLiteral("PrinterPaperBin"), QString::number(gPrinter.PaperBin())},
        {QStringLiteral("PrinterOrientation"), QString::number(gPrinter.Orientation())},
        {QStringLiteral("PrinterMargU"), singleText(MargU())},
        {QStringLiteral("PrinterMargD"), singleText(MargD())},
        {QStringLiteral("PrinterMargL"), singleText(MargL())},
        {QStringLiteral("PrinterMargR"), singleText(MargR())},
        {QStringLiteral("PrinterMargSplitY"), singleText(MargSplitY())},
        {QStringLiteral("PrinterMargSplitX"), singleText(MargSplitX())},
    };
    // Groups the writes. The loop leaves at the first one that fails, and the batch supplies the
    // result for the whole set.
    clsIniBatch batch(gIniFile);
    for (const auto &[key, value] : values)
        if (!gIniFile.WriteStr(key, value))
            break;
    return batch.result();
}

// Copies the current printer state into the labels and the window title. Without a printer only
// the title changes, and the labels keep the text from myBuild.
void frmPrintGraph::myShowPrinterInfo()
{
    if (!gPrinter.IsInstalled()) {
        setWindowTitle(QStringLiteral("プリンタがインストールされていません。"));
        return;
    }
    txtPrinterName->setText(gPrinter.DeviceName());
    txtPaperSize->setText(clsPrinter::PaperName(gPrinter.PaperSize()));
    txtPaperOrientation->setText(gPrinter.Orientation() == 1 ? QStringLiteral("縦") : QStringLiteral("横"));
    // The labels are not in a layout, so each must be resized to its new text or a longer name
    // would be cut off.
    for (QLabel *l : {txtPrinterName, txtPaperSize, txtPaperOrientation})
        l->resize(l->sizeHint());
    setWindowTitle(txtPrinterName->text() + QStringLiteral(", ") + txtPaperSize->text() + QStringLiteral(", ")
                   + txtPaperOrientation->text());
}

// ---- Views and states -----------------------------------------------------------

void frmPrintGraph::myResizeOuter(int widthPx, int heightPx)
{
    const QRect before = frameGeometry();
    // Thickness of the title bar and borders, which setFixedSize does not count.
    const QSize frame = before.size() - size();
    setFixedSize(std::max(1, widthPx - frame.width()), std::max(1, heightPx - frame.height()));
    // Before the dialog first shows it has no place of its own yet: showing
    // centres it on its owner.
    if (!isVisible())
        return;
    const QRect after = frameGeometry();
    move(pos() + QPoint((before.width() - after.width()) / 2, (before.height() - after.height()) / 2));
}

// Switches between the settings layout and the preview layout. Any other string is remembered in
// m_viewMode but changes nothing on screen.
void frmPrintGraph::mySetViewMode(const QString &mode)
{
    m_viewMode = mode;
    if (mode == QStringLiteral("NORMAL")) {
        for (QWidget *w : {static_cast<QWidget *>(cmdCancel), static_cast<QWidget *>(cmdPreview),
                           static_cast<QWidget *>(cmdPrinter), static_cast<QWidget *>(cmdHelp),
                           static_cast<QWidget *>(fraPrinter), static_cast<QWidget *>(fraMarg)})
            w->show();
        fraPreview->hide();
        chkAlarmLineEnabled->show();
        // The box can be used only while alarms are in use. Its tick is left alone, so drawing
        // tests IsUseAlarm again.
        chkAlarmLineEnabled->setEnabled(gAlarm.IsUseAlarm());
        // The height follows the check box: its pixel position is turned back into twips and 1000
        // are added. At 96 dpi, y 256 gives 3840 + 1000 = 4840 twips, or 323 pixels.
        myResizeOuter(px(8295), px(chkAlarmLineEnabled->y() * 1440.0 / logicalDpiX() + 1000));
        cmdPreview->setDefault(true);
        return;
    }
    if (mode != QStringLiteral("PREVIEW"))
        return;
    for (QWidget *w : {static_cast<QWidget *>(cmdCancel), static_cast<QWidget *>(cmdPreview),
                       static_cast<QWidget *>(cmdPrinter), static_cast<QWidget *>(cmdHelp),
                       static_cast<QWidget *>(fraPrinter), static_cast<QWidget *>(fraMarg),
                       static_cast<QWidget *>(chkAlarmLineEnabled)})
        w->hide();
    fraPreview->show();
    // Must come before the geometry below, which is worked out from the dialog's new inner size.
    myResizeOuter(650, 650);   // screen pixels
    fraPreview->setGeometry(0, 0, width(), height());
    const int closeH = cmdClose->height();
    picPanel->setGeometry(0, closeH + px(80), fraPreview->width(), fraPreview->height() - closeH - px(80));
    lblPreviewTitle->move(px(120), px(120));
    cmdZoomOut->move(lblPreviewTitle->x() + lblPreviewTitle->width() + px(80), px(40));
    cmdZoomIn->move(cmdZoomOut->x() + cmdZoomOut->width() + px(80), px(40));
    cmdPrintExec->move(cmdZoomIn->x() + cmdPrintExec->width() + px(100), px(40));
    cmdClose->move(fraPreview->width() - cmdClose->width() - px(100), px(40));
    const int panelW = picPanel->width();
    const int panelH = picPanel->height();
    // Each bar stops short by the other's thickness, which leaves the corner free. mySetZoom
    // subtracts the same thicknesses to get the visible area.
    cHscroll->setGeometry(0, panelH - cHscroll->height(), panelW - cVscroll->width(), cHscroll->height());
    cVscroll->setGeometry(panelW - cVscroll->width(), 0, cVscroll->width(), panelH - cHscroll->height());
    cHscroll->setValue(0);
    cVscroll->setValue(0);
}

// Sets which preview controls can be used. The two busy modes disable them all; PREVIEW brings
// them back, with the zoom buttons limited by m_zoom. The mode also picks the wording in
// myProtStart.
void frmPrintGraph::mySetExecMode(const QString &mode)
{
    m_execMode = mode;
    if (mode == QStringLiteral("PREVIEW")) {
        picGraph->show();
        // By its handler cmdZoomIn makes the picture smaller and stops at 50; cmdZoomOut makes it
        // larger and stops at 100.
        cmdZoomIn->setEnabled(m_zoom != 50);
        cmdZoomOut->setEnabled(m_zoom != 100);
        cmdPrintExec->setEnabled(true);
        cmdClose->setEnabled(true);
        lblPreviewTitle->setEnabled(true);
    } else if (mode == QStringLiteral("PREVIEW_EXEC") || mode == QStringLiteral("PRINT_EXEC")) {
        // The picture is hidden while it is being redrawn but stays in view while printing.
        picGraph->setVisible(mode == QStringLiteral("PRINT_EXEC"));
        for (QWidget *w : {static_cast<QWidget *>(cmdZoomIn), static_cast<QWidget *>(cmdZoomOut),
                           static_cast<QWidget *>(cmdPrintExec), static_cast<QWidget *>(cmdClose),
                           static_cast<QWidget *>(lblPreviewTitle)})
            w->setEnabled(false);
    }
}

// ---- Preview ------------------------------------------------------------------------

void frmPrintGraph::mySetupBar(QScrollBar *bar, int visible, int picture)
{
    const int p = std::clamp(picture > 0 ? int(double(visible) / picture * 200) : 200, 20, 200);
    bar->setSingleStep(p / 10);
    bar->setPageStep(p);
    // 200 means the picture fits, so the bar is disabled and returned to the start.
    // myHandleScrollKey relies on this state to ignore keys in that direction.
    if (p == 200 && bar->isEnabled()) {
        bar->setEnabled(false);
        bar->setValue(0);
    } else if (p < 200 && !bar->isEnabled()) {
        bar->setEnabled(true);
    }
    // myPositionPicture would push a picture smaller than the panel away from the top left unless
    // the value is 0.
    if (visible > picture)
        bar->setValue(0);
}

// Makes a new, empty picture for the zoom, so the caller has to draw again afterwards. The panel
// must already have its preview geometry, as the bars are set from it.
void frmPrintGraph::mySetZoom(qint32 zoom)
{
    m_zoom = zoom;
    lblPreviewTitle->setText(QStringLiteral("印刷イメージ (") + QString::number(zoom) + QStringLiteral("%)"));
    const double scaleW = gPrinter.ScaleWidth();
    const double scaleH = gPrinter.ScaleHeight();
    // The page size is taken as twips. A width of 11906 at 75% is 8929.5 twips, or 595 pixels at
    // 96 dpi; the minimum of 1 keeps the image from being empty.
    const int w = std::max(1, px(scaleW * zoom / 100));
    const int h = std::max(1, px(scaleH * zoom / 100));
    picGraph->resize(w, h);
    m_picture = std::make_unique<clsPictureSurface>(w, h, logicalDpiX(), logicalDpiY());
    // The surface keeps the printer's full page scale whatever its pixel size, so a page
    // coordinate means the same place at every zoom.
    m_picture->setScaleWidth(scaleW);
    m_picture->setScaleHeight(scaleH);
    const int visibleW = picPanel->width() - cVscroll->width();
    const int visibleH = picPanel->height() - cHscroll->height();
    mySetupBar(cHscroll, visibleW, w);
    mySetupBar(cVscroll, visibleH, h);
    myPositionPicture();
}

// Turns the bar percentages into an offset. With 600 pixels visible, a picture of 800 and the bar
// at 50, left is -200 * 50 / 100 = -100; at 100 the right edge meets the bar.
void frmPrintGraph::myPositionPicture()
{
    const int left = (picPanel->width() - cVscroll->width() - picGraph->width()) * cHscroll->value() / 100;
    const int top = (picPanel->height() - cHscroll->height() - picGraph->height()) * cVscroll->value() / 100;
    picGraph->move(left, top);
}

// Redraws the whole page at the given zoom and returns whether it succeeded. Margins are not
// passed on here; the frame still holds those from cmdPreview_Click, and the boxes are hidden
// during the preview.
bool frmPrintGraph::myDrawPreview(qint32 zoom)
{
    std::exception_ptr failure;
    {
        // The inner block ends the busy state before any message box opens, so the box appears
        // with the normal cursor and without the progress panel.
        BusyGuard busy([this] {
            myProgStop();
            mySetExecMode(QStringLiteral("PREVIEW"));
        });
        // Comes before myProgStart, which pumps events: the buttons have to be disabled by then.
        mySetExecMode(QStringLiteral("PREVIEW_EXEC"));
        myProgSetMsgA(QStringLiteral("グラフを描画しています・・・"));
        myProgStart();
        try {
            mySetZoom(zoom);
            if (mGraphFrame) {
                mGraphFrame->SetAlarmLineEnabled(AlarmLineEnabled() && gAlarm.IsUseAlarm(), gAlarm.AlarmMode());
                // The frame gets the zoom as a factor, 0.75 for 75%. Mode 1 goes with the picture
                // here, mode 2 with the printer in cmdPrintExec_Click.
                mGraphFrame->ProtGraphs(*m_picture, 1, float(m_zoom) / 100);
            } else {
                m_picture->Cls();
            }
            picGraph->setPixmap(QPixmap::fromImage(m_picture->Image()));
        } catch (...) {
            failure = std::current_exception();
            // Shows whatever was drawn before the failure.
            picGraph->setPixmap(QPixmap::fromImage(m_picture->Image()));
        }
    }
    if (failure) {
        gLogDebug.Add(1, QStringLiteral("frmPrintGraph.cmdPreview_Click()Err = ") + errorText(failure));
        gPlainMsgBox(this, QStringLiteral("グラフを描画できませんでした。\r\n") + errorText(failure),
                     QMessageBox::Critical);
    }
    if (picPanel->isEnabled() && picPanel->isVisible())
        picPanel->setFocus();
    return !failure;
}

// Requires a printer even for the preview, because the page size comes from it. The margins go to
// the frame before the layout changes, and the settings are saved only after a drawing that
// succeeded, with any write problem reported.
void frmPrintGraph::cmdPreview_Click()
{
    if (!gPrinter.IsInstalled()) {
        gPlainMsgBox(this, kNoPrinter, QMessageBox::Information);
        return;
    }
    if (!myCheckMargins())
        return;
    if (mGraphFrame) {
        mGraphFrame->setMargU(MargU());
        mGraphFrame->setMargD(MargD());
        mGraphFrame->setMargL(MargL());
        mGraphFrame->setMargR(MargR());
        mGraphFrame->setMargSplitY(MargSplitY());
        mGraphFrame->setMargSplitX(MargSplitX());
    }
    mySetViewMode(QStringLiteral("PREVIEW"));
    if (myDrawPreview(75)) {
        clsSaveReport saved;
        saved.Check(myWritePrintSetting(), gIniFile.FileName());
        saved.Report(this);
    }
}

void frmPrintGraph::cmdZoomOut_Click()
{
    // Steps up through 50, 75 and 100: from 50 to 75, otherwise to 100. At 100 nothing is redrawn.
    if (m_zoom < 100)
        myDrawPreview(m_zoom == 50 ? 75 : 100);
}

void frmPrintGraph::cmdZoomIn_Click()
{
    // Steps down the same way: from 100 to 75, otherwise to 50.
    if (m_zoom > 50)
        myDrawPreview(m_zoom == 100 ? 75 : 50);
}

// Returns true for each scroll key, even when the bar cannot move, so the key goes no further.
// Other keys are left to normal handling.
bool frmPrintGraph::myHandleScrollKey(int key)
{
    const auto step = [](QScrollBar *bar, int delta) {
        if (!bar->isEnabled())
            return;   // the picture fits that way and stays at the top left
        // A page step can exceed the range: from 30 with a step of 150 the value ends at 100.
        const int v = std::clamp(bar->value() + delta, 0, bar->maximum());
        if (v != bar->value())
            bar->setValue(v);
    };
    switch (key) {
    case Qt::Key_PageUp: step(cVscroll, -cVscroll->pageStep()); return true;
    case Qt::Key_PageDown: step(cVscroll, cVscroll->pageStep()); return true;
    case Qt::Key_Up: step(cVscroll, -cVscroll->singleStep()); return true;
    case Qt::Key_Down: step(cVscroll, cVscroll->singleStep()); return true;
    case Qt::Key_Left: step(cHscroll, -cHscroll->singleStep()); return true;
    case Qt::Key_Right: step(cHscroll, cHscroll->singleStep()); return true;
    default: return false;
    }
}

// Catches keys on the panel and the picture only; everything not consumed goes on to the base
// class.
bool frmPrintGraph::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == picPanel || watched == picGraph) && event->type() == QEvent::KeyPress) {
        if (myHandleScrollKey(static_cast<QKeyEvent *>(event)->key()))
            return true;
    }
    return clsModalDialog::eventFilter(watched, event);
}

// ---- Printing and the other buttons ------------------------------------------------

void frmPrintGraph::cmdPrintExec_Click()
{
    if (!gPrinter.IsInstalled()) {
        gPlainMsgBox(this, kNoPrinter, QMessageBox::Information);
        return;
    }
    if (gPlainMsgBox(this, QStringLiteral("印刷を実行します。\r\nよろしいですか？"), QMessageBox::Question,
                     QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    std::exception_ptr failure;
    // Stays false until the surface has proved a finished document, so a missing frame or an
    // exception ends in the error message below.
    bool printed = false;
    {
        BusyGuard busy([this] {
            myProgStop();
            mySetExecMode(QStringLiteral("PREVIEW"));
        });
        mySetExecMode(QStringLiteral("PRINT_EXEC"));
        myProgSetMsgA(QStringLiteral("グラフを印刷しています・・・"));
        myProgStart();
        try {
            if (mGraphFrame) {
                mGraphFrame->SetAlarmLineEnabled(AlarmLineEnabled() && gAlarm.IsUseAlarm(), gAlarm.AlarmMode());
                clsPrinterSurface printer(gPrinter.Device());
                mGraphFrame->ProtGraphs(printer, 2, 1.0F);
                // A page without graphs prints nothing and is not a failure.
                printed = printer.EndedDocuments() > 0 || mGraphFrame->GraphChilds().Count() == 0;
            }
            // The device state has the last word: an error or an abort cancels a success noted
            // above.
            if (gPrinter.Device().printerState() == QPrinter::Error
                || gPrinter.Device().printerState() == QPrinter::Aborted)
                printed = false;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!printed) {
        // Without an exception there is no text to show, so a fixed sentence stands in for the
        // reason.
        const QString why = failure ? errorText(failure) : QStringLiteral("印刷を終了できませんでした。");
        gLogDebug.Add(1, QStringLiteral("frmPrintGraph.cmdPrintExec_Click()Err = ") + why);
        gPlainMsgBox(this, QStringLiteral("グラフを印刷できませんでした。\r\n") + why, QMessageBox::Critical);
        return;
    }
    setIsCancel(false);
    // Hiding a modal QDialog ends its exec loop, so ShowModal continues and reads the flag cleared
    // just above.
    hide();
}

void frmPrintGraph::cmdPrinter_Click()
{
    if (!gPrinter.IsInstalled()) {
        gPlainMsgBox(this, kNoPrinter, QMessageBox::Information);
        return;
    }
    // Labels and title are refreshed only when the setup reports true.
    if (gPrintSetup(this))
        myShowPrinterInfo();
}

void frmPrintGraph::cmdClose_Click()
{
    mySetViewMode(QStringLiteral("NORMAL"));
}

void frmPrintGraph::cmdHelp_Click()
{
    gShowHelpTopic(1110600);
}

// In the preview, Esc goes back to the settings instead of closing the dialog. While a drawing
// runs cmdClose is disabled, and the request is dropped.
void frmPrintGraph::reject()
{
    if (m_viewMode == QStringLiteral("PREVIEW")) {
        if (cmdClose->isEnabled())
            cmdClose_Click();
        return;
    }
    clsModalDialog::reject();
}

void frmPrintGraph::closeEvent(QCloseEvent *event)
{
    // A visible panel means a drawing is still on the call stack and this event came in through
    // its event pumping. Closing now would end the dialog beneath it, so the request is refused.
    if (picProgMsg->isVisible()) {
        event->ignore();
        return;
    }
    clsModalDialog::closeEvent(event);
}
