/*
 * Adds a unit label, list and note to the option group of the single-point base page, and moves
 * the unit code between that list and a sensor through the read and write functions of m_choice. A
 * load sets the list and then announces the code through onUnitShown; a collect writes the code
 * back only while the list is enabled. Item and code lists run in parallel, so they must have the
 * same order.
 */
#include "sensors/common/widgets/clsUnitBasePage.h"

#include "sensors/common/widgets/modSensorDialogKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>

clsUnitBasePage::clsUnitBasePage(clsSensorPropertyDialog *dialog, const Options &options, UnitChoice choice)
    : clsSinglePointBasePage(dialog, options), m_choice(std::move(choice))
{
    QGroupBox *group = myOptionGroup();
    m_label = gNamed(new QLabel(QStringLiteral("単位："), group), m_choice.labelName);
    m_combo = gNamed(new QComboBox(group), m_choice.comboName);
    m_combo->addItems(m_choice.items);
    m_combo->setCurrentIndex(0);
    m_label->setEnabled(false);
    m_combo->setEnabled(false);
    auto *note = gNamed(
        new QLabel(QStringLiteral("単位はセンサの新規登録時のみ選択可能で、その後は変更できません。"), group), "Label11");
    note->setWordWrap(true);
    QPalette p = note->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(p);
    myOptionLayout()->addWidget(m_label, 0, 0);
    myOptionLayout()->addWidget(m_combo, 0, 1);
    myOptionLayout()->addWidget(note, 1, 0, 1, 5);
    // Connected after the first index is set, so building the page announces nothing. Index -1,
    // nothing selected, is skipped.
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < m_choice.codes.size() && onUnitShown)
            onUnitShown(m_choice.codes[i]);
    });
}

qint32 clsUnitBasePage::Unit() const
{
    const int i = m_combo->currentIndex();
    // With codes {0, 1, 2}, setUnit(7) leaves index -1 and this returns m_loaded, 7.
    return i >= 0 && i < m_choice.codes.size() ? m_choice.codes[i] : m_loaded;
}

void clsUnitBasePage::setUnit(qint32 v)
{
    m_loaded = v;
    m_combo->setCurrentIndex(int(m_choice.codes.indexOf(v)));
}

void clsUnitBasePage::SetChoosable(bool on)
{
    m_label->setEnabled(on);
    m_combo->setEnabled(on);
}

void clsUnitBasePage::ShowUnitOf(const clsSensor &objWork)
{
    if (onUnitShown)
        onUnitShown(m_choice.read(objWork));
}

void clsUnitBasePage::myLoadExtra(const clsSensor &objWork)
{
    setUnit(m_choice.read(objWork));
    // Needed besides setUnit: the list signals only a changed index, and a code without an item is
    // not announced by the handler.
    ShowUnitOf(objWork);
}

void clsUnitBasePage::myCollectExtra(clsSensor &objWork)
{
    if (m_combo->isEnabled())
        m_choice.write(objWork, Unit());
}
