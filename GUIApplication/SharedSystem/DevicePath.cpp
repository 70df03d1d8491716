/*
 * Prefixes absolute device paths with a root directory from the environment: with root /tmp/r/,
 * /dev/x becomes /tmp/r/dev/x.
 */
#include "DevicePath.h"

#include <QDir>

QString devicePath(const QString& absolutePath)
{
    const QString root = qEnvironmentVariable("VELMARIN_ROOT");
    if (root.isEmpty() || root == QLatin1String("/"))
        return absolutePath;
    QString base = QDir::cleanPath(root);
    if (absolutePath.startsWith(QLatin1Char('/')))
        return base + absolutePath;
    return base + QLatin1Char('/') + absolutePath;
}
