#include "Logging.h"

Q_LOGGING_CATEGORY(lcColor, "velmarin.color")
Q_LOGGING_CATEGORY(lcLink, "velmarin.link")
Q_LOGGING_CATEGORY(lcCore, "velmarin.core")
Q_LOGGING_CATEGORY(lcUi, "velmarin.ui")
Q_LOGGING_CATEGORY(lcSim, "velmarin.sim")
