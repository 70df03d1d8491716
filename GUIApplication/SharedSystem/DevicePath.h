#ifndef DEVICEPATH_H
#define DEVICEPATH_H

#include <QString>

// Maps an absolute device path ("/opt/GUI/...", "/dev/...", "/sys/...") under
// the root named by VELMARIN_ROOT. Unset or empty: the path is used as given.
QString devicePath(const QString& absolutePath);

#endif
