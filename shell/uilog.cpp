/*
 * Defines the lcUi category under the name "tessel.ui".
 */
#include "shell/uilog.h"

Q_LOGGING_CATEGORY(lcUi, "tessel.ui")
