#pragma once

// The list of light modes of one mouse type. Each entry carries its entry
// code (not its position): a click reports the code through
// sig_ComBoxValueChanged, and getItemText looks a code up. Main thread only.

#include "widgets/mycombobox.h"

class LightModeComboBox : public MyComboBox
{
    Q_OBJECT

public:
    LightModeComboBox(QWidget *parent, int mouseType);

    int mouseType() const { return m_mouseType; }
    // The text of the entry that carries the code; empty when the list has
    // none.
    QString getItemText(int n) const override;

private:
    int m_mouseType;
};
