#pragma once

// The small pieces that every page of a sensor property dialog builds on:
// named controls, text boxes with their key filter and select-all, colour
// swatches, the selection of lists, the typed values of text boxes, and
// the check of a page's fields in order (the first failure shows its message, takes the focus
// into its box and stops the check).

#include <QList>
#include <QString>

#include <initializer_list>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

template <class W>
W *gNamed(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A text box that selects its text on focus; with `allowed` set, only those
// characters can be typed (Backspace and the editing keys always pass).
QLineEdit *gNewPageTextBox(QWidget *parent, const char *name, const QString &allowed = QString());
// A colour swatch: a flat button showing a COLORREF colour.
QPushButton *gNewColorSwatch(QWidget *parent, const char *name);
qint32 gSwatchColor(const QPushButton *swatch);
void gSetSwatchColor(QPushButton *swatch, qint32 colorRef);
// Opens the colour dialog on the swatch's colour; a chosen colour replaces it.
void gPickSwatchColor(QWidget *owner, QPushButton *swatch);

// The value of a text box; a text that does not convert throws KvError.
double gBoxDouble(const QLineEdit *box);
// Rounded half to even.
qint32 gBoxLong(const QLineEdit *box);
// Numbers written into text boxes: the shortest plain form (0.1, 10, -99999).
void gSetBoxDouble(QLineEdit *box, double v);
void gSetBoxLong(QLineEdit *box, qint32 v);

// The 1-based positions of a list's selected rows, in list order.
QList<qint32> gSelectedRows(const QTreeWidget *list);
// Row 1 alone selected and current; nothing for an empty list.
void gSelectFirstRow(QTreeWidget *list);

struct FieldCheck
{
    enum Kind { Real, Long, Date };
    QLineEdit *box;
    Kind kind;
    double minimum = 0;
    double maximum = 0;
};

// Runs the checks in order; on the first failure shows its message in an
// information box over `owner`, puts the focus into its box and returns False.
bool gRunFieldChecks(QWidget *owner, std::initializer_list<FieldCheck> checks);
// Shows `message` as a failed check would, with the focus into `box`; False.
bool gFailFieldCheck(QWidget *owner, const QString &message, QWidget *box);
