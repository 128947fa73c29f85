#pragma once

// The main window's menu bar. Each change of one of its menus (a menu
// enabled or disabled) makes a plain menu bar measure and place every
// title again at once. While a Hold lives, changes of its menus are only
// noted, and the bar lays its titles out once when the last Hold ends:
// the same places and the same look as after the changes one by one.
// A bar drawn by the platform takes every change as it comes.

#include <QMenuBar>

class clsMainMenuBar : public QMenuBar
{
public:
    explicit clsMainMenuBar(QWidget *parent = nullptr);

    class Hold
    {
    public:
        explicit Hold(QMenuBar *bar);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        clsMainMenuBar *m_bar;
    };

protected:
    void actionEvent(QActionEvent *e) override;

private:
    void myRelease();

    int m_holds = 0;
    bool m_changed = false;
};
