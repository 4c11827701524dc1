#pragma once

// The line edit of every account input (the account dialog's pages and the
// personal centre's password inputs): the account-input look, text centred,
// no context menu, no input method, 356 x 34, focus only by click. It emits
// sig_TextChange on every change of its text. Two modes install their
// validator: e-mail (letters, digits, "-", "@", "_", ".") and password
// (letters and digits; the text shows while it is edited and is masked
// otherwise). Main thread only.

#include <QLineEdit>

class UserLineEidt : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int kWidth = 356;
    static constexpr int kHeight = 34;

    explicit UserLineEidt(QWidget *parent = nullptr);

    void setEmailMode();
    void setPasswordMode();

signals:
    void sig_TextChange();

private:
    void setPattern(const QString &pattern);
};
