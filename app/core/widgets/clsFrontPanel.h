#pragma once

// A panel that stands in front of its dialog's controls while the dialog
// works (a progress panel with its message, bar and stop button): it lies
// outside the dialog's layout, so showing it changes neither the dialog's
// size nor the place of any control. Shown, it is centred over the dialog's
// client area and raised above every control; it is as wide as its widest
// word or control needs (at least its design width, at most the client
// area) and as tall as its lines need at that width. A message label that
// may grow long wraps (word wrap on): a longer message makes the panel
// taller, never the dialog larger.
//
// The caller gives it a layout and the controls it shows.

#include <QFrame>

class clsFrontPanel : public QFrame
{
    Q_OBJECT
public:
    // designWidth: the panel's width in pixels while its contents fit.
    clsFrontPanel(QWidget *dialog, int designWidth);

    // Centres, raises and shows the panel.
    void ShowInFront();

protected:
    bool event(QEvent *event) override;

private:
    void myPlace();

    int m_designWidth;
};
