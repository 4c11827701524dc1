#pragma once
// The restarter reaches across into the main window and a page.
#include "widgets/picturelabel.h"
#include "shell/mainwindow.h"
#include "pages/lightpage.h"
