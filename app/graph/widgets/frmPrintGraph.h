#pragma once

// The graph print dialog: prints one graph page (clsGraphFrame) of the
// window that opened it on the current printer (gPrinter). The settings
// view shows the printer, its paper and orientation (changed through
// gPrintSetup), six page margins in millimetres and whether the alarm lines
// are printed; the preview view draws the page at 50, 75 or 100 % in the
// printer's own coordinates and prints it.
//
// The launcher constructs it with its owner, binds the page with
// SetGraphObject and shows it modally; IsCancel is False only after the page
// was printed. The printer and the margins are kept in the section
// "グラフ印刷設定" of gIniFile: read when the dialog is made, written after
// every preview.
//
// The page is not copied: the margins, the alarm-line choice and the footer
// text stay on it.

#include "core/widgets/clsModalDialog.h"

#include <QPointer>
#include <QString>

#include <memory>

class clsGraphChild;
class clsGraphFrame;
class clsPictureSurface;
class clsProgBar;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;

class frmPrintGraph : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmPrintGraph(QWidget *parent = nullptr);
    ~frmPrintGraph() override;

    // The whole modal show over the owner, as a launcher binds it: made,
    // bound to the page, shown, IsCancel read, destroyed; gives IsCancel.
    static bool ShowModal(QWidget *owner, clsGraphFrame *page);

    // Margins in twips, shown in millimetres with one decimal; reading a
    // box that holds no number gives 0 (the dialog checks the boxes before
    // it reads them).
    float MargU() const;
    void setMargU(float v);
    float MargD() const;
    void setMargD(float v);
    float MargL() const;
    void setMargL(float v);
    float MargR() const;
    void setMargR(float v);
    float MargSplitY() const;
    void setMargSplitY(float v);
    float MargSplitX() const;
    void setMargSplitX(float v);
    bool AlarmLineEnabled() const;
    void setAlarmLineEnabled(bool v);

    void myProgStart();
    void myProgSetMsgA(const QString &strText);
    void myProgSetMsgB(const QString &strText);
    void myProgStop();

    // Binds the page and gives it the company name (gCompanyName) as its
    // footer.
    void SetGraphObject(clsGraphFrame *objGraphFrame);

    // "PREVIEW", "PREVIEW_EXEC", "PRINT_EXEC" or "" before the first.
    QString ExecMode() const { return m_execMode; }
    qint32 Zoom() const { return m_zoom; }
    // The preview as drawn last (null before the first).
    const clsPictureSurface *PreviewSurface() const { return m_picture.get(); }

public Q_SLOTS:
    void cmdPreview_Click();
    void cmdPrintExec_Click();
    void cmdPrinter_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    void cmdZoomIn_Click();
    void cmdZoomOut_Click();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void myBuild();
    void myReadPrintSetting();
    [[nodiscard]] bool myWritePrintSetting();
    void myShowPrinterInfo();
    void mySetViewMode(const QString &mode);
    void mySetExecMode(const QString &mode);
    bool myCheckMargins();
    void mySetZoom(qint32 zoom);
    void myPositionPicture();
    void mySetupBar(QScrollBar *bar, int visible, int picture);
    bool myDrawPreview(qint32 zoom);
    void myResizeOuter(int widthPx, int heightPx);
    bool myHandleScrollKey(int key);
    void myProtStart(clsGraphChild *objGraph, qint32 lngDataCount);
    void myProtStatus(clsGraphChild *objGraph, qint32 lngRow);
    int px(double twips) const;
    QLineEdit *myMargBox(int index) const;

    QPointer<clsGraphFrame> mGraphFrame;
    std::unique_ptr<clsProgBar> m_progBar;
    std::unique_ptr<clsPictureSurface> m_picture;
    QString m_execMode;
    QString m_viewMode;
    qint32 m_zoom = 75;

    QGroupBox *fraPrinter;
    QLabel *lblPrinterName;
    QLabel *txtPrinterName;
    QLabel *lblPaperSize;
    QLabel *txtPaperSize;
    QLabel *lblPaperOrientation;
    QLabel *txtPaperOrientation;
    QPushButton *cmdPrinter;
    QGroupBox *fraMarg;
    QLabel *Label3;
    QLineEdit *txtMargU;
    QLabel *Label4;
    QLineEdit *txtMargD;
    QLabel *Label5;
    QLineEdit *txtMargSplitY;
    QLabel *Label1;
    QLineEdit *txtMargL;
    QLabel *Label2;
    QLineEdit *txtMargR;
    QLabel *Label6;
    QLineEdit *txtMargSplitX;
    QCheckBox *chkAlarmLineEnabled;
    QPushButton *cmdPreview;
    QPushButton *cmdCancel;
    QPushButton *cmdHelp;
    QFrame *fraPreview;
    QLabel *lblPreviewTitle;
    QPushButton *cmdZoomOut;
    QPushButton *cmdZoomIn;
    QPushButton *cmdPrintExec;
    QPushButton *cmdClose;
    QFrame *picPanel;
    QLabel *picGraph;
    QScrollBar *cHscroll;
    QScrollBar *cVscroll;
    QFrame *picProgMsg;
    QLabel *lblProgMsg;
    QLabel *lblProgMsgSub;
    QProgressBar *cProgBar;
};
