#ifndef LOGGING_H
#define LOGGING_H

#include <QLoggingCategory>

// One category per subsystem; the messages are the system's own diagnostic texts.
Q_DECLARE_LOGGING_CATEGORY(lcColor)
Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcSim)

#endif
