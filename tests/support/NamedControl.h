#pragma once

#include <QObject>
#include <stdexcept>
#include <string>

// Finds a named control under a window, as a user finds it; a missing one fails the test loudly.
template <typename T> T* control(const QObject* root, const QString& name)
{
    T* found = root->findChild<T*>(name);
    if (!found)
        throw std::logic_error("missing control " + name.toStdString());
    return found;
}
