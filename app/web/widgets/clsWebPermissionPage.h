#pragma once

// The page "アクセス権管理" of the web settings: the grid cGridPermission of
// the access marks per group, one bold row per sensor marked on the item
// page and one row per data type under it (the sensor ID and the data type
// number in two hidden columns), toggled by a double-click or Space, and
// the bulk buttons for the group chosen in cmbGroupForPermissionPage. The
// grid is rebuilt each time the page is shown; OK stores its marks as the
// sensors' mask bits of groups 0 to 5.

#include "web/widgets/clsWebOptionPage.h"

#include <QObject>
#include <QString>

class QComboBox;
class QFrame;
class QTableWidget;
class QWidget;
class clsWebOptionHost;

class clsWebPermissionPage : public QObject, public clsWebOptionPage
{
    Q_OBJECT
public:
    clsWebPermissionPage(QWidget *dialog, clsWebOptionHost *host);

    QFrame *Frame() const override { return m_frame; }

    void LoadPage() override;
    // The grid from the item page's marks and the sensors' stored masks.
    void EnterPage() override;
    void StorePage(clsSaveReport &report) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void myInitPermissionPage();
    void myInitPermissionGrid();
    void myAddPermissionRow(const QString &strText, bool bSensorRow);
    void myRefreshPermissionGroups();
    void myTogglePermission();
    void mySetMark(int row, int col, bool on);
    bool myMarked(int row, int col) const;
    void mySetDataTypeRows(int row, int col, bool on);
    void mySyncSensorRow(int row, int col, bool on);
    QString myRowSensorID(int row) const;
    QString myRowDataType(int row) const;
    void myBulk(int mode);
    void myStorePermissions();

    clsWebOptionHost *m_host;
    QFrame *m_frame;
    QTableWidget *cGridPermission = nullptr;
    QComboBox *cmbGroupForPermissionPage = nullptr;
};
