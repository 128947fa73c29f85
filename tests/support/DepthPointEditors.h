#pragma once

// Answers for the value editor (frmSensor_Edit) that the multi-point
// property dialogs open (the depth series, the bulk link and value edits),
// and the selection of list rows to edit in bulk.

#include "ModalDriver.h"
#include "model/widgets/frmSensor_Edit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTreeWidget>

#include <initializer_list>

// Answers the depth-series editor with start, end and pitch.
inline void answerDepthSeries(const QString &start, const QString &end, const QString &pitch)
{
    gOnNextModal("frmSensor_Edit", [=](QWidget *w) {
        w->findChild<QLineEdit *>("txtStart")->setText(start);
        w->findChild<QLineEdit *>("txtEnd")->setText(end);
        w->findChild<QLineEdit *>("txtPitch")->setText(pitch);
        w->findChild<QPushButton *>("cmdOK")->click();
    });
}

struct LinkInput
{
    QString serial;
    QString block;
    QString startCh;
    bool stepTwo = false;
};

// Answers the link editor; gives back what it showed at opening.
inline void answerLinkEditor(const LinkInput &in, LinkInput *shown = nullptr)
{
    gOnNextModal("frmSensor_Edit", [=](QWidget *w) {
        auto *e = static_cast<frmSensor_Edit *>(w);
        auto *serial = w->findChild<QLineEdit *>("txtLinkSerialNum");
        if (shown)
            *shown = LinkInput{serial->text(), e->LinkIsAB(), QString::number(e->LinkStartCh()), false};
        serial->setText(in.serial);
        e->setLinkIsAB(in.block);
        w->findChild<QLineEdit *>("txtLinkStartCh")->setText(in.startCh);
        w->findChild<QRadioButton *>(in.stepTwo ? "optInputMode_1" : "optInputMode_0")->setChecked(true);
        w->findChild<QPushButton *>("cmdOK")->click();
    });
}

// Answers the next bulk value editor: records the value it opened with and
// types `typed` (or cancels when it is empty).
inline void answerBulkEditor(const QString &typed, QString *shown = nullptr)
{
    gOnNextModal("frmSensor_Edit", [=](QWidget *w) {
        auto *box = w->findChild<QLineEdit *>("txtAny");
        if (shown)
            *shown = box->text();
        if (typed.isEmpty()) {
            w->findChild<QPushButton *>("cmdCancel")->click();
            return;
        }
        box->setText(typed);
        w->findChild<QPushButton *>("cmdOK")->click();
    });
}

// Selects these rows (1-based) of the list, and only them.
inline void selectRows(QTreeWidget *list, std::initializer_list<int> rows)
{
    list->clearSelection();
    for (int r : rows)
        list->topLevelItem(r - 1)->setSelected(true);
}
