/*
 * Shows and checks one percent field per graph and leaves the use of the numbers to the caller.
 * The constructor builds six hidden rows; InitDialog must then be called to show the rows in use
 * and to store the column split that the even button needs. The caller fills the rows through
 * setHeightPercent and reads them back through HeightPercent after an OK.
 */
#include "customgraph/widgets/frmGraphHeight.h"

#include "core/modNumberText.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmGraphHeight::frmGraphHeight(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmGraphHeight"));
    auto *grid = new QGridLayout;
    for (qint32 i = 0; i < MaxRows; ++i) {
        const QString n = QString::number(i);
        lblName[size_t(i)] = gNewLabel(this, QStringLiteral("lblName_") + n,
                                       QStringLiteral("グラフ ") + QString::number(i + 1) + QStringLiteral("："));
        auto *text = new QLineEdit(QStringLiteral("100"), this);
        text->setObjectName(QStringLiteral("txtPercent_") + n);
        text->setAlignment(Qt::AlignRight);
        text->setMaximumWidth(80);
        gSelectAllTextOnFocus(text);
        gSetTypedCharFilter(text, QStringLiteral(".0123456789"));
        txtPercent[size_t(i)] = text;
        lblUnit[size_t(i)] = gNewLabel(this, QStringLiteral("lblUnit_") + n, QStringLiteral("％"));
        grid->addWidget(lblName[size_t(i)], i, 0);
        grid->addWidget(text, i, 1);
        grid->addWidget(lblUnit[size_t(i)], i, 2);
        // Hidden until InitDialog shows the rows in use.
        lblName[size_t(i)]->setVisible(false);
        text->setVisible(false);
        lblUnit[size_t(i)]->setVisible(false);
    }
    cmdSetEven = gNewButton(this, QStringLiteral("cmdSetEven"), QStringLiteral("均等に設定(&D)"));
    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(gNewButtonRow({cmdSetEven}));
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel}));
    connect(cmdSetEven, &QPushButton::clicked, this, &frmGraphHeight::cmdSetEven_Click);
    gSetupDialogFrame(this, QStringLiteral("グラフ高さ調整"));
}

void frmGraphHeight::InitDialog(qint32 lngItemCount, bool bIs2Col, qint32 lngIndexFor2Col)
{
    // Keeps m_itemCount within the row arrays, since the loops here index them by it: a count of 8
    // shows six rows, a negative count none.
    m_itemCount = qBound(0, lngItemCount, MaxRows);
    m_is2Col = bIs2Col;
    m_indexFor2Col = lngIndexFor2Col;
    for (qint32 i = 0; i < MaxRows; ++i) {
        const bool shown = i < m_itemCount;
        lblName[size_t(i)]->setVisible(shown);
        txtPercent[size_t(i)]->setVisible(shown);
        lblUnit[size_t(i)]->setVisible(shown);
    }
    adjustSize();
}

double frmGraphHeight::HeightPercent(qint32 lngIndex) const
{
    // An index outside the rows gives 0, the same answer as a text that is no number.
    if (lngIndex < 1 || lngIndex > MaxRows)
        return 0;
    bool ok = false;
    const double v = txtPercent[size_t(lngIndex - 1)]->text().trimmed().toDouble(&ok);
    return ok ? v : 0;
}

void frmGraphHeight::setHeightPercent(qint32 lngIndex, double value)
{
    if (lngIndex >= 1 && lngIndex <= MaxRows)
        txtPercent[size_t(lngIndex - 1)]->setText(gDoubleToText(value));
}

void frmGraphHeight::cmdSetEven_Click()
{
    // The share is rounded to one decimal, so a column may miss 100 slightly. With five rows and a
    // split at 3, rows 1 and 2 get 50 and rows 3 to 5 get 33.3 each, 99.9 together.
    const auto share = [this](qint32 from, qint32 to) {   // rows from..to, 1-based
        if (to < from)
            return;
        const QString text = gDoubleToText(gRoundHalfEven(100.0 / double(to - from + 1), 1));
        for (qint32 i = from; i <= to; ++i)
            txtPercent[size_t(i - 1)]->setText(text);
    };
    // A split outside 2..count cannot come from the custom graph dialog,
    // which checks it first; it is kept inside the rows all the same.
    if (m_is2Col && m_itemCount >= 2) {
        // qBound needs a lower limit that is not above the upper one, which the count test before
        // it ensures.
        const qint32 k = qBound(2, m_indexFor2Col, m_itemCount);
        share(1, k - 1);
        share(k, m_itemCount);
    } else {
        share(1, m_itemCount);
    }
}

void frmGraphHeight::cmdOK_Click()
{
    // Hidden rows are not checked. A failing row returns before the base handler is reached, so
    // the dialog stays open with the focus on that row.
    for (qint32 i = 0; i < m_itemCount; ++i) {
        QLineEdit *text = txtPercent[size_t(i)];
        const QString msg = gCheckDoubleRange(text->text(), 10, 100);
        if (!msg.isEmpty()) {
            gPlainMsgBox(this, msg, QMessageBox::Information);
            text->setFocus();
            return;
        }
    }
    clsModalDialog::cmdOK_Click();
}
