/*
 * Stands in for the user towards modal windows and input widgets. A modal call blocks the test in
 * an inner event loop, so gOnNextModal starts a polling timer beforehand, and that loop then
 * serves the timer, which finds the window and runs the action. The timers are also listed, so
 * that gCancelModalDrivers can delete those still waiting. The key and event functions, in
 * contrast, do their work before they return.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <QList>
#include <QPointer>

namespace {
// A QPointer turns null once its timer has deleted itself, so cancelling later deletes only timers
// that still exist.
QList<QPointer<QTimer>> s_drivers;
}

void gCancelModalDrivers()
{
    for (const QPointer<QTimer> &t : s_drivers)
        delete t.data();
    s_drivers.clear();
}

void gOnNextModal(const QString &objectName, std::function<void(QWidget *)> action, int timeoutMs)
{
    auto *timer = new QTimer;
    // Lives on the heap because the timeout handler uses it long after this function has returned;
    // it is freed together with the timer.
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    s_drivers.append(timer);
    QObject::connect(timer, &QObject::destroyed, [clock] { delete clock; });
    QObject::connect(timer, &QTimer::timeout, [timer, clock, objectName, action, timeoutMs] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible() && w->objectName() == objectName) {
            // Stopped before the action runs, since the action may enter another event loop in
            // which the timer would fire again. deleteLater is needed because the timer is still
            // emitting its signal.
            timer->stop();
            timer->deleteLater();
            action(w);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            // Hiding a dialog ends its exec(), after which the next modal window below becomes the
            // active one, until none is left.
            while (QWidget *m = QApplication::activeModalWidget())
                m->hide();
        }
    });
    timer->start();
}

void gAnswerNextPlainBox(int button, QString *text, int timeoutMs)
{
    gOnNextModal(
        QStringLiteral("kvPlainMsgBox"),
        [button, text](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (text)
                *text = box->text();
            // A box without the requested button is hidden instead, so that the test does not
            // hang.
            if (QAbstractButton *b = box->button(QMessageBox::StandardButton(button)))
                b->click();
            else
                box->hide();
        },
        timeoutMs);
}

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

void gChooseInFileDialog(QWidget *dialog, const QString &path)
{
    auto *fd = qobject_cast<QFileDialog *>(dialog);
    if (!fd)
        return;
    const QFileInfo info(path);
    fd->setDirectory(info.absolutePath());
    if (auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(info.fileName());
    else
        fd->selectFile(path);
    // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog *>(fd)->accept();
}

void gKeyClick(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void gKeyClicks(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        // Qt's key codes for Latin letters are those of the capitals: "e" is sent as Key_E (0x45)
        // with the text "e".
        const int key = c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

bool gWaitActive(QWidget *w, int timeoutMs)
{
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QElapsedTimer t;
    t.start();
    // Activation may come from the window system with a delay, so events are processed until it
    // arrives or time runs out.
    while (!w->isActiveWindow() && t.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return w->isActiveWindow();
}

void gProcessEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    // Runs at least once, even when ms is 0.
    do
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    while (t.elapsed() < ms);
}
