/*
 * Builds a two-page modal dialog and moves one export item through it. The constructor fills the
 * kind combo, whose index signal refills the sensor lists; InitDialog copies the item's values
 * into the controls, and cmdOK_Click checks the input and writes it back. Between those two calls
 * the user's choices live in the controls alone, with GetTalven mirroring some of them into a
 * scratch object. InitDialog has to run before OK, because it sets the item pointer that the OK
 * path dereferences.
 */
#include "export/widgets/frmExportManyTalv_EditItem.h"

#include "core/modDateText.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "export/clsExportChild.h"
#include "export/clsExportEngine.h"
#include "export/clsExportItem.h"
#include "export/clsExportType.h"
#include "export/widgets/modExportListView.h"
#include "model/clsExtractData.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "model/widgets/clsIntervalBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Whether the kind's lists offer the sensor (its type's descriptor says).
bool isListed(const clsSensor &sensor, qint32 kind)
{
    // A sensor whose type has no descriptor is listed under no kind.
    const SensorTypeInfo *type = gSensorTypeInfo(sensor.SensorType());
    return type && type->IsTalvenKind(kind);
}

QTreeWidget *newSensorList(QWidget *parent, const char *name)
{
    QTreeWidget *list =
        gNewExportListView(parent, false, {{"フォルダ名", 2200}, {"センサ名", 2200}, {"センサタイプ", 1400}});
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

// The sensor's ID is stored as user data in column 0 of each row, so rows are matched by ID and
// not by the names shown, which may repeat. A null row gives an empty key.
QString keyOf(const QTreeWidgetItem *row)
{
    return row ? row->data(0, Qt::UserRole).toString() : QString();
}

// Null is a normal result here: the lists are filled without a selection, so nothing is selected
// until the user or mySelectKey picks a row.
QTreeWidgetItem *selectedRow(QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> sel = list->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

} // namespace

frmExportManyTalv_EditItem::frmExportManyTalv_EditItem(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmExportManyTalv_EditItem"));

    auto *fraTab = new QFrame(this);
    fraTab->setObjectName(QStringLiteral("fraTab"));
    auto *tabGroup = new QButtonGroup(this);
    auto *tabRow = new QHBoxLayout(fraTab);
    const char *pages[2] = {"基本設定", "出力条件"};
    const char *pageTitles[2] = {"基本設定", "出力条件の設定"};
    for (int i = 0; i < 2; ++i) {
        optTab[size_t(i)] = new QRadioButton(QString::fromUtf8(pages[i]), fraTab);
        optTab[size_t(i)]->setObjectName(QStringLiteral("optTab_") + QString::number(i));
        // The group id equals the page index, so the click handler can pass it straight on to
        // myShowPage.
        tabGroup->addButton(optTab[size_t(i)], i);
        tabRow->addWidget(optTab[size_t(i)]);
        fraPage[size_t(i)] = new QGroupBox(QString::fromUtf8(pageTitles[i]), this);
        fraPage[size_t(i)]->setObjectName(QStringLiteral("fraPage_") + QString::number(i));
    }
    tabRow->addStretch();
    // idClicked comes from user clicks and not from setChecked, so myShowPage can check the button
    // itself without being called again from here.
    connect(tabGroup, &QButtonGroup::idClicked, this, [this](int i) {
        if (i != m_curPage)
            myShowPage(i);
    });

    // Page 0.
    QGroupBox *p0 = fraPage[0];
    auto *frame2 = new QGroupBox(QStringLiteral("出力ファイル名"), p0);
    frame2->setObjectName(QStringLiteral("Frame2"));
    txtFileName = new QLineEdit(frame2);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    gSelectAllTextOnFocus(txtFileName);
    auto *nameRow = new QHBoxLayout(frame2);
    nameRow->addWidget(gNewLabel(frame2, QStringLiteral("Label3"), QStringLiteral("ファイル名：")));
    nameRow->addWidget(txtFileName, 1);

    auto *frame1 = new QGroupBox(QStringLiteral("出力データ"), p0);
    frame1->setObjectName(QStringLiteral("Frame1"));
    lblTalvenSensorType = gNewLabel(frame1, QStringLiteral("lblTalvenSensorType"), QStringLiteral("TALVENファイル形式："));
    cmbTalvenSensorType = new QComboBox(frame1);
    cmbTalvenSensorType->setObjectName(QStringLiteral("cmbTalvenSensorType"));
    // The N/R buttons, the page buttons and the date formats each have a group of their own, so a
    // choice in one set does not uncheck a button in another.
    auto *nrGroup = new QButtonGroup(this);
    optDstN = new QRadioButton(QStringLiteral("N値として出力"), frame1);
    optDstN->setObjectName(QStringLiteral("optDstN"));
    optDstR = new QRadioButton(QStringLiteral("R値として出力"), frame1);
    optDstR->setObjectName(QStringLiteral("optDstR"));
    nrGroup->addButton(optDstN);
    nrGroup->addButton(optDstR);
    // The default is set before the combo is filled, because the first kind change already reads
    // these buttons through GetTalven. The same holds for the date format below.
    optDstN->setChecked(true);
    lblSensorListX = gNewLabel(frame1, QStringLiteral("lblSensorListX"), QStringLiteral("センサ選択"));
    cLViewX = newSensorList(frame1, "cLViewX");
    lblSensorListY = gNewLabel(frame1, QStringLiteral("lblSensorListY"), QStringLiteral("Y方向のセンサを選択"));
    cLViewY = newSensorList(frame1, "cLViewY");
    for (QTreeWidget *l : {cLViewX, cLViewY})
        l->setMinimumSize(gTwipsToPixels(6000, logicalDpiX()), gTwipsToPixels(1800, logicalDpiY()));
    auto *g1 = new QGridLayout(frame1);
    g1->addWidget(lblTalvenSensorType, 0, 0);
    g1->addWidget(cmbTalvenSensorType, 0, 1);
    g1->addWidget(optDstN, 0, 2);
    g1->addWidget(optDstR, 0, 3);
    g1->addWidget(lblSensorListX, 1, 0, 1, 4);
    g1->addWidget(cLViewX, 2, 0, 1, 4);
    g1->addWidget(lblSensorListY, 3, 0, 1, 4);
    g1->addWidget(cLViewY, 4, 0, 1, 4);
    lblMemo = gNewLabel(p0, QStringLiteral("lblMemo"), QString());
    auto *l0 = new QVBoxLayout(p0);
    l0->addWidget(frame2);
    l0->addWidget(frame1, 1);
    l0->addWidget(lblMemo);

    // Page 1.
    QGroupBox *p1 = fraPage[1];
    fraInterval = new clsIntervalBox(clsIntervalBox::Pickers::DateAndHour, p1);
    fraInterval->setIntervalUnit(0);
    auto *fraFormat = new QGroupBox(QStringLiteral("日付形式"), p1);
    fraFormat->setObjectName(QStringLiteral("fraFormat"));
    auto *formatGroup = new QButtonGroup(this);
    auto *lf = new QVBoxLayout(fraFormat);
    const char *formats[3] = {"年／月／日、時：分", "年／月／日、時", "年／月／日"};
    for (int i = 0; i < 3; ++i) {
        optDateTimeFormat[size_t(i)] = new QRadioButton(QString::fromUtf8(formats[i]), fraFormat);
        optDateTimeFormat[size_t(i)]->setObjectName(QStringLiteral("optDateTimeFormat_") + QString::number(i));
        formatGroup->addButton(optDateTimeFormat[size_t(i)], i);
        lf->addWidget(optDateTimeFormat[size_t(i)]);
    }
    optDateTimeFormat[0]->setChecked(true);
    auto *l1 = new QVBoxLayout(p1);
    l1->addWidget(gNewLabel(p1, QStringLiteral("Label5"), QStringLiteral("エクスポートするデータの条件を設定してください。")));
    l1->addWidget(fraInterval);
    l1->addWidget(fraFormat);
    l1->addStretch();

    cmdOK = myNewOKButton(QStringLiteral("追加(&O)"));
    QPushButton *cancel = myNewCancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraTab);
    // The two pages share one place.
    auto *pageArea = new QGridLayout;
    pageArea->addWidget(fraPage[0], 0, 0);
    pageArea->addWidget(fraPage[1], 0, 0);
    layout->addLayout(pageArea, 1);
    layout->addLayout(gNewButtonRow({cmdOK, cancel}));

    // The kinds, each with its number; choosing one runs the kind change.
    connect(cmbTalvenSensorType, &QComboBox::currentIndexChanged, this, [this] { myKindChanged(); });
    // The signal is connected before this loop on purpose. Adding the first entry to an empty
    // combo makes it current, so myKindChanged runs for kind 0 and fills the lists. The number is
    // stored as item data, which TalvenSensorType reads back.
    for (qint32 k = 0; k < clsTalvenSensor::KindCount; ++k) {
        clsTalvenSensor kind;
        kind.setSensorType(k);
        cmbTalvenSensorType->addItem(kind.SensorTypeName(), k);
    }
    cmbTalvenSensorType->setCurrentIndex(0);
    // Checking the button in code does not emit idClicked, so the page has to be shown by a call
    // of its own.
    optTab[0]->setChecked(true);
    myShowPage(0);
    gSetupDialogFrame(this, QStringLiteral("出力ファイルの新規追加"));
    setSizeGripEnabled(true);
}

frmExportManyTalv_EditItem::~frmExportManyTalv_EditItem() = default;

// Page visibility, the tab button and m_curPage change together here. Callers that jump back to
// page 0 after a failed check therefore leave the tab buttons in step with the page.
void frmExportManyTalv_EditItem::myShowPage(int page)
{
    fraPage[0]->setVisible(page == 0);
    fraPage[1]->setVisible(page == 1);
    optTab[size_t(page)]->setChecked(true);
    m_curPage = qint16(page);
}

// Copies the kind, N/R and date format from the controls into m_talven and returns a reference to
// that one object. A later call overwrites what an earlier reference shows, so keep a copy if the
// old values must outlast a change of the controls.
const clsTalvenSensor &frmExportManyTalv_EditItem::GetTalven()
{
    m_talven.setSensorType(TalvenSensorType());
    m_talven.setNR(TalvenNR());
    m_talven.setDateTimeFormat(TalvenDateTimeFormat());
    return m_talven;
}

// Reached through the combo's index signal, so also from setTalvenSensorType when the index really
// changes. It rebuilds both lists and thereby drops their selections, which means sensors must be
// selected after the kind has been set.
void frmExportManyTalv_EditItem::myKindChanged()
{
    const clsTalvenSensor &kind = GetTalven();
    optDstN->setVisible(kind.IsUseNR());
    optDstR->setVisible(kind.IsUseNR());
    const bool twoWay = kind.Is2Way();
    lblSensorListX->setText(twoWay ? QStringLiteral("X方向のセンサ選択") : QStringLiteral("センサ選択"));
    lblSensorListY->setVisible(twoWay);
    cLViewY->setVisible(twoWay);
    // A rain kind cannot open the conditions page. On OK, kinds 8 and 9 take their conditions from
    // constants instead of from that page.
    optTab[1]->setEnabled(!kind.IsRain());

    // Both lists are filled without a selection.
    cLViewX->clear();
    cLViewY->clear();
    const QIcon icon = gMainImage(QStringLiteral("IMG_SQR_BLUE"));
    QList<QTreeWidgetItem *> xs;
    QList<QTreeWidgetItem *> ys;
    for (const clsSensor *s : gSensors) {
        if (!isListed(*s, kind.SensorType()))
            continue;
        // A sensor whose folder is not found is still offered, with an empty folder cell.
        const clsFolder *folder = gFolders.Item(s->FolderID());
        const QStringList cells{folder ? folder->Name() : QString(), s->Name(), s->SensorTypeName()};
        auto *row = new QTreeWidgetItem(cells);
        row->setIcon(0, icon);
        row->setData(0, Qt::UserRole, s->SensorID());
        xs.append(row);
        // A tree item can belong to one tree only, so the Y list gets a clone, which carries the
        // cells, the icon and the key. For a one-way kind ys stays empty, and so does the hidden Y
        // list.
        if (twoWay)
            ys.append(row->clone());
    }
    cLViewX->addTopLevelItems(xs);
    cLViewY->addTopLevelItems(ys);
    cLViewX->clearSelection();
    cLViewY->clearSelection();
}

// Loads either a fresh item or the caller's item into the controls. The caller keeps ownership of
// an item it passes in and must keep it alive while the dialog uses it, since only the pointer is
// stored.
void frmExportManyTalv_EditItem::InitDialog(clsExportItem *item, bool isUseSensorOption)
{
    const bool isNew = item == nullptr;
    if (isNew) {
        m_newItem = std::make_unique<clsExportItem>();
        m_item = m_newItem.get();
        setWindowTitle(QStringLiteral("出力ファイルの新規追加"));
        cmdOK->setText(QStringLiteral("追加(&O)"));
        lblMemo->setText(QStringLiteral("エクスポートするデータとファイル名を設定してください。"));
    } else {
        // An item left from an earlier call is dropped. While editing, m_newItem has to be null,
        // because the tests for a new file and TakeItem tell the two cases apart by it.
        m_newItem.reset();
        m_item = item;
        setWindowTitle(QStringLiteral("出力ファイルの編集"));
        cmdOK->setText(QStringLiteral("設定(&O)"));
        lblMemo->setText(QStringLiteral("編集時はTALVENファイル形式と選択センサは変更できません。"));
    }
    // The kind goes first: changing it refills the lists and clears their selections, so selecting
    // the sensors before this would be undone.
    setTalvenSensorType(m_item->Talven().SensorType());
    setTalvenNR(m_item->Talven().NR());
    const clsExportChilds &childs = m_item->Childs();
    // Children are counted from 1: the first holds the X sensor or the only sensor, the second the
    // Y sensor.
    if (childs.Count() >= 1)
        mySelectKey(cLViewX, childs.Item(1)->Sensor()->SensorID());
    if (childs.Count() >= 2)
        mySelectKey(cLViewY, childs.Item(2)->Sensor()->SensorID());
    txtFileName->setText(m_item->FileName());
    if (childs.Count() >= 1 && childs.Item(1)->Types().Count() >= 1)
        fraInterval->ReadExtractSetting(childs.Item(1)->Types().Item(1)->Extract());
    setTalvenDateTimeFormat(m_item->Talven().DateTimeFormat());
    // The editing branch of cmdOK_Click does not write the kind or the sensors back, so their
    // controls are locked to match. N/R, the name and the conditions are not locked here.
    for (QWidget *w : std::initializer_list<QWidget *>{lblTalvenSensorType, cmbTalvenSensorType, cLViewX, cLViewY,
                                                        lblSensorListX, lblSensorListY})
        w->setEnabled(isNew);
    m_isUseSensorOption = isUseSensorOption;
}

std::unique_ptr<clsExportItem> frmExportManyTalv_EditItem::TakeItem()
{
    // Once ownership leaves, GetItem must not keep pointing at the item, so m_item is cleared.
    // While editing, m_newItem is null and differs from m_item, so m_item stays and the caller
    // receives null.
    if (m_newItem.get() == m_item)
        m_item = nullptr;
    return std::move(m_newItem);
}

// Selects the first row with the key and scrolls to it. If no row has the key, the selection is
// left as it was, so after a refill nothing is selected.
void frmExportManyTalv_EditItem::mySelectKey(QTreeWidget *list, const QString &key)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        if (keyOf(row) == key) {
            list->clearSelection();
            list->setCurrentItem(row);
            row->setSelected(true);
            list->scrollToItem(row);
            return;
        }
    }
}

clsSensor *frmExportManyTalv_EditItem::mySelectedSensor(QTreeWidget *list) const
{
    const QTreeWidgetItem *row = selectedRow(list);
    return row ? gSensors.Item(keyOf(row)) : nullptr;
}

qint32 frmExportManyTalv_EditItem::TalvenSensorType() const
{
    return cmbTalvenSensorType->currentData().toInt();
}

// A kind that the combo does not offer leaves the current entry in place. Setting the entry that
// is already current emits no signal, so the lists are not refilled in that case.
void frmExportManyTalv_EditItem::setTalvenSensorType(qint32 kind)
{
    const int i = cmbTalvenSensorType->findData(kind);
    if (i >= 0)
        cmbTalvenSensorType->setCurrentIndex(i);
}

QString frmExportManyTalv_EditItem::TalvenNR() const
{
    return optDstN->isChecked() ? QStringLiteral("N") : QStringLiteral("R");
}

// The comparison is exact: "N" checks the N button, and any other text, an empty one or "n"
// included, checks R.
void frmExportManyTalv_EditItem::setTalvenNR(const QString &nr)
{
    (nr == QLatin1String("N") ? optDstN : optDstR)->setChecked(true);
}

// The interval accessors keep no state in the dialog. The values live in fraInterval and reach an
// item only when cmdOK_Click calls WriteExtractSetting.
bool frmExportManyTalv_EditItem::IsUseInterval() const { return fraInterval->IsUseInterval(); }
qint16 frmExportManyTalv_EditItem::Interval() const { return fraInterval->Interval(); }
void frmExportManyTalv_EditItem::setInterval(qint16 minutes) { fraInterval->setInterval(minutes); }
qint16 frmExportManyTalv_EditItem::IntervalUnit() const { return fraInterval->IntervalUnit(); }
void frmExportManyTalv_EditItem::setIntervalUnit(qint16 unit) { fraInterval->setIntervalUnit(unit); }
QDateTime frmExportManyTalv_EditItem::BaseTime() const { return fraInterval->BaseTime(); }
void frmExportManyTalv_EditItem::setBaseTime(const QDateTime &value) { fraInterval->setBaseTime(value); }
QDateTime frmExportManyTalv_EditItem::BaseDateTime() const { return fraInterval->BaseDateTime(); }
void frmExportManyTalv_EditItem::setBaseDateTime(const QDateTime &value) { fraInterval->setBaseDateTime(value); }
bool frmExportManyTalv_EditItem::BaseDateTimeIsDateOnly() const { return fraInterval->BaseDateTimeIsDateOnly(); }

void frmExportManyTalv_EditItem::setBaseDateTimeIsDateOnly(bool value)
{
    fraInterval->setBaseDateTimeIsDateOnly(value);
}

// The result is the index of the checked button; 2 is also the answer if none is checked.
qint32 frmExportManyTalv_EditItem::TalvenDateTimeFormat() const
{
    if (optDateTimeFormat[0]->isChecked())
        return 0;
    if (optDateTimeFormat[1]->isChecked())
        return 1;
    return 2;
}

// Keeps the array index in range: 0 and 1 choose their own buttons, and everything else falls to
// the third, so both 5 and -1 give format 2.
void frmExportManyTalv_EditItem::setTalvenDateTimeFormat(qint32 format)
{
    optDateTimeFormat[format == 0 || format == 1 ? size_t(format) : 2]->setChecked(true);
}

// Turns the name check into one message, where an empty message means that the name is accepted. A
// blank name gets its own text and is not passed on to OutputFileNameMessage.
bool frmExportManyTalv_EditItem::myCheckInput()
{
    const QString name = txtFileName->text();
    // The extension OK gives the name: the shown kind's for a new file.
    const bool isNew = m_newItem && m_newItem.get() == m_item;
    const QString extension = isNew ? GetTalven().FileExt() : m_item->Talven().FileExt();
    const QString msg = gIsBlankText(name) ? QStringLiteral("ファイル名が入力されていません！")
                                           : clsExportEngine::OutputFileNameMessage(name, extension);
    if (msg.isEmpty())
        return true;
    // The name field is on page 0 and cannot take the focus while that page is hidden, so the page
    // is switched first.
    myShowPage(0);
    gPlainMsgBox(this, msg, QMessageBox::Information);
    txtFileName->setFocus();
    return false;
}

// Works in two stages: first the checks, each of which returns with the item unchanged, then the
// writing. The base handler is called last, so it is reached only with accepted input. A new check
// belongs before the first write, or a refusal would leave the item half changed.
void frmExportManyTalv_EditItem::cmdOK_Click()
{
    const bool isNew = m_newItem && m_newItem.get() == m_item;
    const clsTalvenSensor &shown = GetTalven();
    const QTreeWidgetItem *x = selectedRow(cLViewX);
    // For a one-way kind y stays null, which also skips the comparison of the two sensors further
    // down.
    const QTreeWidgetItem *y = shown.Is2Way() ? selectedRow(cLViewY) : nullptr;
    // Both sensor lists are on page 0, so it is shown before the message and before the focus
    // moves to the list concerned.
    auto refuse = [this](QTreeWidget *focus, const QString &msg) {
        myShowPage(0);
        gPlainMsgBox(this, msg, QMessageBox::Information);
        focus->setFocus();
    };
    if (!x) {
        refuse(cLViewX, QStringLiteral("センサが選択されていません。"));
        return;
    }
    // A new two-way file needs its Y sensor too.
    if (isNew && shown.Is2Way() && !y) {
        refuse(cLViewY, QStringLiteral("センサが選択されていません。"));
        return;
    }
    if (y && keyOf(x) == keyOf(y)) {
        refuse(cLViewX, QStringLiteral("X方向とY方向で同じセンサが選択されています。"));
        return;
    }
    if (!myCheckInput())
        return;
    clsSensor *xSensor = nullptr;
    clsSensor *ySensor = nullptr;
    if (isNew) {
        // The rows hold only IDs, so the sensors themselves are looked up now. A failed lookup is
        // refused here, while the item is still unchanged.
        xSensor = gSensors.Item(keyOf(x));
        ySensor = y ? gSensors.Item(keyOf(y)) : nullptr;
        if (!xSensor || (shown.Is2Way() && !ySensor)) {
            refuse(cLViewX, QStringLiteral("センサが選択されていません。"));
            return;
        }
    }

    // Every check has passed: the item changes from here on.
    clsExportType *xType = nullptr;
    clsExportType *yType = nullptr;
    clsExportChilds &childs = m_item->Childs();
    if (isNew) {
        const qint32 kind = shown.SensorType();
        m_item->Talven().setSensorType(kind);
        // AddEx returns the data type it added, and the pointer is kept because the extraction
        // settings are written through it below. Kinds 8 and 9 differ from the others only in the
        // number passed with the sensor.
        if (kind == 8) {
            xType = childs.AddEx(xSensor, 2);
        } else if (kind == 9) {
            xType = childs.AddEx(xSensor, 3);
        } else {
            xType = childs.AddEx(xSensor, 1);
            if (shown.Is2Way())
                yType = childs.AddEx(ySensor, 1);
        }
    } else {
        // Editing reuses the types already in the item. Where a child or its type is absent the
        // pointer stays null, and the writes below skip it.
        if (childs.Count() >= 1 && childs.Item(1)->Types().Count() >= 1)
            xType = childs.Item(1)->Types().Item(1);
        // A two-way file whose Y sensor is gone keeps its one child.
        if (m_item->Talven().Is2Way() && childs.Count() >= 2 && childs.Item(2)->Types().Count() >= 1)
            yType = childs.Item(2)->Types().Item(1);
    }
    // Read from the item and not from the combo, so an edited file keeps its stored kind even if
    // the combo does not offer it. For a new file the kind was stored just above.
    const qint32 kind = m_item->Talven().SensorType();
    // These two kinds ignore the conditions page. Kind 8 gets an interval of 60 minutes and format
    // 1, date with hour; kind 9 gets 1440 minutes, which is one day, and format 2, date only.
    // Anything set in fraInterval is not written for them.
    if (kind == 8 || kind == 9) {
        if (xType) {
            clsExtractData &e = xType->Extract();
            e.setIsUseInterval(true);
            e.setInterval(kind == 8 ? 60 : 1440);
            e.setBaseTime(*gMakeDateTime(1900, 1, 1, 0, 0));
            e.setBaseDateTime(*gMakeDateTime(2000, 1, 1, 0, 0));
        }
        m_item->Talven().setDateTimeFormat(kind == 8 ? 1 : 2);
    } else {
        if (xType)
            fraInterval->WriteExtractSetting(xType->Extract());
        // One interval box serves both directions, so X and Y get the same settings. That is why
        // InitDialog reads the box from the first child alone.
        if (yType)
            fraInterval->WriteExtractSetting(yType->Extract());
        m_item->Talven().setDateTimeFormat(TalvenDateTimeFormat());
    }
    // The extension is asked of the item's own kind, so this has to come after the kind is stored
    // for a new file. It then matches the extension that myCheckInput tested.
    m_item->SetFileName(txtFileName->text(), m_item->Talven().FileExt());
    // Written for kinds without N/R as well; their buttons are hidden, and the state they last had
    // is stored.
    m_item->Talven().setNR(TalvenNR());
    clsModalDialog::cmdOK_Click();
}
