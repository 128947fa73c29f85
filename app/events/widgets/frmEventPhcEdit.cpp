/*
 * Builds a modal dialog with eight drop-down lists, one per relay, and converts them to and from
 * an eight-character pattern. The constructor builds the contact-output look; InitDialog then
 * stores the event's kind and, for any kind but 3, switches captions, layout and legend.
 * InitDialog has to come before the relay setters, because the lamp rule depends on the stored
 * kind. List changes, by the user or by a setter, pass through myOnRelayChanged, which may undo
 * them.
 */
#include "events/widgets/frmEventPhcEdit.h"

#include "core/modScreenUnits.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "events/clsEventPhc.h"
#include "events/widgets/modRelayChoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmEventPhcEdit::frmEventPhcEdit(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmEventPhcEdit"));
    fraMain = new QGroupBox(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    auto *frameLayout = new QVBoxLayout(fraMain);
    const char *const msgs[7] = {"イベント発生時に実行する接点動作を設定してください。",
                                 "「---」", "= 設定なし", "「ON」", "= 接点をONに設定する", "「OFF」",
                                 "= 接点をOFFに設定する"};
    for (int i = 0; i < 7; ++i)
        lblMsg[i] = gNewLabel(fraMain, QStringLiteral("lblMsg_%1").arg(i), QString::fromUtf8(msgs[i]));
    frameLayout->addWidget(lblMsg[0]);
    m_grid = new QGridLayout;
    m_grid->setVerticalSpacing(gTwipsToPixels(720) - 22);
    frameLayout->addLayout(m_grid);
    const QStringList captions = gRelayCaptions(3);
    for (int k = 0; k < 8; ++k) {
        lblRelay[k] = gNewLabel(fraMain, QStringLiteral("lblRelay_%1").arg(k), captions.at(k));
        cmbRelay[k] = new QComboBox(fraMain);
        cmbRelay[k]->setObjectName(QStringLiteral("cmbRelay_%1").arg(k));
        cmbRelay[k]->addItems(gRelayChoices());
        cmbRelay[k]->setCurrentIndex(0);
        // Connected after the list is filled, so the first selection of "---" does not reach the
        // handler.
        connect(cmbRelay[k], &QComboBox::currentIndexChanged, this, [this, k] { myOnRelayChanged(k + 1); });
    }
    lblBz1 = gNewLabel(fraMain, QStringLiteral("lblBz1"), QStringLiteral("（ピピピ・・・）"));
    lblBz2 = gNewLabel(fraMain, QStringLiteral("lblBz2"), QStringLiteral("（ピーピー・・・）"));
    lblBz1->hide();
    lblBz2->hide();
    myLayoutRelays(false);
    auto *legend = new QGridLayout;
    // lblMsg[0] is the instruction and the rest are pairs of symbol and meaning: i = 1 puts
    // lblMsg[3] (ON) beside lblMsg[4]. InitDialog relies on this order when it rewords entries 4
    // and 6.
    for (int i = 0; i < 3; ++i) {
        legend->addWidget(lblMsg[1 + 2 * i], i, 0);
        legend->addWidget(lblMsg[2 + 2 * i], i, 1);
    }
    legend->setColumnStretch(2, 1);
    frameLayout->addLayout(legend);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(myNewOKButton());
    buttons->addWidget(myNewCancelButton());
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(fraMain, 1);
    layout->addLayout(buttons);
    gSetupDialogFrame(this, QStringLiteral("接点出力動作の選択"));
    fraMain->setTitle(windowTitle());
}

void frmEventPhcEdit::myLayoutRelays(bool warningLight)
{
    gLayoutRelayGrid(m_grid, lblRelay, cmbRelay, lblBz1, lblBz2, warningLight);
    for (int k = 0; k < 8; ++k)
        lblRelay[k]->setMinimumWidth(gTwipsToPixels(1215));
}

void frmEventPhcEdit::InitDialog(const clsEventPhc *objEvent)
{
    m_eventType = objEvent ? objEvent->EventType() : 3;
    const QString caption =
        m_eventType == 3 ? QStringLiteral("接点出力動作の選択") : QStringLiteral("警告灯動作の選択");
    setWindowTitle(caption);
    fraMain->setTitle(caption);
    // The constructor already set up the contact-output look, so kind 3, also assumed for a null
    // objEvent, needs nothing more.
    if (m_eventType == 3)
        return;
    lblBz1->show();
    lblBz2->show();
    myLayoutRelays(true);
    const QStringList captions = gRelayCaptions(4);
    for (int k = 0; k < 8; ++k)
        lblRelay[k]->setText(captions.at(k));
    lblMsg[4]->setText(QStringLiteral("= 作動させる"));
    lblMsg[6]->setText(QStringLiteral("= 停止させる"));
}

QString frmEventPhcEdit::RelayValue(qint32 k) const
{
    if (k < 1 || k > 8)
        return QStringLiteral("_");
    return QString(gRelayChoiceChar(cmbRelay[k - 1]->currentIndex()));
}

void frmEventPhcEdit::setRelayValue(qint32 k, const QString &v)
{
    if (k < 1 || k > 8)
        return;
    // An empty or longer text selects "---". A change of index runs myOnRelayChanged before this
    // call returns, so the list may already be back at "---".
    cmbRelay[k - 1]->setCurrentIndex(v.size() == 1 ? gRelayChoiceIndex(v.at(0)) : 0);
}

QString frmEventPhcEdit::RelayValues() const
{
    QString out;
    for (qint32 k = 1; k <= 8; ++k)
        out += RelayValue(k);
    return out;
}

void frmEventPhcEdit::setRelayValues(const QString &v)
{
    // Relays are set in ascending order, so the later one gives way in a lamp conflict. On fresh
    // lists of kind 4, "C____C__" sets relay 1, then relay 6 brings up the message and RelayValues
    // gives "C_______".
    for (qint32 k = 1; k <= 8; ++k)
        setRelayValue(k, k <= v.size() ? v.mid(k - 1, 1) : QString());
}

void frmEventPhcEdit::myOnRelayChanged(qint32 k)
{
    if (m_resetting || m_eventType == 3)
        return;
    const qint32 partner = gLampPartner(k);
    // OFF counts as set just as ON does: relay 1 at OFF with relay 6 at ON is refused.
    if (partner == 0 || cmbRelay[k - 1]->currentIndex() == 0 || cmbRelay[partner - 1]->currentIndex() == 0)
        return;
    gPlainMsgBox(this, gLampConflictMessage(lblRelay[k - 1]->text(), lblRelay[partner - 1]->text()),
                 QMessageBox::Information);
    // setCurrentIndex emits the change signal again; the flag makes that nested call return at
    // once.
    m_resetting = true;
    cmbRelay[k - 1]->setCurrentIndex(0);
    m_resetting = false;
}
