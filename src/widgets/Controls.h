#pragma once

#include <QObject>
#include <stdexcept>
#include <string>

// Finds a named control under a window. A missing one is a programming error, not a user error.
template <typename T> T* control(const QObject* root, const QString& name)
{
    T* found = root->findChild<T*>(name);
    if (!found)
        throw std::logic_error("missing control " + name.toStdString());
    return found;
}
