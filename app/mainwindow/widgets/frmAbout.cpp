/*
 * Builds the version dialog once, in its constructor: an icon, four labels and an OK button laid
 * out in a grid. The version text is taken from gGetAppVersion when the dialog is built, so it
 * does not change afterwards.
 */
#include "mainwindow/widgets/frmAbout.h"

#include "core/modMain.h"
#include "core/widgets/modMainForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    // Closing only hides the dialog; its owner decides when it is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(gMainFormIcon().pixmap(32, 32));
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    QLabel *lblAppName = label("lblAppName", QStringLiteral("Kelvara"));
    QFont f = lblAppName->font();
    f.setBold(true);
    // Scales the inherited size rather than setting a fixed one: a 10 point font gives 14 points.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    lblAppName->setFont(f);
    QLabel *label1 = label("Label1", QStringLiteral("データ管理ソフト"));
    QLabel *lblVersion = label("lblVersion", gGetAppVersion());
    QLabel *label3 = label("Label3", QStringLiteral("斜面・孔内・河川・堰の計測データを管理します。"));
    auto *cmdOK = new QPushButton(QStringLiteral("OK(&O)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *lay = new QGridLayout(this);
    // The icon spans rows 0 to 2, beside name, caption and version; top alignment keeps it level
    // with the name.
    lay->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    lay->addWidget(lblAppName, 0, 1);
    lay->addWidget(label1, 1, 1);
    lay->addWidget(lblVersion, 2, 1);
    lay->addWidget(label3, 3, 1);
    lay->addWidget(cmdOK, 4, 1, Qt::AlignRight);
}
