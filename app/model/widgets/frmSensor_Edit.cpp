/*
 * Collects one setting for many measuring points, with one frame visible per kind of setting.
 * SetEditMode chooses the frame and stores the mode, which myCheck later uses to decide which
 * fields to test. DEPTH and LINK have frames of their own, while the three single-value modes
 * share fraAny and are described by the table kValueModes. The accessors read the widgets directly
 * and turn unreadable text into 0, so their results are meaningful only after cmdOK_Click has
 * accepted the input.
 */
#include "model/widgets/frmSensor_Edit.h"

#include "core/KvError.h"
#include "core/modNumberText.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modMyAppCombos.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The largest number of points a depth series may have; myCheck still accepts exactly this many.
constexpr qint32 kMaxPoints = 100;


// One single-value mode: its name, the texts for window, frame and label, the characters accepted
// in txtAny, and the limits that OK applies. The captions are read as UTF-8; mode and keys are
// plain ASCII and read as Latin-1.
struct ValueMode
{
    const char *mode;
    const char *caption;
    const char *frame;
    const char *label;
    const char *keys;
    double minimum;
    double maximum;
};

// A new single-value mode needs a row here, and an accessor pair if none of the existing ones
// fits. ZERO leaves out the decimal point because its value is a whole number.
const ValueMode kValueModes[] = {
    {"COEFFICIENT", "校正係数の設定", "校正係数", "校正係数：", "0123456789+-.", -10, 10},
    {"ZERO", "ゼロバランス値の設定", "ゼロバランス", "ゼロバランス：", "0123456789+-", -32000, 32000},
    {"SPAN", "スパンの編集", "スパン", "スパン：", "0123456789+-.", 0, 10},
};

// Returns a pointer into the static table, so it stays valid. nullptr means the mode is no
// single-value mode: DEPTH, LINK or an unknown name.
const ValueMode *valueMode(const QString &mode)
{
    for (const ValueMode &m : kValueModes)
        if (mode == QLatin1String(m.mode))
            return &m;
    return nullptr;
}

// An unreadable or empty box counts as 0. That hides typing errors, so the range checks work on
// the text instead.
double number(const QLineEdit *box)
{
    return gTextToDouble(box->text()).value_or(0.0);
}

QLineEdit *newBox(QWidget *parent, const char *name, const char *text)
{
    auto *box = new QLineEdit(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    gSelectAllTextOnFocus(box);
    return box;
}

} // namespace

frmSensor_Edit::frmSensor_Edit(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmSensor_Edit"));

    fraDepth = new QGroupBox(QStringLiteral("深度設定"), this);
    fraDepth->setObjectName(QStringLiteral("fraDepth"));
    txtStart = newBox(fraDepth, "txtStart", "1.0");
    txtEnd = newBox(fraDepth, "txtEnd", "10.0");
    txtPitch = newBox(fraDepth, "txtPitch", "1.0");
    auto *depth = new QGridLayout(fraDepth);
    int row = 0;
    // The three depth rows differ only in label and box. Their key set has no sign, so a negative
    // depth cannot be typed, and myCheck still tests the finished text.
    for (auto [label, box] : {std::pair{"開始深度：", txtStart}, std::pair{"最終深度：", txtEnd}, std::pair{"ピッチ：", txtPitch}}) {
        gSetTypedCharFilter(box, QStringLiteral("0123456789."));
        depth->addWidget(new QLabel(QString::fromUtf8(label), fraDepth), row, 0);
        depth->addWidget(box, row, 1);
        depth->addWidget(new QLabel(QStringLiteral("( m )"), fraDepth), row, 2);
        ++row;
    }

    fraLink = new QGroupBox(QStringLiteral("接続情報"), this);
    fraLink->setObjectName(QStringLiteral("fraLink"));
    cmbLinkIsAB = new QComboBox(fraLink);
    cmbLinkIsAB->setObjectName(QStringLiteral("cmbLinkIsAB"));
    gFillLoggerTypeCombo(cmbLinkIsAB);
    txtLinkSerialNum = newBox(fraLink, "txtLinkSerialNum", "");
    txtLinkStartCh = newBox(fraLink, "txtLinkStartCh", "1");
    optInputMode[0] = new QRadioButton(QStringLiteral("1CHずつ増加"), fraLink);
    optInputMode[1] = new QRadioButton(QStringLiteral("2CHずつ増加"), fraLink);
    for (int i = 0; i < 2; ++i)
        optInputMode[i]->setObjectName(QStringLiteral("optInputMode_") + QString::number(i));
    // One button is selected from the start. Both share fraLink as parent, which makes them
    // exclusive, so InputMode needs to look at the second one only.
    optInputMode[0]->setChecked(true);
    auto *link = new QGridLayout(fraLink);
    link->addWidget(new QLabel(QStringLiteral("接続ブロック："), fraLink), 0, 0);
    link->addWidget(cmbLinkIsAB, 0, 1);
    link->addWidget(new QLabel(QStringLiteral("製造番号："), fraLink), 1, 0);
    link->addWidget(txtLinkSerialNum, 1, 1);
    link->addWidget(new QLabel(QStringLiteral("開始チャンネル："), fraLink), 2, 0);
    link->addWidget(txtLinkStartCh, 2, 1);
    link->addWidget(new QLabel(QStringLiteral("－－接続方法－－"), fraLink), 3, 0, 1, 2);
    link->addWidget(optInputMode[0], 4, 0);
    link->addWidget(optInputMode[1], 4, 1);
    auto *note = new QLabel(
        QStringLiteral("複数行が選択されている場合、上記の設定に従って自動的に接続チャンネルが設定されます。"), fraLink);
    note->setWordWrap(true);
    link->addWidget(note, 5, 0, 1, 2);

    fraAny = new QGroupBox(this);
    fraAny->setObjectName(QStringLiteral("fraAny"));
    lblAny = gNewLabel(fraAny, QStringLiteral("lblAny"), QString());
    txtAny = newBox(fraAny, "txtAny", "");
    lblAnyUnit = gNewLabel(fraAny, QStringLiteral("lblAnyUnit"), QString());
    auto *any = new QHBoxLayout(fraAny);
    any->addWidget(lblAny);
    any->addWidget(txtAny);
    any->addWidget(lblAnyUnit);

    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraDepth);
    layout->addWidget(fraLink);
    layout->addWidget(fraAny);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel}));

    // The title stays empty, like the texts of fraAny, until SetEditMode supplies them.
    gSetupDialogFrame(this, QString());
}

// Must run before the dialog is shown, as all three frames are visible until then. An unknown mode
// hides them all and leaves the title alone, and OK then has nothing to check.
void frmSensor_Edit::SetEditMode(const QString &strMode)
{
    m_mode = strMode;
    const ValueMode *value = valueMode(strMode);
    fraDepth->setVisible(strMode == QLatin1String("DEPTH"));
    fraLink->setVisible(strMode == QLatin1String("LINK"));
    fraAny->setVisible(value != nullptr);
    if (strMode == QLatin1String("DEPTH"))
        setWindowTitle(QStringLiteral("深度設定"));
    else if (strMode == QLatin1String("LINK"))
        setWindowTitle(QStringLiteral("接続情報設定"));
    if (!value)
        return;
    setWindowTitle(QString::fromUtf8(value->caption));
    fraAny->setTitle(QString::fromUtf8(value->frame));
    lblAny->setText(QString::fromUtf8(value->label));
    // Only the span has a unit. The label is also emptied and hidden for the other values, so that
    // switching away from SPAN leaves no "(m)" behind.
    const bool span = strMode == QLatin1String("SPAN");
    lblAnyUnit->setText(span ? QStringLiteral("(m)") : QString());
    lblAnyUnit->setVisible(span);
    // Set here and not in the constructor, because the accepted characters depend on which mode is
    // using txtAny.
    gSetTypedCharFilter(txtAny, QString::fromLatin1(value->keys));
}

// ---- Depths ---------------------------------------------------------------------------

double frmSensor_Edit::DepthStart() const
{
    return gRoundHalfEven(number(txtStart), 2);
}

double frmSensor_Edit::DepthEnd() const
{
    return gRoundHalfEven(number(txtEnd), 2);
}

double frmSensor_Edit::DepthPitch() const
{
    return gRoundHalfEven(number(txtPitch), 2);
}

// With the preset fields, 1.0 to 10.0 at 1.0, this gives (1000 - 100) / 100 = 9 steps and so 10
// points. Rounding can place the last point beyond the end depth: 0 to 1.2 at 0.8 gives 120 / 80 =
// 1.5, rounded to 2 steps, so 3 points with the last at 1.6.
qint32 frmSensor_Edit::SensorCount() const
{
    // In hundredths, which the depths are rounded to, so that 1.2 / 0.8 is
    // the half it reads as.
    const double start = std::round(DepthStart() * 100);
    // std::round removes the binary remainder of the product: 1.15 * 100 comes out slightly below
    // 115 and would otherwise disturb the division.
    const double end = std::round(DepthEnd() * 100);
    const double pitch = std::round(DepthPitch() * 100);
    // Not reached from myCheck, which demands a pitch of at least 0.1 first; a caller that skips
    // OK can get here with an empty pitch box.
    if (pitch == 0)
        throw KvError(QStringLiteral("0 で除算しました。"));
    const std::optional<qint32> steps = gDoubleToLong((end - start) / pitch);
    // No value means the quotient does not fit a qint32. The largest qint32 is refused as well,
    // because adding 1 below would overflow.
    if (!steps || *steps == std::numeric_limits<qint32>::max())
        throw KvError(KvMsg::Overflow());
    return *steps + 1;
}

// Points count from 1, so point 1 lies at the start depth; with the preset fields point 10 lies at
// 1.0 + 9 * 1.0 = 10.0. The number is not checked against SensorCount.
double frmSensor_Edit::SensorDepth(qint32 lngSensorNum) const
{
    return DepthStart() + (lngSensorNum - 1) * DepthPitch();
}

// ---- Link -------------------------------------------------------------------------------

QString frmSensor_Edit::LinkIsAB() const
{
    return gGetLoggerTypeIsAB(cmbLinkIsAB);
}

void frmSensor_Edit::setLinkIsAB(const QString &v)
{
    gSelectLoggerTypeCombo(cmbLinkIsAB, v);
}

qint16 frmSensor_Edit::LinkStartCh() const
{
    // 0 stands for a text that is no number. It lies outside the 1 to 99 that OK accepts for the
    // channel.
    return gTextToInt(txtLinkStartCh->text()).value_or(0);
}

void frmSensor_Edit::setLinkStartCh(qint16 v)
{
    txtLinkStartCh->setText(QString::number(v));
}

qint16 frmSensor_Edit::InputMode() const
{
    return optInputMode[1]->isChecked() ? 1 : 0;
}

// ---- Values -----------------------------------------------------------------------------

double frmSensor_Edit::Coefficient() const
{
    // Coefficient, ZeroOffset and Span all read the same txtAny, so only the accessor of the
    // current mode is meaningful, and each of their setters overwrites what another one wrote.
    return number(txtAny);
}

void frmSensor_Edit::setCoefficient(double v)
{
    txtAny->setText(gDoubleToText(v));
}

qint32 frmSensor_Edit::ZeroOffset() const
{
    return gTextToLong(txtAny->text()).value_or(0);
}

void frmSensor_Edit::setZeroOffset(qint32 v)
{
    txtAny->setText(QString::number(v));
}

double frmSensor_Edit::Span() const
{
    return number(txtAny);
}

void frmSensor_Edit::setSpan(double v)
{
    txtAny->setText(gDoubleToText(v));
}

// ---- OK -----------------------------------------------------------------------------------

QString frmSensor_Edit::myCheck(QLineEdit *&offending) const
{
    // Tests the raw text of one box and records that box on failure. The capture is by reference,
    // so the assignment reaches the caller's pointer.
    auto range = [&offending](QLineEdit *box, double minimum, double maximum) {
        const QString message = gCheckDoubleRange(box->text(), minimum, maximum);
        if (!message.isEmpty())
            offending = box;
        return message;
    };
    QString message;
    if (m_mode == QLatin1String("DEPTH")) {
        // Each assignment stores the message, and || stops at the first one that is not empty, so
        // `message` and `offending` belong to the same field. The later steps rely on all three
        // passing, the pitch above all, as SensorCount divides by it.
        if (!(message = range(txtStart, 0, 999.9)).isEmpty() || !(message = range(txtEnd, 0, 999.9)).isEmpty()
            || !(message = range(txtPitch, 0.1, 100)).isEmpty())
            return message;
        // Compares the rounded depths, the same ones SensorCount uses. Equal depths are accepted
        // and give a single point: 0 steps plus 1.
        if (DepthEnd() < DepthStart()) {
            offending = txtEnd;
            return QStringLiteral("開始位置よりも終了位置の深度が浅くなっています。") + kCrLf
                   + QStringLiteral("終了位置は必ず開始位置よりも深い深度に設定してください。");
        }
        // 0 to 100 at a pitch of 1 gives 101 points and is refused; 1 to 100 gives 100 and passes.
        if (SensorCount() > kMaxPoints) {
            offending = txtStart;
            return QStringLiteral("この設定では測定点数が多すぎます。") + kCrLf + QStringLiteral("測定点数が")
                   + QString::number(kMaxPoints) + QStringLiteral("点以下になるように設定してください。");
        }
        return QString();
    }
    if (m_mode == QLatin1String("LINK")) {
        message = gCheckSerialNumText(txtLinkSerialNum->text());
        if (!message.isEmpty()) {
            offending = txtLinkSerialNum;
            return message;
        }
        message = gCheckLongRange(txtLinkStartCh->text(), 1, 99);
        if (!message.isEmpty())
            offending = txtLinkStartCh;
        return message;
    }
    // The limits come from the table row, so the three single-value modes need no branches of
    // their own.
    if (const ValueMode *value = valueMode(m_mode))
        return range(txtAny, value->minimum, value->maximum);
    return QString();
}

void frmSensor_Edit::cmdOK_Click()
{
    QLineEdit *offending = nullptr;
    const QString message = myCheck(offending);
    if (!message.isEmpty()) {
        gPlainMsgBox(this, message, QMessageBox::Information);
        // The focus moves after the message box has been shown, so that the user returns straight
        // to the field that failed.
        if (offending)
            offending->setFocus();
        return;
    }
    clsModalDialog::cmdOK_Click();
}
