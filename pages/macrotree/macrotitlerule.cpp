/*
 * Judges a finished title edit and cuts titles to kMacroTitleMaxLength.
 */
#include "pages/macrotree/macrotitlerule.h"

TitleEditOutcome judgeFileTitleEdit(const QString &oldTitle, const QString &typed)
{
    // Blank and length checks come before equality, so "   " over "Macro" trims to 0 and restores
    // silently.
    const int length = typed.trimmed().size();
    if (length == 0)
        return TitleEditOutcome::RestoreSilently;
    if (length > kMacroTitleMaxLength)
        return TitleEditOutcome::RestoreTooLong;
    if (typed == oldTitle)
        return TitleEditOutcome::Keep;
    return TitleEditOutcome::Rename;
}

TitleEditOutcome judgeFolderTitleEdit(const QString &oldTitle, const QString &typed)
{
    // Equality comes first, so an unchanged title is kept whatever its length.
    if (typed == oldTitle)
        return TitleEditOutcome::Keep;
    if (typed.trimmed().size() > kMacroTitleMaxLength)
        return TitleEditOutcome::RestoreTooLong;
    return TitleEditOutcome::Rename;
}

QString cutMacroTitle(const QString &text)
{
    return text.left(kMacroTitleMaxLength);
}
