/*
 * Shows a sensor's logger links for editing, either as three boxes for the first link or as a
 * table with one row per measuring point. LoadPage fills the controls from the sensor it is given,
 * CheckPage judges the three boxes, and CollectPage writes the controls back into a sensor. In the
 * table form the cell texts hold the state between loading and collecting: the accessors that take
 * a row number read and write them, the edit button changes them through a modal dialog, and
 * collecting regroups the rows into links. The controls of the layout not chosen are not built, so
 * their pointers stay null.
 */
#include "sensors/common/widgets/clsLinkPage.h"

#include "sensors/common/widgets/clsSensorPropertyDialog.h"
#include "sensors/common/widgets/modSensorDialogKit.h"

#include "core/KvError.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
#include "core/widgets/modFrmShowModal.h"
#include "core/widgets/modMyAppCombos.h"
#include "core/widgets/modPlainMsgBox.h"
#include "import/clsLinkCh.h"
#include "import/clsLinkChs.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/modSensorLinks.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/widgets/frmSensor_Edit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

clsLinkPage::clsLinkPage(clsSensorPropertyDialog *dialog, Layout layout) : m_dialog(dialog), m_layout(layout)
{
    // The build functions use the frame as parent for their layout and controls, so it has to
    // exist before either runs.
    m_frame = new QGroupBox(QStringLiteral("接続情報設定"), dialog);
    if (layout == SinglePoint)
        myBuildSingle();
    else
        myBuildList();
}

void clsLinkPage::myBuildSingle()
{
    auto *v = new QVBoxLayout(m_frame);
    auto *group = gNamed(new QGroupBox(QStringLiteral("接続情報"), m_frame), "fraLink");
    auto *g = new QGridLayout(group);
    txtLinkSerialNum = gNewPageTextBox(group, "txtLinkSerialNum");
    cmbLinkIsAB = gNamed(new QComboBox(group), "cmbLinkIsAB");
    txtLinkChNum = gNewPageTextBox(group, "txtLinkChNum", QStringLiteral("0123456789"));
    g->addWidget(new QLabel(QStringLiteral("製造番号："), group), 0, 0);
    g->addWidget(txtLinkSerialNum, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("接続ブロック："), group), 1, 0);
    g->addWidget(cmbLinkIsAB, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("接続CH："), group), 2, 0);
    g->addWidget(txtLinkChNum, 2, 1);
    v->addWidget(group);
    v->addStretch(1);
    gFillLoggerTypeCombo(cmbLinkIsAB);
    // This default stays in the box when LoadPage finds no usable link and returns early.
    txtLinkChNum->setText(QStringLiteral("1"));
    // textEdited fires when the user types and not on setText, so filling the box from LoadPage
    // does not count as an edit.
    connect(txtLinkSerialNum, &QLineEdit::textEdited, this, [this] { m_serialEdited = true; });
}

void clsLinkPage::myBuildList()
{
    auto *v = new QVBoxLayout(m_frame);
    cLViewLink = gNamed(new QTreeWidget(m_frame), "cLViewLink");
    cLViewLink->setRootIsDecorated(false);
    cLViewLink->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdLinkInfoEdit = gNamed(new QPushButton(QStringLiteral("接続情報編集(&E)..."), m_frame), "cmdLinkInfoEdit");
    // Qt makes push buttons inside a dialog auto-default; switched off so that Enter does not open
    // the link editor.
    cmdLinkInfoEdit->setAutoDefault(false);
    connect(cmdLinkInfoEdit, &QPushButton::clicked, this, &clsLinkPage::cmdLinkInfoEdit_Click);
    v->addWidget(cLViewLink, 1);
    v->addWidget(cmdLinkInfoEdit, 0, Qt::AlignLeft);
    v->addWidget(
        new QLabel(QStringLiteral("※　複数行を選択すると、選択行すべてに対して同時に編集を行うことができます。"), m_frame));
}

// ---- Single point ----------------------------------------------------------------

QString clsLinkPage::LinkSerialNum() const
{
    return txtLinkSerialNum->text();
}

void clsLinkPage::setLinkSerialNum(const QString &v)
{
    txtLinkSerialNum->setText(v);
}

QString clsLinkPage::LinkIsAB() const
{
    return gGetLoggerTypeIsAB(cmbLinkIsAB);
}

void clsLinkPage::setLinkIsAB(const QString &v)
{
    const QString up = v.toUpper();
    // The index is tied to the order of the combo entries: 1 for A, 2 for B, and 0 for whatever
    // else is given. "b" is raised to "B" and selects 2, while an empty text selects 0.
    cmbLinkIsAB->setCurrentIndex(up == QLatin1String("A") ? 1 : up == QLatin1String("B") ? 2 : 0);
}

qint16 clsLinkPage::LinkChNum() const
{
    // The narrowing to 16 bits loses nothing once CheckPage has passed with a serial entered,
    // since the number then lies in 1 to 99.
    return qint16(gBoxLong(txtLinkChNum));
}

void clsLinkPage::setLinkChNum(qint16 v)
{
    gSetBoxLong(txtLinkChNum, v);
}

// ---- Point list ----------------------------------------------------------------------

QTreeWidgetItem *clsLinkPage::myLinkItem(qint32 lngSensorNum) const
{
    // Rows are numbered from 1 but tree items from 0, so row 1 is item 0, and in a table of three
    // rows the numbers 0 and 4 throw. The null test gives the same error on a page built as
    // SinglePoint.
    if (!cLViewLink || lngSensorNum < 1 || lngSensorNum > cLViewLink->topLevelItemCount())
        throw KvError(KvMsg::IndexOutOfRange());
    return cLViewLink->topLevelItem(lngSensorNum - 1);
}

QString clsLinkPage::LinkSerialNum(qint32 lngSensorNum) const
{
    return myLinkItem(lngSensorNum)->text(2);
}

void clsLinkPage::setLinkSerialNum(qint32 lngSensorNum, const QString &v)
{
    QTreeWidgetItem *item = myLinkItem(lngSensorNum);
    // Pads a short serial with leading zeros to six characters: "123" becomes "000000123" and then
    // "000123". An empty serial stays empty instead of turning into zeros, because an empty cell
    // marks a point without a link.
    item->setText(2, v.isEmpty() ? QString() : (QStringLiteral("000000") + v).right(6));
}

QString clsLinkPage::LinkIsAB(qint32 lngSensorNum) const
{
    return myLinkItem(lngSensorNum)->text(3);
}

void clsLinkPage::setLinkIsAB(qint32 lngSensorNum, const QString &v)
{
    // myCollectList compares the block text exactly, so upper case here lets rows entered as "a"
    // and "A" fall into the same link.
    myLinkItem(lngSensorNum)->setText(3, v.toUpper());
}

qint16 clsLinkPage::LinkChNum(qint32 lngSensorNum) const
{
    const QString text = myLinkItem(lngSensorNum)->text(4);
    // An empty cell and channel 0 stand for each other: the setter below writes 0 as an empty
    // text, and this reads it back as 0.
    if (text.isEmpty())
        return 0;
    const auto v = gTextToInt(text);
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return qint16(*v);
}

void clsLinkPage::setLinkChNum(qint32 lngSensorNum, qint16 v)
{
    myLinkItem(lngSensorNum)->setText(4, v == 0 ? QString() : QString::number(v));
}

// ---- Steps ---------------------------------------------------------------------------

void clsLinkPage::LoadPage(const clsSensor &objWork)
{
    if (m_layout == PointList) {
        myLoadList(objWork);
        return;
    }
    const clsLinkTms &links = *objWork.LinkTms();
    const clsLinkTm *tm = links.Count() > 0 ? links.Item(1) : nullptr;
    // The form shows channel 1 of link 1, so a link without a channel counts as not loaded. The
    // boxes then keep what they hold, and the flag tells myCollectSingle that an empty serial was
    // not a deletion.
    m_loadedLink = tm && tm->LinkChs().Count() > 0;
    m_serialEdited = false;
    if (!m_loadedLink)
        return;
    setLinkSerialNum(tm->LinkSerialNum());
    setLinkIsAB(tm->LinkIsAB());
    setLinkChNum(qint16(tm->LinkChs().Item(1)->LinkChNum()));
}

bool clsLinkPage::CheckPage()
{
    // The table needs no check at this point: its items are not editable in place, and user
    // changes come through the edit dialog.
    if (m_layout == PointList)
        return true;
    const QString serial = LinkSerialNum();
    // Without a serial there is no link to store, so the channel box goes unchecked whatever it
    // holds; myCollectSingle returns before reading it.
    if (serial.isEmpty())
        return true;
    const QString msg = gCheckSerialNumText(serial);
    if (!msg.isEmpty())
        return gFailFieldCheck(m_dialog, msg, txtLinkSerialNum);
    return gRunFieldChecks(m_dialog, {{txtLinkChNum, FieldCheck::Long, 1, 99}});
}

void clsLinkPage::CollectPage(clsSensor &objWork)
{
    if (m_layout == PointList)
        myCollectList(objWork);
    else
        myCollectSingle(objWork);
}

void clsLinkPage::myCollectSingle(clsSensor &objWork)
{
    clsLinkTms &links = *objWork.LinkTms();
    const QString serial = LinkSerialNum();
    // An emptied serial deletes the links if the page opened on a usable link, or if the user
    // typed something and erased it again. If neither happened, both flags are false and the links
    // stay.
    if (serial.isEmpty()) {
        // A page that opened on no usable link and was never typed into
        // leaves the links alone: clearing them would stop imports that a
        // later link still feeds.
        if (m_loadedLink || m_serialEdited)
            links.Clear();
        return;
    }
    // Changes the first link and its first channel and leaves further ones as they are. What is
    // missing is added, the channel under point number 1, just as myCollectList adds channels
    // under the row number.
    clsLinkTm *tm = links.Count() > 0 ? links.Item(1) : links.Add();
    tm->setLinkSerialNum(serial);
    tm->setLinkIsAB(LinkIsAB());
    if (tm->LinkChs().Count() == 0)
        tm->LinkChs().Add(1);
    tm->LinkChs().Item(1)->setLinkChNum(LinkChNum());
}

void clsLinkPage::myLoadList(const clsSensor &objWork)
{
    cLViewLink->clear();
    // The column order is fixed by the row accessors, which address serial, block and channel as
    // columns 2, 3 and 4.
    cLViewLink->setColumnCount(5);
    cLViewLink->setHeaderLabels({QStringLiteral("番号"), QStringLiteral("深度"), QStringLiteral("製造番号"),
                                 QStringLiteral("接続ブロック"), QStringLiteral("接続CH")});
    // The widths are in twips and are converted to pixels below.
    const int widths[] = {600, 900, 1200, 1400, 1000};
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter,
                                    Qt::AlignHCenter};
    for (int c = 0; c < 5; ++c) {
        cLViewLink->setColumnWidth(c, gTwipsToPixels(widths[c]));
        cLViewLink->headerItem()->setTextAlignment(c, aligns[c] | Qt::AlignVCenter);
    }
    // Puts the channels of the links into one list, so that each point can look up its channel by
    // its own number. The list is owned here and freed on return; the texts are copied into the
    // cells before that.
    const std::unique_ptr<clsLinkChs> flat = gFlattenLinkChannels(*objWork.LinkTms());
    const clsSensorParts &parts = *objWork.Parts();
    for (qint32 i = 1; i <= parts.Count(); ++i) {
        // Giving the tree as parent appends the item at once, so it is already row i when the
        // setters below look it up by number.
        auto *item = new QTreeWidgetItem(cLViewLink);
        // Right-aligns the number in three places with spaces: 7 gives "  7" and 12 gives " 12".
        item->setText(0, (QStringLiteral("  ") + QString::number(i)).right(3));
        item->setText(1, gFormatFixed(parts.Item(i)->Depth(), 2) + QStringLiteral("m"));
        for (int c = 0; c < 5; ++c)
            item->setTextAlignment(c, aligns[c] | Qt::AlignVCenter);
        // A point without a channel keeps empty cells, which read back as no serial, no block and
        // channel 0.
        if (const clsLinkCh *ch = flat->ItemFromSensNum(i)) {
            setLinkSerialNum(i, ch->LinkSerialNum());
            setLinkIsAB(i, ch->LinkIsAB());
            setLinkChNum(i, qint16(ch->LinkChNum()));
        }
    }
    if (cLViewLink->topLevelItemCount() > 0) {
        cLViewLink->setCurrentItem(cLViewLink->topLevelItem(0));
        cLViewLink->topLevelItem(0)->setSelected(true);
    }
}

void clsLinkPage::cmdLinkInfoEdit_Click()
{
    if (!cLViewLink)
        return;
    // The rows are gathered from top to bottom, whatever order they were clicked in, and the
    // channels are handed out in that order below.
    std::vector<qint32> rows;
    for (qint32 i = 1; i <= cLViewLink->topLevelItemCount(); ++i)
        if (cLViewLink->topLevelItem(i - 1)->isSelected())
            rows.push_back(i);
    QString serial;
    QString isAB;
    qint16 ch = 0;
    // The first selected row supplies the starting values for the whole selection. With nothing
    // selected the dialog opens on blanks and its result changes no row.
    if (!rows.empty()) {
        serial = LinkSerialNum(rows.front());
        isAB = LinkIsAB(rows.front());
        ch = LinkChNum(rows.front());
    }
    struct Edit
    {
        // Starts as true so that the default Edit, handed to gShowModal as its last argument,
        // leaves the rows untouched.
        bool cancelled = true;
        QString serial;
        QString isAB;
        qint32 startCh = 0;
        qint16 inputMode = 0;
    };
    const Edit e = gShowModal<frmSensor_Edit>(
        m_dialog,
        [&](frmSensor_Edit &d) {
            d.SetEditMode(QStringLiteral("LINK"));
            if (auto *box = d.findChild<QLineEdit *>(QStringLiteral("txtLinkSerialNum")))
                box->setText(serial);
            d.setLinkIsAB(isAB);
            // Channel 0 stands for an empty cell, so numbering is offered from 1 instead.
            d.setLinkStartCh(ch == 0 ? qint16(1) : ch);
        },
        [](frmSensor_Edit &d) {
            Edit r;
            r.cancelled = d.IsCancel();
            if (!r.cancelled) {
                if (auto *box = d.findChild<QLineEdit *>(QStringLiteral("txtLinkSerialNum")))
                    r.serial = box->text();
                r.isAB = d.LinkIsAB();
                r.startCh = d.LinkStartCh();
                r.inputMode = d.InputMode();
            }
            return r;
        },
        Edit{});
    if (e.cancelled)
        return;
    // Hands out channels upwards, in steps of 2 for input mode 1 and of 1 otherwise. Starting at
    // 97 with mode 1, three rows get 97, 99 and then 1, since 101 is past the limit of 99. Once
    // past it, c no longer moves, so the remaining rows get 1 too, and a single warning follows
    // the loop.
    qint32 c = e.startCh;
    bool overflow = false;
    for (qint32 i : rows) {
        setLinkSerialNum(i, e.serial);
        // A block means nothing without a serial, so clearing the serial clears both.
        setLinkIsAB(i, e.serial.isEmpty() ? QString() : e.isAB);
        if (c <= 99) {
            setLinkChNum(i, qint16(c));
            c += e.inputMode == 1 ? 2 : 1;
        } else {
            setLinkChNum(i, 1);
            overflow = true;
        }
    }
    if (overflow)
        gPlainMsgBox(m_dialog,
                     QStringLiteral("接続チャンネルの自動入力途中で、") + kCrLf +
                         QStringLiteral("チャンネル番号が設定可能な最大チャンネル番号を超えました。"),
                     QMessageBox::Warning);
}

void clsLinkPage::myCollectList(clsSensor &objWork)
{
    clsLinkTms &links = *objWork.LinkTms();
    // Empties the channels but keeps the links for now, so that a link still named by a row is
    // reused as the same object rather than created anew.
    for (clsLinkTm *tm : links)
        tm->LinkChs().Clear();
    // Stops at the smaller count, because a row number past the table would throw in myLinkItem.
    const qint32 n = std::min(objWork.Parts()->Count(), qint32(cLViewLink->topLevelItemCount()));
    for (qint32 i = 1; i <= n; ++i) {
        const QString serial = LinkSerialNum(i);
        const QString isAB = LinkIsAB(i);
        clsLinkTm *target = nullptr;
        // Rows with the same serial and block share one link: two rows with "000123" and A give
        // one link with two channels, and a row with "000123" and B starts another.
        for (clsLinkTm *tm : links)
            if (tm->LinkSerialNum() == serial && tm->LinkIsAB() == isAB) {
                target = tm;
                break;
            }
        if (!target) {
            // A row without a serial never creates a link; it is left out unless a link with the
            // same empty serial and block already exists.
            if (serial.isEmpty())
                continue;
            target = links.Add();
            target->setLinkSerialNum(serial);
            target->setLinkIsAB(isAB);
        }
        // The row number goes in as the point number, by which myLoadList finds the channel again
        // through ItemFromSensNum.
        target->LinkChs().Add(i)->setLinkChNum(LinkChNum(i));
    }
    // Drops the links that no row named. Removing a link shifts the numbers after it, so the scan
    // starts over after each removal and ends with a pass that finds no empty link.
    for (bool removed = true; removed;) {
        removed = false;
        for (qint32 k = 1; k <= links.Count(); ++k)
            if (links.Item(k)->LinkChs().Count() == 0) {
                links.Remove(k);
                removed = true;
                break;
            }
    }
    links.Sort();
}
