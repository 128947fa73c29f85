#pragma once

// The main window as the settings files see it (clsMainWindowHost): it
// records what the readers did to it and answers the writers from its
// fields.

#include "core/clsMainWindowHost.h"

#include <QString>

// A window that records what the settings did to it.
class FakeMainWindow : public clsMainWindowHost
{
public:
    WindowState state = WindowState::Normal;
    qint32 left = 0, top = 0, width = 0, height = 0, split = 0;
    int moves = 0;
    QString checkedMenu;
    QString listMode = "LVIEWLIST_SENSOR";
    bool autoMode = false;

    WindowState windowHostState() const override { return state; }
    void setWindowHostState(WindowState s) override { state = s; }
    qint32 hostLeft() const override { return left; }
    qint32 hostTop() const override { return top; }
    qint32 hostWidth() const override { return width; }
    qint32 hostHeight() const override { return height; }
    void hostMove(qint32 l, qint32 t, qint32 w, qint32 h) override
    {
        left = l, top = t, width = w, height = h;
        ++moves;
    }
    qint32 splitVLeft() const override { return split; }
    void setSplitVLeft(qint32 v) override { split = v; }
    void setViewListMenuChecked(const QString &name) override { checkedMenu = name; }
    QString myGetListViewMode() const override { return listMode; }
    void mySetAutoMode(bool on) override { autoMode = on; }
    bool myGetAutoMode() const override { return autoMode; }
};
