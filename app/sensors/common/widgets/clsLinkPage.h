#pragma once

// The logger-link page of a property dialog, in one of two forms:
// - SinglePoint: link 1 and its channel 1 in three boxes (txtLinkSerialNum,
//   cmbLinkIsAB, txtLinkChNum), the channel checked 1..99 while a serial is
//   entered;
// - PointList: one row per measuring point in cLViewLink, edited for the
//   selected rows at once through frmSensor_Edit "LINK"; storing rebuilds
//   the links from the rows.
// A serial longer than six characters is refused, never cut.

#include "sensors/common/widgets/clsSensorDialogPage.h"

#include <QObject>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class clsSensorPropertyDialog;

class clsLinkPage : public QObject, public clsSensorDialogPage
{
    Q_OBJECT
public:
    enum Layout { SinglePoint, PointList };
    clsLinkPage(clsSensorPropertyDialog *dialog, Layout layout);

    QGroupBox *Frame() const { return m_frame; }

    // ---- SinglePoint ---------------------------------------------------------
    QString LinkSerialNum() const;
    void setLinkSerialNum(const QString &v);
    QString LinkIsAB() const;
    void setLinkIsAB(const QString &v);
    // A text that is no number throws KvError.
    qint16 LinkChNum() const;
    void setLinkChNum(qint16 v);

    // ---- PointList (1-based rows; beyond them throws KvError) ----------------
    QString LinkSerialNum(qint32 lngSensorNum) const;
    void setLinkSerialNum(qint32 lngSensorNum, const QString &v);
    QString LinkIsAB(qint32 lngSensorNum) const;
    void setLinkIsAB(qint32 lngSensorNum, const QString &v);
    qint16 LinkChNum(qint32 lngSensorNum) const;
    void setLinkChNum(qint32 lngSensorNum, qint16 v);

    void LoadPage(const clsSensor &objWork) override;
    bool LeavePage() override { return CheckPage(); }
    bool CheckPage() override;
    void CollectPage(clsSensor &objWork) override;

public Q_SLOTS:
    void cmdLinkInfoEdit_Click();

private:
    void myBuildSingle();
    void myBuildList();
    void myLoadList(const clsSensor &objWork);
    void myCollectSingle(clsSensor &objWork);
    void myCollectList(clsSensor &objWork);
    QTreeWidgetItem *myLinkItem(qint32 lngSensorNum) const;

    clsSensorPropertyDialog *m_dialog;
    Layout m_layout;
    QGroupBox *m_frame;
    QLineEdit *txtLinkSerialNum = nullptr;
    QComboBox *cmbLinkIsAB = nullptr;
    QLineEdit *txtLinkChNum = nullptr;
    QTreeWidget *cLViewLink = nullptr;
    QPushButton *cmdLinkInfoEdit = nullptr;
    // The single form opened on a usable link 1 (one with a channel); the
    // user typed into the serial box.
    bool m_loadedLink = false;
    bool m_serialEdited = false;
};
