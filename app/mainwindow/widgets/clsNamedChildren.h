#pragma once

// Finds a window's objects by name as findChild does, keeping each one
// found: a name asked again costs one look-up while that object lives and
// keeps its name (the window's commands, menus and panes are asked for on
// every change of its state). The names asked for are unique in the window.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class clsNamedChildren
{
public:
    explicit clsNamedChildren(QObject *root)
        : m_root(root)
    {
    }

    template <typename T>
    T *Find(const QString &name)
    {
        auto it = m_found.constFind(name);
        if (it != m_found.constEnd()) {
            QObject *o = it.value().data();
            if (o && o->objectName() == name) {
                if (T *t = qobject_cast<T *>(o))
                    return t;
            }
        }
        T *t = m_root->findChild<T *>(name);
        if (t)
            m_found.insert(name, t);
        return t;
    }

private:
    QObject *m_root;
    QHash<QString, QPointer<QObject>> m_found;
};
