#include "model/widgets/frmExtract.h"

#include "core/modConvert.h"
#include "core/modMain.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMyAppCombos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

frmExtract::frmExtract(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmExtract"));
    fraInterval = new QGroupBox(QStringLiteral("出力時間のインターバル抽出"), this);
    fraInterval->setObjectName(QStringLiteral("fraInterval"));
    m_options = new QButtonGroup(this);
    const char *captions[4] = {"すべて", "分単位で抽出", "時間単位で抽出", "日単位で抽出"};
    for (int i = 0; i < 4; ++i) {
        optInterval[size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), fraInterval);
        optInterval[size_t(i)]->setObjectName(QStringLiteral("optInterval_") + QString::number(i));
        m_options->addButton(optInterval[size_t(i)], i);
    }
    auto combo = [this](const char *name) {
        auto *box = new QComboBox(fraInterval);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    cmbIntervalMinute = combo("cmbIntervalMinute");
    cmbIntervalHour = combo("cmbIntervalHour");
    cmbIntervalDay = combo("cmbIntervalDay");
    lblBaseTime = gNewLabel(fraInterval, QStringLiteral("lblBaseTime"), QStringLiteral("基準時刻："));
    cBaseTime = new QTimeEdit(fraInterval);
    cBaseTime->setObjectName(QStringLiteral("cBaseTime"));
    cBaseTime->setDisplayFormat(QStringLiteral("HH時 mm分"));
    cBaseTime->setTimeSpec(Qt::UTC);   // naive times: no daylight-saving gap
    lblBaseDateTime = gNewLabel(fraInterval, QStringLiteral("lblBaseDateTime"), QStringLiteral("基準日付："));
    cBaseDateTime = new QDateTimeEdit(fraInterval);
    cBaseDateTime->setObjectName(QStringLiteral("cBaseDateTime"));
    cBaseDateTime->setDisplayFormat(QStringLiteral("yyyy年 MM月 dd日 HH時"));
    cBaseDateTime->setTimeSpec(Qt::UTC);
    chkIsDateOnly = new QCheckBox(QStringLiteral("時刻部は比較対象としない"), fraInterval);
    chkIsDateOnly->setObjectName(QStringLiteral("chkIsDateOnly"));

    auto *grid = new QGridLayout(fraInterval);
    grid->addWidget(optInterval[0], 0, 0);
    grid->addWidget(optInterval[1], 1, 0);
    grid->addWidget(cmbIntervalMinute, 1, 1);
    grid->addWidget(optInterval[2], 2, 0);
    grid->addWidget(cmbIntervalHour, 2, 1);
    grid->addWidget(lblBaseTime, 2, 2);
    grid->addWidget(cBaseTime, 2, 3);
    grid->addWidget(optInterval[3], 3, 0);
    grid->addWidget(cmbIntervalDay, 3, 1);
    grid->addWidget(lblBaseDateTime, 3, 2);
    grid->addWidget(cBaseDateTime, 3, 3);
    grid->addWidget(chkIsDateOnly, 4, 3);

    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraInterval);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel, cmdHelp}));

    connect(m_options, &QButtonGroup::idClicked, this, &frmExtract::myEnableFor);
    connect(cmdHelp, &QPushButton::clicked, this, &frmExtract::cmdHelp_Click);
    gSetupDialogFrame(this, QStringLiteral("出力条件設定"));

    // Load: the boxes with their default items, 00:00, 2000/01/01 00:00, no
    // option yet (the launcher selects one through IntervalUnit).
    gFillIntervalCombos(cmbIntervalMinute, cmbIntervalHour, cmbIntervalDay);
    setBaseTime(*gMakeDateTime(1900, 1, 1));
    setBaseDateTime(*gMakeDateTime(2000, 1, 1));
    setBaseDateTimeIsDateOnly(false);
    myEnableFor(-1);
}

void frmExtract::myEnableFor(int option)
{
    cmbIntervalMinute->setEnabled(option == 1);
    for (QWidget *w : {static_cast<QWidget *>(cmbIntervalHour), static_cast<QWidget *>(lblBaseTime),
                       static_cast<QWidget *>(cBaseTime)})
        w->setEnabled(option == 2);
    for (QWidget *w : {static_cast<QWidget *>(cmbIntervalDay), static_cast<QWidget *>(lblBaseDateTime),
                       static_cast<QWidget *>(cBaseDateTime), static_cast<QWidget *>(chkIsDateOnly)})
        w->setEnabled(option == 3);
}

std::array<bool, 4> frmExtract::myOptions() const
{
    std::array<bool, 4> on{};
    for (size_t i = 0; i < on.size(); ++i)
        on[i] = optInterval[i]->isChecked();
    return on;
}

bool frmExtract::IsUseInterval() const
{
    return !optInterval[0]->isChecked();
}

qint16 frmExtract::Interval() const
{
    return gGetIntervalMinutes(myOptions(), cmbIntervalMinute, cmbIntervalHour, cmbIntervalDay);
}

void frmExtract::setInterval(qint16 minutes)
{
    gSelectIntervalCombo(minutes, cmbIntervalMinute, cmbIntervalHour, cmbIntervalDay);
}

qint16 frmExtract::IntervalUnit() const
{
    const std::array<bool, 4> on = myOptions();
    for (qint16 i = 0; i < 3; ++i)
        if (on[size_t(i)])
            return i;
    return 3;
}

void frmExtract::setIntervalUnit(qint16 unit)
{
    if (unit < 0 || unit > 3)
        return;
    optInterval[size_t(unit)]->setChecked(true);
    myEnableFor(unit);
}

QDateTime frmExtract::BaseTime() const
{
    const QTime t = cBaseTime->time();
    return *gMakeDateTime(1900, 1, 1, t.hour(), t.minute());
}

void frmExtract::setBaseTime(const QDateTime &value)
{
    cBaseTime->setTime(QTime(value.time().hour(), value.time().minute()));
}

QDateTime frmExtract::BaseDateTime() const
{
    const QDate d = cBaseDateTime->date();
    return *gMakeDateTime(d.year(), d.month(), d.day(), cBaseDateTime->time().hour());
}

void frmExtract::setBaseDateTime(const QDateTime &value)
{
    cBaseDateTime->setDate(value.date());
    cBaseDateTime->setTime(QTime(value.time().hour(), 0));
}

bool frmExtract::BaseDateTimeIsDateOnly() const
{
    return chkIsDateOnly->checkState() != Qt::Unchecked;
}

void frmExtract::setBaseDateTimeIsDateOnly(bool value)
{
    chkIsDateOnly->setChecked(value);
}

void frmExtract::cmdHelp_Click()
{
    gShowHelpTopic(1140200);
}
