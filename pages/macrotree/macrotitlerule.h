#pragma once

// What the end of a title edit in a macro tree row does, apart from the
// widgets. Titles are at most kMacroTitleMaxLength characters; the input cuts
// longer text as it changes, so the length refusal only guards a title that
// escaped the cut.

#include <QString>

inline constexpr int kMacroTitleMaxLength = 8;

enum class TitleEditOutcome {
    Keep,            // nothing changes, nothing is reported
    RestoreSilently, // the old title comes back
    RestoreTooLong,  // the old title comes back with the tip "名称长度超长"
    Rename,          // the typed text (untrimmed) becomes the title
};

// A file row: a blank title brings the old one back silently. A folder row
// passes a blank title on (its rename refuses it). The length is judged on
// the trimmed text.
TitleEditOutcome judgeFileTitleEdit(const QString &oldTitle, const QString &typed);
TitleEditOutcome judgeFolderTitleEdit(const QString &oldTitle, const QString &typed);

// The text a title input keeps of what was typed or set: its first
// kMacroTitleMaxLength characters.
QString cutMacroTitle(const QString &text);
