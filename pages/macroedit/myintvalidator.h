#pragma once

// An integer validator that turns any input it cannot accept into "1".

#include <QIntValidator>

class MyIntValidator : public QIntValidator
{
    Q_OBJECT

public:
    MyIntValidator(int bottom, int top, QObject *parent = nullptr)
        : QIntValidator(bottom, top, parent)
    {
    }

    void fixup(QString &input) const override
    {
        int position = 0;
        if (validate(input, position) != Acceptable)
            input = QStringLiteral("1");
    }
};
