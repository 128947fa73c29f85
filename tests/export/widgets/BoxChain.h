#pragma once

// Answers the next plain message boxes in turn, each with its button, and
// keeps their texts (line breaks as "\n").

#include "ModalDriver.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>

#include <memory>
#include <vector>

inline void gAnswerBoxes(std::vector<int> buttons, QStringList *texts)
{
    if (buttons.empty())
        return;
    const int button = buttons.front();
    buttons.erase(buttons.begin());
    gOnNextModal(QStringLiteral("kvPlainMsgBox"), [button, buttons, texts](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (texts)
            texts->append(box->text());
        if (QAbstractButton *b = box->button(QMessageBox::StandardButton(button)))
            b->click();
        else
            box->hide();
        gAnswerBoxes(buttons, texts);
    });
}
