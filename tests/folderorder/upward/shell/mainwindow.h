#pragma once
// The main window reaches across into the restarter.
#include "pages/lightpage.h"
#include "widgets/picturelabel.h"
#include "restarter/restartwindow.h"
