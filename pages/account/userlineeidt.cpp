/*
 * Gives the account line edit its fixed look and behaviour and its two validating modes.
 * setPattern replaces any earlier validator, so switching modes leaves just one in place.
 */
#include "pages/account/userlineeidt.h"

#include "widgets/stylesheets.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

const QString kEmailPattern = QStringLiteral("[a-zA-Z0-9-Z@_.]+$");
const QString kPasswordPattern = QStringLiteral("[a-zA-Z0-9]+$");

} // namespace

UserLineEidt::UserLineEidt(QWidget *parent)
    : QLineEdit(parent)
{
    setStyleSheet(getUserLineEditStyleSheet());
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(kWidth, kHeight);
    setFocusPolicy(Qt::ClickFocus);
    // textChanged also fires on setText and clear, so sig_TextChange does too, not only on typing.
    connect(this, &QLineEdit::textChanged, this, &UserLineEidt::sig_TextChange);
}

void UserLineEidt::setPattern(const QString &pattern)
{
    // Deleting a null validator does nothing, so the first call is fine.
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void UserLineEidt::setEmailMode()
{
    setPattern(kEmailPattern);
}

void UserLineEidt::setPasswordMode()
{
    setPattern(kPasswordPattern);
    setEchoMode(QLineEdit::PasswordEchoOnEdit);
}
