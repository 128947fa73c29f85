#pragma once

// The monthly backup files of one sensor ("backup-*.csv" directly in its
// folder, names compared with case): save a copy elsewhere, or delete one.
// Its opener puts the sensor ID into gDlgArgs.Arg1 before creating it.
// The list holds each file's name, its full path as the row's data, in
// name order (the chronological order of the names).

#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;
class QTreeWidget;
class clsSensor;

class frmBackupFileDetail : public QDialog
{
    Q_OBJECT
public:
    explicit frmBackupFileDetail(QWidget *parent = nullptr);

    // The names of the backup files directly in `folder`, sorted; a folder
    // that cannot be read throws KvError.
    static QStringList BackupFileNames(const QString &folder);
    // True for a name of the form "backup-*.csv" (with case).
    static bool IsBackupFileName(const QString &name);

public Q_SLOTS:
    void cmdSaveAs_Click();
    void cmdDel_Click();

private:
    void myRefreshLView();
    QString mySelectedPath() const;

    QTreeWidget *cLView;
    QPushButton *cmdSaveAs;
    QPushButton *cmdDel;
    QPushButton *cmdClose;
    clsSensor *m_sensor = nullptr;
};
