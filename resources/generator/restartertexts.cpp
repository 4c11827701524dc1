// The restarter's texts: "translate.json", a JSON array with one array of
// texts per language index (0 to 11), addressed by position. The restarter
// shows only positions 212 ("登录", log in) and 213 ("注册", register) on its
// imitation of the title bar. The main window shows its Chinese source texts
// in every locale, so every language carries the same two words; the other
// positions stay empty.

#include "resourcegenerator.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

constexpr int kLanguages = 12;
constexpr int kLogInPosition = 212;
constexpr int kRegisterPosition = 213;

QJsonArray languageTexts()
{
    QJsonArray texts;
    for (int position = 0; position < kLogInPosition; ++position)
        texts.append(QString());
    texts.append(QStringLiteral("登录"));
    Q_ASSERT(texts.size() == kRegisterPosition);
    texts.append(QStringLiteral("注册"));
    return texts;
}

} // namespace

bool generateRestarterTexts(const QDir &output, QList<ResourceEntry> &entries)
{
    QJsonArray languages;
    for (int index = 0; index < kLanguages; ++index)
        languages.append(languageTexts());
    const QString relative = QStringLiteral("language/translate.json");
    if (!QDir().mkpath(QFileInfo(output.filePath(relative)).absolutePath()))
        return false;
    QSaveFile file(output.filePath(relative));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(languages).toJson(QJsonDocument::Compact));
    if (!file.commit())
        return false;
    entries.append(ResourceEntry{QStringLiteral("/language"), QStringLiteral("translate.json"),
                                 relative});
    return true;
}
