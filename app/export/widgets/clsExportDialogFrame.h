#pragma once

// The frame of the three multi-sensor export dialogs (CSV, ZEL and TALVEN
// files, each a class on it): a named profile (combo box with new, rename,
// delete and save; the changed flag is the enabled state of cmdApply), the
// output folder, the list of output files (add through the editor, add many
// through the picker, edit, delete, move), the date range, the options, and
// the export with its progress panel and stop button. The dialog edits the
// engine's own settings directly; an export first records the profile shown
// as the last one and saves it.
//
// What a dialog on it changes comes through Frame (profile kind, caption,
// help topic, file extension, which option frames it shows), its engine,
// and the factories of its editor and picker (by default the CSV ones).

#include "core/widgets/clsModalDialog.h"
#include "export/clsExportEvents.h"

#include <QDateTime>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class QTreeWidget;
class clsExport;
class clsExportEngine;
class clsExportItem;
class clsExportProfiles;
class clsFrontPanel;
class clsProgBar;
class QTreeWidgetItem;
class clsExportType;
class frmExportManyCsv_EditItem;
class frmExportManyCsv_SelectSensor;

class clsExportDialogFrame : public clsModalDialog, public clsExportEvents
{
    Q_OBJECT
public:
    ~clsExportDialogFrame() override;

    bool IsUseHeader() const;
    void setIsUseHeader(bool v);
    // The output file of a 1-based list row (by its hidden column).
    clsExportItem *GetItemObject(qint32 row) const;
    bool IsUseRange() const;
    bool IsUseRangeStart() const;
    void setIsUseRangeStart(bool v);
    bool IsUseRangeEnd() const;
    void setIsUseRangeEnd(bool v);
    // The zero date while the start box is ticked; else the pickers.
    QDateTime RangeStart() const;
    void setRangeStart(const QDateTime &d);
    // 2999/12/31 23:59 while the end box is ticked; else the pickers.
    QDateTime RangeEnd() const;
    void setRangeEnd(const QDateTime &d);
    QString DateTimeDelimiter() const;
    void setDateTimeDelimiter(const QString &v);
    bool DateTimeIsUseSec() const;
    void setDateTimeIsUseSec(bool v);
    bool DateTimeIs24() const;
    void setDateTimeIs24(bool v);
    bool IsUseSensorOption() const;
    // Also rebuilds the list, as a click on the buttons does.
    void setIsUseSensorOption(bool v);

    // The engine's events: the progress texts and bar, one yield each.
    void FileReadStart(clsExportItem &item, clsExportChild &child) override;
    void ExportStart(clsExportItem &item, clsExportChild &child, qint32 count) override;
    void ExportStatus(clsExportItem &item, clsExportChild &child, qint32 count, qint32 index, qint16 &cancel) override;

    static QDateTime RangeEndNone();

public Q_SLOTS:
    void cmdOK_Click() override;
    void cmdCancel_Click() override;

protected:
    // The columns and rows of the list of output files.
    enum class ListKind { Csv, Zel, Talven };
    struct Frame
    {
        qint32 kind;               // profile kind
        QString caption;
        qint32 helpId;
        QString extension;         // of the files added many at once
        bool hasCsvOptions;        // header rows and date-time options
        bool hasSensorOption;
        ListKind list = ListKind::Csv;
        bool hasAddMany = true;
        // A missing profile file gives the defaults without a message.
        bool missingProfileIsDefault = false;
    };
    clsExportDialogFrame(QWidget *parent, const Frame &frame, std::unique_ptr<clsExportEngine> engine);
    // Runs the opening steps; a derived dialog calls it at the end of its
    // own construction.
    void myLoad();
    virtual std::unique_ptr<frmExportManyCsv_EditItem> myNewEditor();
    virtual std::unique_ptr<frmExportManyCsv_SelectSensor> myNewPicker();
    // The editor on a new file: the file after OK, null after Cancel.
    virtual std::unique_ptr<clsExportItem> myRunNewEditor();
    // The editor on an existing file: true when OK changed it.
    virtual bool myRunEditor(clsExportItem &item);
    // After add many appended a file for a picked row.
    virtual void myAfterAddSingle(frmExportManyCsv_SelectSensor &picker, qint32 row, clsExportType &type);
    void closeEvent(QCloseEvent *event) override;

private:
    void myBuild();
    void myShowPage(int page);
    void mySetChanged(bool on = true);
    bool myIsChanged() const;
    void cmbProfile_Click();
    [[nodiscard]] bool myConfirmSave(const QString &name);
    void myLoadExportProfile(const QString &name);
    [[nodiscard]] bool mySaveExportProfile(const QString &name);
    void myRefreshList(int mode);
    // The rows of one output file; names with the display options as given.
    void myAddRows(const clsExportItem &item, bool withOptions, QList<QTreeWidgetItem *> &rows) const;
    void myAddTalvenRows(const clsExportItem &item, QList<QTreeWidgetItem *> &rows) const;
    bool myCheckExportDir();
    bool myCheckFileNameDup();
    void myLock(bool locked);
    void myEnableRange();
    QString myProgressHead(const clsExportItem &item, const clsExportChild &child) const;

    void cmdProfileNew_Click();
    void cmdProfileEdit_Click();
    void cmdProfileDel_Click();
    void cmdApply_Click();
    void cmdAdd_Click();
    void cmdAddMany_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void cmdSortUp_Click();
    void cmdSortDown_Click();
    void cmdBrowse_Click();
    void cmdExportCancel_Click();
    void cmdHelp_Click();

    Frame m_frame;
    std::unique_ptr<clsExportEngine> m_engine;
    clsExport *mExport = nullptr;
    std::unique_ptr<clsExportProfiles> mProfiles;
    std::unique_ptr<clsProgBar> mProgBar;
    bool mIsExportCancel = false;
    QString mCurProfileName;
    qint16 mCurPage = 0;

    QGroupBox *fraMenu;
    QComboBox *cmbProfile;
    QPushButton *cmdProfileNew;
    QPushButton *cmdProfileEdit;
    QPushButton *cmdProfileDel;
    QPushButton *cmdApply;
    QFrame *fraTab;
    std::array<QRadioButton *, 2> optTab{};
    std::array<QGroupBox *, 2> fraPage{};
    QLineEdit *txtExportDir;
    QTreeWidget *cLView;
    QCheckBox *chkIsUseHeader;
    QLabel *lblRangeStart;
    QDateEdit *cRangeStartDate;
    QTimeEdit *cRangeStartTime;
    QCheckBox *chkIsUseRangeStart;
    QLabel *lblRangeEnd;
    QDateEdit *cRangeEndDate;
    QTimeEdit *cRangeEndTime;
    QCheckBox *chkIsUseRangeEnd;
    QGroupBox *fraOption;
    QComboBox *cmbDateTimeDelimiter;
    QCheckBox *chkDateTimeIsUseSec;
    QCheckBox *chkDateTimeIs24;
    QGroupBox *fraOption2;
    std::array<QRadioButton *, 2> optSensorOption{};
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    clsFrontPanel *picProgMsg;
    QLabel *lblProgMsg;
    QProgressBar *cProgBar;
};
