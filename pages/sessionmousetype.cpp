/*
 * Reads the mouse type from the configuration controller's singleton and falls back to 0 when
 * there is no instance.
 */
#include "pages/sessionmousetype.h"

#include "config/mouseconfigcontrol.h"

int currentSessionMouseType()
{
    const MouseConfigControl *control = MouseConfigControl::instance();
    return control ? control->getMouseType() : 0;
}
