#pragma once

// The name of a new profile, or the new name of a profile: refuses a blank
// name, characters that file names cannot hold, "." and "..", a name the
// list already holds and the name of the last-profile file. The name is
// taken as typed (not trimmed); the caller reads txtName after OK.

#include "core/widgets/clsModalDialog.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class clsExportProfiles;

class frmExportProfileName : public clsModalDialog
{
    Q_OBJECT
public:
    explicit frmExportProfileName(QWidget *parent = nullptr);

    // An empty current name: a new profile; else a rename of that name.
    void InitDialog(clsExportProfiles *profiles, const QString &currentName);
    QString Name() const;

public Q_SLOTS:
    void cmdOK_Click() override;

private:
    QGroupBox *Frame1;
    QLabel *Label1;
    QLineEdit *txtName;
    clsExportProfiles *m_profiles = nullptr;
};
