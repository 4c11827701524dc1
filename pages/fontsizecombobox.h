#pragma once

// The text sizes of the screen picture editor: ten entries, 150 to 312 in
// steps of 18, each standing for its number. Choosing one shows it and
// emits MyComboBox::sig_ComBoxValueChanged with the size. Main thread only.

#include "widgets/mycombobox.h"

class FontSizeComboBox : public MyComboBox
{
    Q_OBJECT

public:
    static constexpr int kFirstSize = 150;
    static constexpr int kSizeStep = 18;
    static constexpr int kSizeCount = 10;

    explicit FontSizeComboBox(QWidget *parent = nullptr);

    // The entry's text for a size of the list; empty for any other number.
    QString getItemText(int n) const override;
};
