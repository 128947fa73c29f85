#pragma once

// The alarm info bar of a window ("picInfoBar"): a white bar with one line
// of message ("lblInfoBarMsg") that, while it flashes, shows its text in
// bold and turns pink and white in turn every half second on its own timer
// ("cTimerInfoBar"). The window places the bar and its label; a
// double-click on either is told by DoubleClicked.

#include <QFrame>
#include <QString>

class QLabel;
class QTimer;

class clsInfoBar : public QFrame
{
    Q_OBJECT
public:
    explicit clsInfoBar(QWidget *parent);

    QLabel *Label() const { return m_label; }

    // The text (a label outside a layout takes its text's size).
    void SetMsg(const QString &text);
    QString Msg() const;
    // Bold text and the flashing started, the text set.
    void FlashStart(const QString &text);
    // Plain text, the flashing stopped, the bar white again.
    void FlashStop();
    bool IsFlash() const;
    // One step of the flashing: pink after white, white after pink.
    void FlashTick();

Q_SIGNALS:
    void DoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void myPaint(const QColor &color);
    void myBold(bool on);

    QLabel *m_label;
    QTimer *m_timer;
    bool m_pink = false;
};
