#pragma once

// Drives one progress bar on a fixed scale of 0 to 1000 from a count of
// done steps and a maximum count. A run is ProgStart, then Increment or
// setPos as the work advances, then ProgStop; progress reported while the
// bar is hidden is ignored. The bar takes every value at once but paints
// itself at most every 50 ms; a value between is painted with the
// window's next paint (a long job yields at least that often).

#include <QElapsedTimer>
#include <QtGlobal>

class QProgressBar;

class clsProgBar
{
public:
    QProgressBar *GetControl() const { return m_control; }
    // Binds the bar and sets its range to 0..1000.
    void SetControl(QProgressBar *objTemp);

    // Stores the maximum, sets the count and the bar to 0, shows the bar.
    void ProgStart(qint32 lngMaxCount);
    // Hides the bar; count and maximum stay.
    void ProgStop();
    // While the bar is shown: one more step, then redraw.
    void Increment();

    qint32 pos() const { return m_count; }
    // While the bar is shown: sets the count, then redraws.
    void setPos(qint32 lngTemp);

    // The bar's value in whole percent (0..100).
    qint16 Percent() const;

    qint32 MaxCount() const { return m_maxCount; }

private:
    QProgressBar *myControl() const;
    bool myIsShown() const;
    void myRedraw();

    QProgressBar *m_control = nullptr;
    qint32 m_maxCount = 1000;
    qint32 m_count = 0;
    QElapsedTimer m_sincePaint;   // since the bar last painted at once
};
