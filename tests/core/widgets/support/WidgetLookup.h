#pragma once

// The control of a window under test found by its objectName, as a user
// finds it by its place: a missing control is a test failure (naming it),
// and the null pointer comes back so that the test stops there.

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

template <class T>
T *child(const QWidget &w, const QString &name)
{
    T *c = w.findChild<T *>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

template <class T>
T *child(const QWidget *w, const QString &name)
{
    return child<T>(*w, name);
}
